#include "widgets/password_field.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/accessibility.h"

#include <QAction>

namespace orv {

PasswordField::PasswordField(QWidget* parent) : QLineEdit(parent)
{
    accessibility::install();
    m_toggle = addAction(QIcon(), QLineEdit::TrailingPosition);
    m_toggle->setObjectName(QStringLiteral("passwordToggle"));
    connect(m_toggle, &QAction::triggered, this, [this] { setObscured(!isObscured()); });
    setObscured(true);
}

void PasswordField::setObscured(bool obscured)
{
    setEchoMode(obscured ? QLineEdit::Password : QLineEdit::Normal);
    sync();
}

void PasswordField::sync()
{
    // setEchoMode resets the hints; the text stays sensitive while it shows.
    setInputMethodHints(inputMethodHints() | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    const bool hidden = isObscured();
    m_toggle->setIcon(icons::icon(hidden ? Icon::Visibility : Icon::VisibilityOff, theme::textMuted, 18));
    // The eye's name is its text; a line edit draws its icons without their texts.
    m_toggle->setText(hidden ? QStringLiteral("Show password") : QStringLiteral("Hide password"));
    m_toggle->setToolTip(m_toggle->text());
}

} // namespace orv
