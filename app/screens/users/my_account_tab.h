#pragma once
// The signed-in user's own account: the profile as the sign-in holds it, and the change of their
// password on the server. The typed passwords live only in the three fields, which are emptied
// after a change and when the tab goes.
#include "core/json.h"
#include "state/subscription.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace orv {

class BusySlot;
class FormBanner;
class InitialsAvatar;
class PasswordField;
class PrimaryButton;

namespace users {

class MyAccountTab : public QWidget {
    Q_OBJECT
public:
    explicit MyAccountTab(QWidget* parent = nullptr);
    ~MyAccountTab() override;


    void changePassword();

    static constexpr int kAvatarPx = 72;
    static constexpr int kCardGap = 28;
    static constexpr int kCardRadius = 16;
    static constexpr int kCardPadding = 24;

private:
    void showProfile();
    void setBanners(const std::optional<QString>& success, const std::optional<QString>& error);
    // Runs on after the tab is gone: it touches the tab only through self.
    static QCoro::Task<> send(QPointer<MyAccountTab> self, QPointer<QWidget> window, Json body);

    InitialsAvatar* m_avatar;
    QLabel* m_name;
    QLabel* m_email;
    QLabel* m_organization;
    QLabel* m_rowEmail;
    QWidget* m_profileContent;
    QWidget* m_passwordContent;
    PasswordField* m_current;
    PasswordField* m_new;
    PasswordField* m_confirm;
    QWidget* m_banners;
    FormBanner* m_success;
    FormBanner* m_error;
    PrimaryButton* m_update;
    BusySlot* m_updateSlot;
    std::optional<QString> m_successText;
    std::optional<QString> m_errorText;
    Subscription m_auth;
};

} // namespace users
} // namespace orv
