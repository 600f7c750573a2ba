#pragma once
// The dialog that gives a customer a login of its own: an e-mail address and a password sent to
// "/customers/login-registration". A success says so and empties the password, keeping the dialog
// open for another try; the password is never kept anywhere else.
#include "models/catalogue_models.h"
#include "widgets/overlay_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>

class QLabel;
class QLineEdit;

namespace orv {

class BusySlot;
class FormBanner;
class PasswordField;
class PrimaryButton;
class TapButton;
class TextButton;

namespace customers {
class DialogHeader;

class LoginCredentialsDialog : public OverlayDialog {
    Q_OBJECT
public:
    static LoginCredentialsDialog* open(QWidget* context, ApiCustomer customer);

    const ApiCustomer& customer() const { return m_customer; }

    void submit();

    static constexpr int kWidth = 440;
    static inline const QColor kViolet{0x7C, 0x3A, 0xED};

private:
    LoginCredentialsDialog(QWidget* context, ApiCustomer customer);

    // Runs on after the dialog is gone: it touches the dialog only through self.
    static QCoro::Task<> send(QPointer<LoginCredentialsDialog> self, QPointer<QWidget> window, Json body);

    ApiCustomer m_customer;
    DialogHeader* m_header;
    QLineEdit* m_email;
    PasswordField* m_password;
    QLabel* m_emailError;
    QLabel* m_passwordError;
    FormBanner* m_success;
    FormBanner* m_error;
    PrimaryButton* m_submit;
    BusySlot* m_submitSlot;
    TextButton* m_cancel;
};

} // namespace customers
} // namespace orv
