#pragma once
// A team member's details, with the two e-mails staff may ask the server to send them: the
// invitation again, or a password reset. Each request has its own spinner and leaves the other
// button usable; each clears both banners when it starts and sets its own when it ends.
#include "models/administration_models.h"
#include "widgets/overlay_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

class QLabel;

namespace orv {

class BusySlot;
class FormBanner;
class SecondaryButton;
class TapButton;

namespace users {

class MemberDialog : public OverlayDialog {
    Q_OBJECT
public:
    static MemberDialog* open(QWidget* context, ApiUserFull member);

    const ApiUserFull& member() const { return m_member; }
    // The value of the info rows: 0 e-mail, 1 phone, 2 joined.
    QString infoValue(int row) const;

    void resendInvitation();
    void sendPasswordReset();

    static constexpr int kWidth = 460;
    static constexpr int kAvatarPx = 44;

private:
    MemberDialog(QWidget* context, ApiUserFull member);
    void setBanners(const std::optional<QString>& success, const std::optional<QString>& error);

    struct Request {
        bool reset = false; // which button's spinner
        QString path;
        Json body;
        QString sent;
        QString failed;
    };
    // Runs on after the dialog is gone: it touches the dialog only through self.
    static QCoro::Task<> send(QPointer<MemberDialog> self, QPointer<QWidget> window, Request request);

    ApiUserFull m_member;
    std::vector<QLabel*> m_info;
    QWidget* m_banners;
    FormBanner* m_success;
    FormBanner* m_error;
    SecondaryButton* m_resend;
    SecondaryButton* m_reset;
    BusySlot* m_resendSlot;
    BusySlot* m_resetSlot;
    TapButton* m_close;
    std::optional<QString> m_successText;
    std::optional<QString> m_errorText;
};

} // namespace users
} // namespace orv
