#pragma once
// The sign-in route, shown whenever nobody is signed in: an e-mail address and a password,
// checked only when the user asks to sign in. It carries its own window buttons, since the
// window has no system title bar and this screen has no title bar of its own.
#include "platform/window_controller.h"
#include "widgets/ahead_image.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QAction;
class QLabel;
class QLineEdit;

namespace orv {

class Spinner;

// The full-width green "Sign In" button; a white progress circle and no action while loading.
class SignInButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit SignInButton(QWidget* parent = nullptr);
    bool isLoading() const { return m_loading; }
    void setLoading(bool loading);
    QSize sizeHint() const override { return {356, 48}; }

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    Spinner* m_spinner;
    bool m_loading = false;
    bool m_hovered = false;
};

// Minimise, maximise/restore and close in the screen's top-right corner. The middle button
// follows the window's maximised state, however it changed.
class LoginWindowControls : public QWidget {
    Q_OBJECT
public:
    explicit LoginWindowControls(QWidget* parent = nullptr);
    bool showsMaximized() const { return m_maximized; }
    QAbstractButton* minimizeButton() const { return m_minimize; }
    QAbstractButton* maximizeButton() const { return m_maximize; }
    QAbstractButton* closeButton() const { return m_close; }

private:
    void setMaximized(bool maximized);

    QAbstractButton* m_minimize;
    QAbstractButton* m_maximize;
    QAbstractButton* m_close;
    bool m_maximized = false;
    WindowController::ListenerHandle m_listener;
};

class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);

    static inline const QString kConnectionFailed =
        QStringLiteral("Connection failed. Please check your network and try again.");

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    SignInButton* signInButton() const { return m_signIn; }
    LoginWindowControls* windowControls() const { return m_controls; }
    QAction* eyeAction() const { return m_eye; }

    // The banner's text; empty while no banner is shown.
    QString errorText() const;
    // The message under each field; empty when the field passed (or was not checked yet).
    QString emailError() const;
    QString passwordError() const;
    bool isSigningIn() const { return m_loading; }
    bool isObscured() const { return m_obscured; }

    // The field checks, in order; empty when the text passes.
    static QString validateEmail(const QString& email);
    static QString validatePassword(const QString& password);

    // What the button and Enter in the password field run. Ignored while signing in.
    void submit();
    void toggleObscured();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent* event) override;

private:
    bool validate();
    void setLoading(bool loading);
    void showError(const QString& text);
    static QCoro::Task<void> signIn(QPointer<LoginScreen> self, QString email, QString password);
    static QImage renderBackdrop(QSize size, qreal dpr);

    QLineEdit* m_email;
    QLineEdit* m_password;
    QLabel* m_emailError;
    QLabel* m_passwordError;
    QWidget* m_banner;
    QWidget* m_bannerGap;
    QLabel* m_bannerText;
    SignInButton* m_signIn;
    LoginWindowControls* m_controls;
    QAction* m_eye;
    bool m_obscured = true;
    bool m_loading = false;
    bool m_focusedOnce = false;
    AheadImage m_backdrop{&LoginScreen::renderBackdrop};
};

} // namespace orv
