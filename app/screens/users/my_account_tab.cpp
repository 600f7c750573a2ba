/*
 * Shows the signed-in user's profile in one card and a password form in another. The profile
 * labels are filled by showProfile(), once at construction and again on a notice from the auth
 * state. A password change runs from changePassword(), which checks the fields and starts the
 * request, to the static coroutine send(), which may outlive the tab and so reaches it only
 * through a guarded pointer. The busy slot marks a request on its way, from the passed check until
 * the answer, and keeps a second one from starting.
 */
#include "screens/users/my_account_tab.h"

#include "providers/app_state.h"
#include "screens/users/users_rules.h"
#include "services/api_exception.h"
#include "services/api_write.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/busy_slot.h"
#include "widgets/card_box.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/initials_avatar.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/password_field.h"
#include "widgets/primary_button.h"
#include "widgets/tinted_pill.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::users {

namespace {

const QColor kLightGrey{0x9C, 0xA6, 0xA0};

// The kit's white card around content, inset by the tab's card padding; the two cards take equal
// shares of the row whatever their content asks.
CardBox* card(const char* name, QWidget* content, QWidget* parent)
{
    auto* c = new CardBox(content, MyAccountTab::kCardPadding, MyAccountTab::kCardRadius, parent);
    c->setObjectName(QLatin1String(name));
    // The Maximum height policy keeps a card from growing past its content's height in a tall
    // window.
    c->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Maximum);
    return c;
}

// An icon and a text taking the rest of the row.
QLabel* profileRow(QVBoxLayout* column, Icon icon, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(new IconLabel(icon, 16, kLightGrey, parent), 0, Qt::AlignVCenter);
    auto* text = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::onSurface, parent);
    // Ignored keeps a long organisation name or address from setting a minimum width for the card;
    // the stretch gives the text its room.
    text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(text, 1);
    column->addLayout(row);
    return text;
}

PasswordField* passwordField(const char* name)
{
    auto* f = new PasswordField;
    f->setObjectName(QLatin1String(name));
    f->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    return f;
}

} // namespace

