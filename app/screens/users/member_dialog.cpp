/*
 * Shows one member's details and runs two independent server requests from its buttons. Each
 * request method takes its busy slot, clears the banners and fills a Request with the path, the
 * body and both outcome texts; the static coroutine send() then makes the call and reports the
 * result. While the dialog is open the result goes to a banner and the slot is released; once it
 * is closed, the result goes to a message bar on the parent window. Code after the await must
 * therefore go through the guarded pointers.
 */
#include "screens/users/member_dialog.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/users/member_parts.h"
#include "screens/users/users_rules.h"
#include "services/api_exception.h"
#include "services/api_write.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/initials_avatar.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/secondary_button.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv::users {

namespace {

const QColor kBlue{0x25, 0x63, 0xEB};
const QColor kAmber{0xB4, 0x53, 0x09};
const QColor kLightGrey{0x9C, 0xA6, 0xA0};

// An icon, "Label: " in grey and the value taking the rest of the width.
QLabel* infoRow(QVBoxLayout* column, Icon icon, const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new IconLabel(icon, 16, kLightGrey, parent), 0, Qt::AlignVCenter);
    row->addWidget(plainLabel(label + QStringLiteral(": "), theme::font(theme::fontSizeCaption, QFont::DemiBold),
                              theme::textMuted, parent));
    auto* shown = plainLabel(value, theme::font(theme::fontSizeCaption), theme::onSurface, parent);
    shown->setObjectName(QStringLiteral("memberInfoValue"));
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Ignored drops the text's own width from the layout's sums, so a long address cannot widen
    // the panel; the stretch gives it what is left.
    shown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(shown, 1);
    column->addLayout(row);
    return shown;
}

} // namespace

MemberDialog* MemberDialog::open(QWidget* context, ApiUserFull member)
{
    auto* dialog = new MemberDialog(context, std::move(member));
    // The static open() of this class hides the inherited one, so the base call has to be
    // qualified.
    dialog->OverlayDialog::open();
    return dialog;
}

// The argument is moved into m_member before the body runs, so everything below must read
// m_member, not member.
MemberDialog::MemberDialog(QWidget* context, ApiUserFull member) : OverlayDialog(context), m_member(std::move(member))
{
    setObjectName(QStringLiteral("memberDialog"));
    setPanelWidth(kWidth);
    QVBoxLayout* column = panelLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QFrame(panel());
    header->setObjectName(QStringLiteral("memberDialogHeader"));
    header->setProperty("orvRole", QStringLiteral("headerBand"));
    auto* headRow = new QHBoxLayout(header);
    headRow->setContentsMargins(24, 20, 16, 20);
    headRow->setSpacing(14);
    headRow->addWidget(memberAvatar(m_member, kAvatarPx, header));
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* name = plainLabel(m_member.fullName(), theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, header);
    name->setObjectName(QStringLiteral("memberDialogName"));
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(name);
    auto* email = plainLabel(m_member.email, theme::font(theme::fontSizeCaption), theme::textMuted, header);
    email->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    titles->addWidget(email);
    headRow->addLayout(titles, 1);
    m_close = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Close"), [this] { reject(); }, header);
    m_close->setObjectName(QStringLiteral("memberDialogClose"));
    headRow->addWidget(m_close, 0, Qt::AlignTop);
    column->addWidget(header);

    auto* body = new QWidget(panel());
    auto* content = new QVBoxLayout(body);
    content->setContentsMargins(24, 24, 24, 24);
    content->setSpacing(0);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(10);
    // The order of these pushes is the row number infoValue() takes, so a new row belongs after
    // them.
    m_info.push_back(infoRow(rows, Icon::Mail, QStringLiteral("Email"), m_member.email, body));
    m_info.push_back(infoRow(rows, Icon::Phone, QStringLiteral("Phone"), phoneText(m_member), body));
    m_info.push_back(infoRow(rows, Icon::CalendarToday, QStringLiteral("Joined"), format::longDate(sentCreatedAt(m_member)), body));
    content->addLayout(rows);
    content->addSpacing(20);

    m_banners = new QWidget(body);
    auto* banners = new QVBoxLayout(m_banners);
    // The lower margin belongs to the holder, so hiding it removes the gap as well; one banner has
    // 14 below it, two have 14 between them and 14 below.
    banners->setContentsMargins(0, 0, 0, 14);
    banners->setSpacing(14);
    m_success = new FormBanner(FormBanner::Kind::Success, QString(), false, m_banners);
    m_success->setObjectName(QStringLiteral("memberSuccess"));
    m_success->hide();
    banners->addWidget(m_success);
    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, m_banners);
    m_error->setObjectName(QStringLiteral("memberError"));
    m_error->hide();
    banners->addWidget(m_error);
    m_banners->hide();
    content->addWidget(m_banners);

    content->addWidget(plainLabel(QStringLiteral("Actions"), theme::font(theme::fontSizeCaption, QFont::Bold), theme::textMuted, body));
    content->addSpacing(10);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_resend = new SecondaryButton(QStringLiteral("Resend Invitation"), Icon::Mail, [this] { resendInvitation(); });
    m_resend->setObjectName(QStringLiteral("resendInvitation"));
    m_resend->setInk(kBlue);
    m_reset = new SecondaryButton(QStringLiteral("Send Password Reset"), Icon::LockReset, [this] { sendPasswordReset(); });
    m_reset->setObjectName(QStringLiteral("sendPasswordReset"));
    m_reset->setInk(kAmber);
    for (SecondaryButton* b : {m_resend, m_reset})
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_resendSlot = new BusySlot(m_resend, body);
    m_resetSlot = new BusySlot(m_reset, body);
    m_resendSlot->setObjectName(QStringLiteral("resendSlot"));
    m_resetSlot->setObjectName(QStringLiteral("resetSlot"));
    for (BusySlot* slot : {m_resendSlot, m_resetSlot}) {
        // With their own widths ignored and equal stretch, both slots get the same share of the
        // row although the button texts differ in length.
        slot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        slot->setMinimumHeight(42);
        buttons->addWidget(slot, 1);
    }
    content->addLayout(buttons);
    column->addWidget(body);
}

