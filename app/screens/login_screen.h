#pragma once
// The sign-in route: an e-mail, a password and "Sign In".
#include <QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget* parent = nullptr);

    QLineEdit* emailField() const { return m_email; }
    QLineEdit* passwordField() const { return m_password; }
    QPushButton* signInButton() const { return m_signIn; }
    // The failure shown under the form; empty when there is none.
    QString errorText() const;
    bool isSigningIn() const { return m_busy; }

    void submit();

private:
    QCoro::Task<void> signIn(QString email, QString password);

    QLineEdit* m_email;
    QLineEdit* m_password;
    QPushButton* m_signIn;
    QLabel* m_error;
    bool m_busy = false;
};

} // namespace orv
