/*
 * Finds the child widgets of a login credentials dialog by object name and returns each under its
 * own type, so a test can type, click and read without the dialog exposing its parts. The
 * functions keep no state and search anew on each call. Their strings must match the names set in
 * the dialog, so a rename there has to be repeated here.
 */
#pragma once
// The parts of the login credentials dialog, found by name.
#include "screens/customers/dialog_parts.h"
#include "screens/customers/login_credentials_dialog.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/password_field.h"
#include "widgets/primary_button.h"

#include <QLabel>
#include <QLineEdit>

namespace orv::test {

inline QLineEdit* emailEdit(customers::LoginCredentialsDialog* w)
{
    return test::named<QLineEdit>(w, QStringLiteral("credentialsEmail"));
}

inline QLabel* emailError(customers::LoginCredentialsDialog* w)
{
    return test::named<QLabel>(w, QStringLiteral("credentialsEmailError"));
}

inline FormBanner* errorBanner(customers::LoginCredentialsDialog* w)
{
    return test::named<FormBanner>(w, QStringLiteral("credentialsError"));
}

// This name has no credentials prefix; the customer dialog's header is found under the same one,
// so the search must start from the right dialog.
inline customers::DialogHeader* header(customers::LoginCredentialsDialog* w)
{
    return test::named<customers::DialogHeader>(w, QStringLiteral("dialogHeader"));
}

inline PasswordField* passwordEdit(customers::LoginCredentialsDialog* w)
{
    return test::named<PasswordField>(w, QStringLiteral("credentialsPassword"));
}

inline QLabel* passwordError(customers::LoginCredentialsDialog* w)
{
    return test::named<QLabel>(w, QStringLiteral("credentialsPasswordError"));
}

inline PrimaryButton* submitButton(customers::LoginCredentialsDialog* w)
{
    return test::named<PrimaryButton>(w, QStringLiteral("credentialsSubmit"));
}

inline BusySlot* submitSlot(customers::LoginCredentialsDialog* w)
{
    return test::named<BusySlot>(w, QStringLiteral("credentialsSubmitSlot"));
}

inline FormBanner* successBanner(customers::LoginCredentialsDialog* w)
{
    return test::named<FormBanner>(w, QStringLiteral("credentialsSuccess"));
}

} // namespace orv::test