QString MemberDialog::infoValue(int row) const
{
    return row >= 0 && row < int(m_info.size()) ? m_info[std::size_t(row)]->text() : QString();
}

void MemberDialog::setBanners(const std::optional<QString>& success, const std::optional<QString>& error)
{
    // The banners sit above the buttons; the panel grows or shrinks with them.
    m_successText = success;
    m_errorText = error;
    // The arguments may refer to m_successText or m_errorText themselves, as send() passes one of
    // them back; self-assignment leaves the text unchanged, so both can still be read here.
    m_success->setText(success.value_or(QString()));
    m_success->setVisible(success.has_value());
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_banners->setVisible(success || error);
}

void MemberDialog::resendInvitation()
{
    // Comes before anything else: when begin() refuses, the click is dropped and the banners keep
    // what they show.
    if (!m_resendSlot->begin())
        return;
    setBanners(std::nullopt, std::nullopt);
    Request r;
    try {
        r.path = resendInvitationPath(m_member.id);
    } catch (const ApiException& e) {
        // The path builder can throw, and send() is not reached then, so the slot has to be
        // released here or the button would stay busy.
        m_resendSlot->end();
        setBanners(std::nullopt, e.message());
        return;
    }
    r.body = resendInvitationBody();
    r.sent = invitationSentText(m_member.email);
    r.failed = kInvitationFailed;
    // The parent is taken now, while the dialog surely exists. The task is not kept, as a QCoro
    // task starts at once and runs on without its holder.
    send(QPointer<MemberDialog>(this), QPointer<QWidget>(parentWidget()), std::move(r));
}

void MemberDialog::sendPasswordReset()
{
    if (!m_resetSlot->begin())
        return;
    setBanners(std::nullopt, std::nullopt);
    Request r;
    // Tells send() which slot to release; the invitation request leaves it at false.
    r.reset = true;
    // The path is fixed and the body is made from the member's e-mail, so unlike the invitation no
    // id goes into the path.
    r.path = kResetPasswordPath;
    r.body = resetPasswordBody(m_member.email);
    r.sent = resetSentText(m_member.email);
    r.failed = kResetFailed;
    send(QPointer<MemberDialog>(this), QPointer<QWidget>(parentWidget()), std::move(r));
}

QCoro::Task<> MemberDialog::send(QPointer<MemberDialog> self, QPointer<QWidget> window, Request request)
{
    // The outcome is only recorded in the try block and shown after it; an empty value means
    // success.
    std::optional<QString> failure;
    try {
        QCoro::Task<WriteReply> call = postWrite(request.path, std::move(request.body), appState().auth.token());
        (void)co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (...) {
        // Other exceptions show the request's fixed text; letting one out would leave the slot
        // busy, as nobody awaits this task.
        failure = request.failed;
    }
    // A non-null self is not enough: a dialog already answered may still exist as an object, and a
    // banner in it would go unseen.
    if (!self || self->isAnswered()) {
        // Closed meanwhile: the outcome still reaches the user.
        if (window) {
            if (failure)
                MessageBar::error(window, *failure);
            else
                MessageBar::success(window, request.sent);
        }
        co_return;
    }
    (request.reset ? self->m_resetSlot : self->m_resendSlot)->end();
    // Each outcome sets only its own banner, so two requests can leave both showing.
    if (failure)
        self->setBanners(self->m_successText, failure);
    else
        self->setBanners(request.sent, self->m_errorText);
}

} // namespace orv::users
