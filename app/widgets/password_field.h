#pragma once
// A password input: the text is hidden until the eye at its end shows it, and input methods are
// told it is sensitive whichever way it shows (no prediction, no learning, no auto-capitals).
#include <QLineEdit>

class QAction;

namespace orv {

class PasswordField : public QLineEdit {
    Q_OBJECT
public:
    explicit PasswordField(QWidget* parent = nullptr);

    bool isObscured() const { return echoMode() == QLineEdit::Password; }
    void setObscured(bool obscured);
    // The eye: an open eye while the text is hidden, a struck-out one while it shows.

private:
    void sync();

    QAction* m_toggle;
};

} // namespace orv
