/*
 * Builds the avatar, the "You" chip and the signed-in member's card from a member record. The card
 * keeps one content widget and replaces it as a whole when the member changes, so there are no
 * single labels to update. Without a member it hides itself and reports a zero size.
 */
#include "screens/users/member_parts.h"

#include "screens/users/users_rules.h"
#include "theme/app_theme.h"
#include "widgets/initials_avatar.h"
#include "widgets/elided_text.h"
#include "widgets/labels.h"
#include "widgets/tinted_pill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv::users {

InitialsAvatar* memberAvatar(const ApiUserFull& member, int size, QWidget* parent)
{
    // Corner radius and font size are both computed from size, so a caller with a new size has no
    // other number to choose.
    auto* avatar = new InitialsAvatar(member.initials(), size, avatarRadius(size), parent);
    avatar->setTextFont(theme::font(avatarFontPx(size), QFont::Bold));
    avatar->setObjectName(QStringLiteral("memberAvatar"));
    return avatar;
}

PillLook youChipLook(int fontPx)
{
    return PillLook{QStringLiteral("You"), theme::messageSuccess, Qt::white, 10, fontPx};
}

YouCard::YouCard(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("youCard"));
    setProperty("orvRole", QStringLiteral("greenCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    // A fixed height policy takes sizeHint() as the only height, so the zero size of an empty card
    // comes from that override.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    rebuild();
}

void YouCard::setMember(const std::optional<ApiUserFull>& member)
{
    // An equal member keeps the widgets as they are. Without content the test fails, so an empty
    // card given no member again just runs into the early return of rebuild().
    if (member == m_member && m_content)
        return;
    m_member = member;
    rebuild();
}

QSize YouCard::sizeHint() const { return m_member ? QFrame::sizeHint() : QSize(0, 0); }

QSize YouCard::minimumSizeHint() const { return m_member ? QFrame::minimumSizeHint() : QSize(0, 0); }

void YouCard::rebuild()
{
    // Deleting a child widget also takes it out of the card's layout. The pointer must be reset
    // because the path without a member returns before a new one is made.
    delete m_content;
    m_content = nullptr;
    // No member: nothing drawn and no height taken (the gap after the card is the caller's).
    setVisible(m_member.has_value());
    // Tells the parent's layout that the size hints, which depend on m_member, may have changed.
    updateGeometry();
    if (!m_member)
        return;
    const ApiUserFull& m = *m_member;
    m_content = new QWidget(this);
    auto* row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    row->addWidget(memberAvatar(m, kAvatarPx, m_content), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    // A long name is cut rather than widening the page the card stands in.
    auto* name = new ElidedText(m.fullName(), theme::font(15, QFont::Bold), theme::onSurface, m_content);
    name->setObjectName(QStringLiteral("youCardName"));
    // Its whole width while there is room, the chip just after it.
    name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    nameRow->addWidget(name);
    auto* chip = new TintedPill(youChipLook(11), m_content);
    chip->setObjectName(QStringLiteral("youChip"));
    nameRow->addWidget(chip, 0, Qt::AlignVCenter);
    nameRow->addStretch(1);
    texts->addLayout(nameRow);
    auto* email = plainLabel(m.email, theme::font(theme::fontSizeCaption), theme::textMuted, m_content);
    email->setObjectName(QStringLiteral("youCardEmail"));
    texts->addWidget(email);
    if (m.phoneNumber) {
        auto* phone = plainLabel(*m.phoneNumber, theme::font(theme::fontSizeCaption), QColor(0x9C, 0xA6, 0xA0), m_content);
        phone->setObjectName(QStringLiteral("youCardPhone"));
        texts->addWidget(phone);
    }
    row->addLayout(texts, 1);
    layout()->addWidget(m_content);
}

} // namespace orv::users
