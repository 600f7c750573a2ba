#include "screens/login_screen.h"

#include "providers/app_state.h"
#include "services/api_exception.h"
#include "shell/navigation.h"
#include "theme/app_theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv {

LoginScreen::LoginScreen(QWidget* parent)
    : QWidget(parent), m_email(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_signIn(new QPushButton(QStringLiteral("Sign In"), this)), m_error(new QLabel(this))
{
    setObjectName(QStringLiteral("loginScreen"));
    auto* outer = new QVBoxLayout(this);
    outer->addStretch(1);

    auto* form = new QWidget(this);
    form->setFixedWidth(360);
    auto* column = new QVBoxLayout(form);
    column->setSpacing(10);

    auto* title = new QLabel(QStringLiteral("Orvanta ERP"), form);
    title->setFont(theme::font(theme::fontSizeHeadline, QFont::Bold));
    column->addWidget(title);

    m_email->setObjectName(QStringLiteral("email"));
    m_email->setPlaceholderText(QStringLiteral("Email"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setPlaceholderText(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_signIn->setObjectName(QStringLiteral("signIn"));
    m_error->setObjectName(QStringLiteral("loginError"));
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    QPalette p = m_error->palette();
    p.setColor(QPalette::WindowText, theme::error);
    m_error->setPalette(p);
    m_error->hide();

    column->addWidget(m_email);
    column->addWidget(m_password);
    column->addWidget(m_signIn);
    column->addWidget(m_error);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(form);
    row->addStretch(1);
    outer->addLayout(row);
    outer->addStretch(1);

    connect(m_signIn, &QPushButton::clicked, this, &LoginScreen::submit);
    connect(m_password, &QLineEdit::returnPressed, this, &LoginScreen::submit);
}

QString LoginScreen::errorText() const
{
    return m_error->isHidden() ? QString() : m_error->text();
}

void LoginScreen::submit()
{
    if (m_busy)
        return; // one sign-in at a time
    signIn(m_email->text().trimmed(), m_password->text());
}

QCoro::Task<void> LoginScreen::signIn(QString email, QString password)
{
    QPointer<LoginScreen> self(this);
    m_busy = true;
    m_signIn->setEnabled(false);
    m_error->hide();
    QString failure;
    try {
        co_await appState().auth.login(email, password);
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (const std::exception& e) {
        failure = QStringLiteral("Failed to sign in: ") + QString::fromUtf8(e.what());
    }
    if (!self)
        co_return; // the redirect has already replaced this screen
    m_busy = false;
    m_signIn->setEnabled(true);
    if (!failure.isEmpty()) {
        m_error->setText(failure);
        m_error->show();
        co_return;
    }
    if (Navigation* navigation = Navigation::current())
        navigation->go(QStringLiteral("/"));
}

} // namespace orv
