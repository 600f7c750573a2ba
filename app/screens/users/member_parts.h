#pragma once
// Pieces of the users screen shared by its list and its dialog: a member's avatar and the card of
// the signed-in member above the list.
#include "models/administration_models.h"
#include "widgets/tinted_pill.h"

#include <QFrame>

#include <optional>

class QLabel;

namespace orv {

class InitialsAvatar;

namespace users {

// The gradient square with the member's initials, its corners and text in proportion to size.
InitialsAvatar* memberAvatar(const ApiUserFull& member, int size, QWidget* parent = nullptr);

// The "You" chip behind the signed-in member's name.
PillLook youChipLook(int fontPx);

// The signed-in member's card: avatar, name with the "You" chip, e-mail and, when there is one,
// the phone. Without a member it is an empty box of no size.
class YouCard : public QFrame {
    Q_OBJECT
public:
    explicit YouCard(QWidget* parent = nullptr);

    void setMember(const std::optional<ApiUserFull>& member);
    const std::optional<ApiUserFull>& member() const { return m_member; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kAvatarPx = 42;

private:
    void rebuild();

    std::optional<ApiUserFull> m_member;
    QWidget* m_content = nullptr;
};

} // namespace users
} // namespace orv
