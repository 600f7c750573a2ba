/*
 * Builds the login dialog and carries one set of credentials from its fields to the server. open()
 * creates and shows it; the button and the Return key both lead to submit(), which checks the
 * fields, marks the submit slot busy and starts send(). That coroutine may outlive the dialog, so
 * it works on copies and guarded pointers. It reports in the dialog's banners while the dialog is
 * open and in the window's message bar once it is closed.
 */
#include "screens/customers/login_credentials_dialog.h"

#include "providers/app_state.h"
#include "screens/customers/customer_rules.h"
#include "screens/customers/dialog_parts.h"
#include "services/api_exception.h"
#include "services/api_write.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/password_field.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::customers {

namespace {

const QColor kHeaderGround{0xF5, 0xF3, 0xFF};
const QColor kVioletTop{0x8B, 0x5C, 0xF6};

// A bold label, the input, and the input's own message below it (hidden until a check fails).
QWidget* field(const QString& label, QLineEdit* input, QLabel* error, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    QLabel* caption = plainLabel(label, theme::font(theme::fontSizeCaption, QFont::Bold), theme::onSurface, box);
    column->addWidget(caption);
    input->setParent(box);
    column->addWidget(input);
    nameAfterLabel(caption, input);
    error->setParent(box);
    column->addWidget(error);
    return box;
}

QLabel* errorLabel(const char* name)
{
    // Made without a parent; field() gives it one. The explicit hide() keeps it hidden when the
    // dialog is shown, until showCheck() has a message for it.
    QLabel* l = plainLabel(QString(), theme::font(theme::fontSizeSmall), theme::danger);
    l->setObjectName(QLatin1String(name));
    l->hide();
    return l;
}

void showCheck(QLabel* label, const std::optional<QString>& message)
{
    // No message both empties and hides the label, so a field corrected since the last attempt
    // loses its old complaint.
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

} // namespace

LoginCredentialsDialog* LoginCredentialsDialog::open(QWidget* context, ApiCustomer customer)
{
    auto* dialog = new LoginCredentialsDialog(context, std::move(customer));
    // The qualified name is needed: the static open() of this class hides the base's function of
    // the same name.
    dialog->OverlayDialog::open();
    // With the tab reason a line edit selects its text, so a prefilled address can be typed over
    // at once.
    dialog->m_email->setFocus(Qt::TabFocusReason);
    return dialog;
}

LoginCredentialsDialog::LoginCredentialsDialog(QWidget* context, ApiCustomer customer)
    : OverlayDialog(context), m_customer(std::move(customer))
{
    // The argument has been moved into m_customer by now, so the body reads only the member.
    setObjectName(QStringLiteral("loginCredentialsDialog"));
    setPanelWidth(kWidth);
    QVBoxLayout* column = panelLayout();
    column->setContentsMargins(0, 0, 0, 0);

    m_header = new DialogHeader(Icon::Key, kViolet, kHeaderGround, QStringLiteral("Manage Customer Login"),
                                m_customer.name, [this] { reject(); }, panel());
    column->addWidget(m_header);

    auto* content = new QWidget;
    auto* body = new QVBoxLayout(content);
    body->setContentsMargins(24, 20, 24, 8);
    body->setSpacing(14);
    m_success = new FormBanner(FormBanner::Kind::Success, QString(), false, content);
    m_success->setObjectName(QStringLiteral("credentialsSuccess"));
    m_success->hide();
    body->addWidget(m_success);
    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, content);
    m_error->setObjectName(QStringLiteral("credentialsError"));
    m_error->hide();
    body->addWidget(m_error);