MyAccountTab::MyAccountTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("myAccountTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("myAccountScroll"));
    // Resizes the page with the view; without it the page would stay at its own size and the cards
    // could not share the full width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Created without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("myAccountPage"));
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(36, 36, 36, 36);
    auto* cards = new QHBoxLayout;
    // The gap is between the cards' edges; the first card's shadow room is part of it.
    cards->setSpacing(kCardGap - CardBox::kShadowRoom);
    pageColumn->addLayout(cards);
    pageColumn->addStretch(1);

    // The profile, centred.
    m_profileContent = new QWidget;
    auto* profile = new QVBoxLayout(m_profileContent);
    profile->setContentsMargins(0, 0, 0, 0);
    profile->setSpacing(0);
    m_avatar = new InitialsAvatar(QString(), kAvatarPx, 20, m_profileContent);
    m_avatar->setObjectName(QStringLiteral("profileAvatar"));
    m_avatar->setTextFont(theme::font(28, QFont::ExtraBold));
    profile->addWidget(m_avatar, 0, Qt::AlignHCenter);
    profile->addSpacing(16);
    m_name = plainLabel(QString(), theme::font(20, QFont::Bold), theme::onSurface, m_profileContent);
    m_name->setObjectName(QStringLiteral("profileName"));
    m_email = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::textMuted, m_profileContent);
    m_email->setObjectName(QStringLiteral("profileEmail"));
    for (QLabel* l : {m_name, m_email}) {
        l->setAlignment(Qt::AlignHCenter);
        l->setWordWrap(true);
        // With the width ignored, a long name wraps inside the card instead of widening it.
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    profile->addWidget(m_name);
    profile->addSpacing(4);
    profile->addWidget(m_email);
    profile->addSpacing(8);
    // The chip's text is fixed and does not depend on the user record.
    auto* chip = new TintedPill(PillLook{QStringLiteral("Member"), QColor(0xE7, 0xF6, 0xEE), theme::primary, 20, 12}, m_profileContent);
    chip->setObjectName(QStringLiteral("memberChip"));
    profile->addWidget(chip, 0, Qt::AlignHCenter);
    profile->addSpacing(20);
    auto* divider = new QFrame(m_profileContent);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setProperty("orvRole", QStringLiteral("tabStrip"));
    profile->addWidget(divider);
    profile->addSpacing(16);
    auto* rows = new QVBoxLayout;
    rows->setSpacing(8);
    m_organization = profileRow(rows, Icon::Business, m_profileContent);
    m_organization->setObjectName(QStringLiteral("profileOrganization"));
    m_rowEmail = profileRow(rows, Icon::Mail, m_profileContent);
    profile->addLayout(rows);
    profile->addSpacing(16);
    auto* note = new QFrame(m_profileContent);
    note->setObjectName(QStringLiteral("profileNote"));
    note->setProperty("orvRole", QStringLiteral("paleBox"));
    auto* noteRow = new QHBoxLayout(note);
    noteRow->setContentsMargins(12, 12, 12, 12);
    noteRow->setSpacing(8);
    noteRow->addWidget(new IconLabel(Icon::Info, 15, theme::textMuted, note), 0, Qt::AlignTop);
    auto* noteText = wrappingLabel(QStringLiteral("Contact your administrator to update profile details."),
                                   theme::font(theme::fontSizeSmall), theme::textMuted, note);
    noteRow->addWidget(noteText, 1);
    profile->addWidget(note);
    cards->addWidget(card("profileCard", m_profileContent, page), 1, Qt::AlignTop);

    // The password change, at the left.
    m_passwordContent = new QWidget;
    auto* form = new QVBoxLayout(m_passwordContent);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(0);
    form->addWidget(plainLabel(QStringLiteral("Change Password"), theme::font(theme::fontSizeTitle, QFont::Bold),
                               theme::onSurface, m_passwordContent));
    form->addSpacing(4);
    form->addWidget(wrappingLabel(QStringLiteral("Update your account password below."), theme::font(theme::fontSizeCaption),
                                  theme::textMuted, m_passwordContent));
    form->addSpacing(20);
    m_banners = new QWidget(m_passwordContent);
    auto* banners = new QVBoxLayout(m_banners);
    // The gap under the banners is part of their holder and goes when it is hidden, leaving only
    // the 20 above the first field.
    banners->setContentsMargins(0, 0, 0, 14);
    banners->setSpacing(14);
    m_success = new FormBanner(FormBanner::Kind::Success, QString(), false, m_banners);
    m_success->setObjectName(QStringLiteral("passwordSuccess"));
    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, m_banners);
    m_error->setObjectName(QStringLiteral("passwordError"));
    banners->addWidget(m_success);
    banners->addWidget(m_error);
    form->addWidget(m_banners);
    m_current = passwordField("currentPassword");
    m_new = passwordField("newPassword");
    m_confirm = passwordField("confirmPassword");
    form->addWidget(labelledField(QStringLiteral("Current Password"), m_current, m_passwordContent));
    form->addSpacing(14);
    form->addWidget(labelledField(QStringLiteral("New Password"), m_new, m_passwordContent));
    form->addSpacing(14);
    form->addWidget(labelledField(QStringLiteral("Confirm New Password"), m_confirm, m_passwordContent));
    form->addSpacing(20);
    m_update = new PrimaryButton(QStringLiteral("Update Password"), Icon::Lock, [this] { changePassword(); }, false);
    m_update->setObjectName(QStringLiteral("updatePassword"));
    m_update->setTone(theme::primary, theme::primary);
    m_update->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_updateSlot = new BusySlot(m_update, m_passwordContent);
    m_updateSlot->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    form->addWidget(m_updateSlot);
    cards->addWidget(card("passwordCard", m_passwordContent, page), 1, Qt::AlignTop);
    // Nothing has hidden the new banners yet, so this first call does, along with their holder.
    setBanners(std::nullopt, std::nullopt);

    // Enter in a field takes the same way as the button, so changePassword() itself has to test
    // for a running request.
    for (PasswordField* f : {m_current, m_new, m_confirm})
        connect(f, &QLineEdit::returnPressed, this, [this] { changePassword(); });

    scroll->setWidget(page);
    outer->addWidget(scroll);
    m_auth = appState().auth.subscribe([this] { showProfile(); });
    // The first fill is made directly, so the labels do not depend on a later change of the auth
    // state.
    showProfile();
}

// The body runs before QWidget's destructor deletes the child widgets, so the field pointers still
// hold.
MyAccountTab::~MyAccountTab()
{
    // The typed passwords go with the tab.
    for (PasswordField* f : {m_current, m_new, m_confirm})
        f->clear();
}

void MyAccountTab::showProfile()
{
    const auto& state = appState().auth.get();
    m_avatar->setText(state->user.initials());
    m_name->setText(state->user.fullName());
    m_email->setText(state->user.email);
    m_organization->setText(state->organization.name);
    m_rowEmail->setText(state->user.email);
}

void MyAccountTab::setBanners(const std::optional<QString>& success, const std::optional<QString>& error)
{
    // After a failed check changePassword() passes m_successText itself back in; the
    // self-assignment leaves the text as it was. The stored copy exists for that call.
    m_successText = success;
    m_errorText = error;
    // A missing text empties the banner as well as hiding it, so no old message is left in it.
    m_success->setText(success.value_or(QString()));
    m_success->setVisible(success.has_value());
    m_error->setText(error.value_or(QString()));
    m_error->setVisible(error.has_value());
    m_banners->setVisible(success || error);
}

void MyAccountTab::changePassword()
{
    if (m_updateSlot->isBusy())
        return;
    // Copied once, so that the check and the request body use the same text whatever is typed
    // afterwards.
    const QString current = m_current->text();
    const QString next = m_new->text();
    // The confirmation takes part only in this check; the request body is made from the current
    // and the new password.
    if (const auto problem = passwordProblem(current, next, m_confirm->text())) {
        // Only the error changes: an earlier success stays above it.
        setBanners(m_successText, problem);
        return;
    }
    // Comes only after the check, since the early return above would not end the slot again.
    m_updateSlot->begin();
    setBanners(std::nullopt, std::nullopt);
    // The window is taken while the tab is still in it, as it is the place for the message once
    // the tab is gone. The task is not kept; a QCoro task starts at once and runs on by itself.
    send(QPointer<MyAccountTab>(this), QPointer<QWidget>(window()), passwordBody(current, next));
}

QCoro::Task<> MyAccountTab::send(QPointer<MyAccountTab> self, QPointer<QWidget> window, Json body)
{
    std::optional<QString> failure;
    try {
        // The token is read when the request is made, not when the tab was built, so a token
        // changed in between is used.
        QCoro::Task<WriteReply> call = putWrite(kProfilePasswordPath, std::move(body), appState().auth.token());
        (void)co_await std::move(call);
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (...) {
        // Nothing may escape: nobody awaits this task, so the error would be lost and the slot
        // would stay busy.
        failure = kPasswordChangeFailed;
    }
    if (!self) {
        // The tab went meanwhile: the outcome still reaches the user.
        if (window) {
            if (failure)
                MessageBar::error(window, *failure);
            else
                MessageBar::success(window, kPasswordChanged);
        }
        co_return;
    }
    // Comes first for either outcome; without it no further change could be started from this tab.
    self->m_updateSlot->end();
    if (failure) {
        // The typed passwords stay in the fields after a failure, so the user can correct them and
        // try again.
        self->setBanners(std::nullopt, failure);
        co_return;
    }
    for (PasswordField* f : {self->m_current, self->m_new, self->m_confirm})
        f->clear();
    self->setBanners(kPasswordChanged, std::nullopt);
}

} // namespace orv::users