    // A customer without an address starts with an empty field. The input gets its parent later,
    // in field().
    m_email = new QLineEdit(m_customer.email.value_or(QString()));
    m_email->setObjectName(QStringLiteral("credentialsEmail"));
    m_email->setPlaceholderText(QStringLiteral("customer@example.com"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_email->setProperty(AppTheme::kFieldAccentProperty, QStringLiteral("violet"));
    AppTheme::setFieldLook(m_email, FieldLook::Form);
    m_emailError = errorLabel("credentialsEmailError");
    body->addWidget(field(QStringLiteral("Email Address *"), m_email, m_emailError, content));

    m_password = new PasswordField;
    m_password->setObjectName(QStringLiteral("credentialsPassword"));
    m_password->setPlaceholderText(QStringLiteral("Minimum 8 characters"));
    m_password->setProperty(AppTheme::kFieldAccentProperty, QStringLiteral("violet"));
    AppTheme::setFieldLook(m_password, FieldLook::Form);
    m_passwordError = errorLabel("credentialsPasswordError");
    body->addWidget(field(QStringLiteral("Password *"), m_password, m_passwordError, content));
    // The stretch of 1 gives spare height to the scrolling body, while the header and footer keep
    // their own.
    column->addWidget(new DialogBody(content, panel()), 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(24, 12, 24, 20);
    footer->setSpacing(10);
    footer->addStretch(1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { reject(); }, panel());
    m_cancel->setObjectName(QStringLiteral("credentialsCancel"));
    footer->addWidget(m_cancel);
    m_submit = new PrimaryButton(QStringLiteral("Set Credentials"), Icon::Key, [this] { submit(); }, true);
    m_submit->setObjectName(QStringLiteral("credentialsSubmit"));
    m_submit->setTone(kVioletTop, kViolet);
    m_submitSlot = new BusySlot(m_submit, panel());
    m_submitSlot->setObjectName(QStringLiteral("credentialsSubmitSlot"));
    footer->addWidget(m_submitSlot);
    column->addLayout(footer);
    // Return in the address moves on to the password; Return in the password submits like the
    // button.
    connect(m_email, &QLineEdit::returnPressed, this, [this] { m_password->setFocus(Qt::TabFocusReason); });
    connect(m_password, &QLineEdit::returnPressed, this, [this] { submit(); });
}

void LoginCredentialsDialog::submit()
{
    // The Return key reaches this method without going through the button, so a second request has
    // to be stopped here while one is running.
    if (m_submitSlot->isBusy())
        return;
    const CredentialErrors errors = credentialErrors(m_email->text(), m_password->text());
    // Both results are shown before returning, so two bad fields are reported together.
    showCheck(m_emailError, errors.email);
    showCheck(m_passwordError, errors.password);
    if (!errors.ok())
        return;
    // Busy starts only after the checks pass, because send() is what ends it. Hiding both banners
    // keeps the last attempt's outcome from standing beside the new one.
    m_submitSlot->begin();
    m_success->hide();
    m_error->hide();
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    // The body is built now, so later edits to the fields do not change the request.
    send(QPointer<LoginCredentialsDialog>(this), QPointer<QWidget>(parentWidget()),
         credentialsBody(m_customer.id, m_email->text(), m_password->text()));
}

// Static and with parameters by value, so that everything it needs lives in the coroutine's own
// frame and not in a dialog that may be deleted during the wait.
QCoro::Task<> LoginCredentialsDialog::send(QPointer<LoginCredentialsDialog> self, QPointer<QWidget> window, Json body)
{
    std::optional<QString> failure;
    try {
        QCoro::Task<WriteReply> request = postWrite(kLoginRegistrationPath, std::move(body), appState().auth.token());
        (void)co_await std::move(request);
    } catch (const ApiException& e) {
        // Failures are only noted here; the code below then chooses one place to report either
        // outcome.
        failure = e.message();
    } catch (...) {
        // Nobody awaits this task, so any other exception is turned into the general failure text
        // here.
        failure = kCredentialsFailed;
    }
    // The dialog may be deleted, or closed but not yet deleted; both count as gone. If the window
    // is gone too, nothing is reported.
    if (!self || self->isAnswered()) {
        // Closed meanwhile: the outcome still reaches the user.
        if (window) {
            if (failure)
                MessageBar::error(window, *failure);
            else
                MessageBar::success(window, kCredentialsSet);
        }
        co_return;
    }
    // Ended before the outcome is looked at, so the button comes back after a failure as well as a
    // success.
    self->m_submitSlot->end();
    if (failure) {
        self->m_error->setText(*failure);
        self->m_error->show();
        co_return;
    }
    self->m_success->setText(kCredentialsSet);
    self->m_success->show();
    // Only a success empties the password; after a failure both fields keep their text for another
    // attempt.
    self->m_password->clear();
}

} // namespace orv::customers
