/*
 * Assembles the page header, fills it from the app state and runs the account menu. The sign-in
 * and unread subscriptions share one refresh(), which rewrites date, badge and user together. A
 * click on the user box builds a new menu that is destroyed when it closes, and the chosen entry's
 * string value goes to choose(), which either navigates or starts the logout coroutine. That
 * coroutine can outlive the bar, so it holds a guarded pointer and tests it before each use.
 */
#include "shell/top_bar.h"

#include "core/clock.h"
#include "platform/platform_registry.h"
#include "platform/window_sizes.h"
#include "providers/app_state.h"
#include "shell/navigation.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/accessibility.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <exception>

namespace orv {

namespace {

const QColor kBorder{0xE3, 0xE8, 0xE5};
const QColor kSearchFill{0xF3, 0xF5, 0xF4};

// The search box: a picture of one. It takes no focus, no typing and no clicks.
class SearchPicture : public QWidget {
public:
    explicit SearchPicture(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("topBarSearch"));
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(40);
        setMinimumWidth(100);
        setMaximumWidth(440);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setAccessibleName(hint());
        accessibility::describe(this, QAccessible::StaticText);
    }
    static QString hint() { return QStringLiteral("Search products, invoices, customers\u2026"); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kBorder, 1));
        p.setBrush(kSearchFill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        icons::paint(p, QRect(12, 0, 20, height()), Icon::Search, theme::textMuted, 20);
        const QFont mono = theme::monoFont(11);
        const QString key = QStringLiteral("Ctrl K");
        // Measured from the key text, with 6 px of padding on both sides.
        const int chipW = theme::textWidth(mono, key) + 12;
        // A narrow box keeps the hint and drops the key chip.
        const bool withChip = width() >= 260;
        const QRectF chip(width() - 10 - chipW, (height() - 22) / 2.0, chipW, 22);
        const QFont f = theme::font(theme::fontSizeCaption);
        const int textLeft = 40;
        // The hint stops 8 px before the chip, or 12 px before the right edge when there is none.
        // At the minimum width of 100 that leaves 100 - 12 - 40 = 48 px, and fitText() shortens
        // the hint to the room found here.
        const int textRoom = (withChip ? int(chip.left()) - 8 : width() - 12) - textLeft;
        p.setPen(theme::textMuted);
        p.setFont(f);
        p.drawText(QRect(textLeft, 0, textRoom, height()), Qt::AlignVCenter | Qt::AlignLeft,
                   theme::fitText(f, hint(), textRoom));
        if (!withChip)
            return;
        p.setPen(QPen(kBorder, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(chip, 5, 5);
        p.setPen(theme::textMuted);
        p.setFont(mono);
        p.drawText(chip, Qt::AlignCenter, key);
    }
};

// A row of the user menu: icon and text, lit under the pointer; choosing it runs its action.
class MenuEntry : public QWidget {
public:
    // The row keeps the action it has to trigger and its own copy of icon, text and colour, since
    // it paints itself and the menu's style draws nothing of it.
    MenuEntry(QWidgetAction* action, Icon icon, const QString& text, const QColor& color, QWidget* parent)
        : QWidget(parent), m_action(action), m_icon(icon), m_text(text), m_color(color)
    {
        setMouseTracking(true);
        setMinimumWidth(200);
        setFixedHeight(36);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (m_hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(theme::hoverFill);
            p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 6, 6);
        }
        icons::paint(p, QRect(14, 0, 18, height()), m_icon, m_color, 18);
        p.setPen(m_color);
        p.setFont(theme::font(theme::fontSizeCaption, QFont::Medium));
        p.drawText(QRect(42, 0, width() - 50, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hovered = false;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt keeps sending mouse events to the widget that was pressed, so the release can lie
        // outside the row. Dragging off the row before letting go therefore chooses nothing.
        if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
            return;
        // The menu is closed first so that it is gone from the screen before the action runs,
        // which may navigate or sign out. With WA_DeleteOnClose the deletion is deferred to the
        // event loop, so this row and m_action still exist for trigger().
        QPointer<QMenu> menu = qobject_cast<QMenu*>(parentWidget());
        if (menu)
            menu->close();
        m_action->trigger();
    }

private:
    QWidgetAction* m_action;
    Icon m_icon;
    QString m_text;
    QColor m_color;
    bool m_hovered = false;
};

} // namespace

// The bell in a bordered square, with the unread count on its corner. It has no action.
class BellButton : public QWidget {
public:
    explicit BellButton(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("topBarBell"));
        setFixedSize(46, 46);
        setFocusPolicy(Qt::NoFocus);
        accessibility::describe(this, QAccessible::StaticText);
        // Also gives the bell its first accessible name.
        setBadge(QString());
    }
    // Takes finished text, not a number: an empty string hides the badge, and "99+" is spoken as
    // "Notifications, 99+ unread".
    void setBadge(const QString& text)
    {
        m_badge = text;
        setAccessibleName(text.isEmpty() ? QStringLiteral("Notifications")
                                         : QStringLiteral("Notifications, %1 unread").arg(text));
        update();
    }
    QString badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The 38 px square is smaller than the 46 px widget and sits low and to the left. It ends
        // at x = 41.5 and starts at y = 5.5, so the badge, drawn from the top right corner of the
        // widget, overhangs it without being clipped.
        const QRectF box(3.5, 5.5, 38, 38);
        p.setPen(QPen(kBorder, 1));
        p.setBrush(Qt::white);
        p.drawRoundedRect(box, 10, 10);
        icons::paint(p, box.toRect(), Icon::NotificationsNone, theme::textDarkGrey, 20);
        if (m_badge.isEmpty())
            return;
        const QFont f = theme::font(10, QFont::Bold);
        // The minimum of 18 makes a single digit a circle, as height and twice the radius are 18
        // too. Wider text gets 4 px on both sides and grows to the left: 20 px of text gives w =
        // 28 and a pill from x = 18 to 46.
        const int w = std::max(18, theme::textWidth(f, m_badge) + 8);
        const QRectF pill(width() - w, 0, w, 18);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(theme::primary);
        p.drawRoundedRect(pill, 9, 9);
        p.setPen(Qt::white);
        p.setFont(f);
        p.drawText(pill, Qt::AlignCenter, m_badge);
    }

private:
    QString m_badge;
};

// The signed-in user: avatar with the initials, name above e-mail, and a chevron.
class UserMenuButton : public QWidget {
public:
    // The labels start empty; the bar's first refresh() fills them through setUser().
    explicit UserMenuButton(std::function<void()> onTap, QWidget* parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("topBarUser"));
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(46);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(6, 4, 10, 4);
        row->setSpacing(10);
        m_avatar = plainLabel(QString(), theme::font(theme::fontSizeCaption, QFont::Bold), Qt::white, this);
        m_avatar->setAlignment(Qt::AlignCenter);
        m_avatar->setFixedSize(34, 34);
        m_avatar->setProperty("orvRole", QStringLiteral("avatarTile"));
        row->addWidget(m_avatar);
        auto* names = new QVBoxLayout;
        names->setSpacing(0);
        m_name = plainLabel(QString(), theme::font(theme::fontSizeCaption, QFont::Bold), theme::onSurface, this);
        m_email = plainLabel(QString(), theme::font(theme::fontSizeSmall), theme::textMuted, this);
        names->addWidget(m_name);
        names->addWidget(m_email);
        row->addLayout(names);
        row->addWidget(new IconLabel(Icon::ExpandMore, 18, theme::textMuted, this), 0, Qt::AlignVCenter);
        setAccessibleDescription(QStringLiteral("Account menu"));
        // Hands over the same callback a click runs, so the menu can also be opened without the
        // pointer.
        accessibility::describe(this, QAccessible::ButtonMenu, [this] {
            if (m_onTap)
                m_onTap();
        });
    }
    // The full strings are kept beside the shortened labels, so name(), email() and the accessible
    // name give the uncut text. Without an e-mail address the accessible name is the name alone,
    // with no trailing comma.
    void setUser(const ApiUser& user)
    {
        // Long names and addresses are cut with an ellipsis so the bar keeps its room.
        m_fullName = user.fullName();
        m_fullEmail = user.email;
        m_avatar->setText(user.initials());
        m_name->setText(theme::fitText(m_name->font(), m_fullName, kTextRoom));
        m_email->setText(theme::fitText(m_email->font(), m_fullEmail, kTextRoom));
        setAccessibleName(m_fullEmail.isEmpty() ? m_fullName : m_fullName + QStringLiteral(", ") + m_fullEmail);
    }
    QString name() const { return m_fullName; }
    QString email() const { return m_fullEmail; }
    // Width in pixels, applied to the name and the e-mail separately.
    static constexpr int kTextRoom = 120;
    QString initials() const { return m_avatar->text(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kBorder, 1));
        p.setBrush(m_hovered ? theme::hoverFill : QColor(Qt::white));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    }
    void enterEvent(QEnterEvent*) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override
    {
        m_hovered = false;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // As in MenuEntry, a release outside the widget cancels the click.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    QString m_fullName;
    QString m_fullEmail;
    QLabel* m_avatar;
    QLabel* m_name;
    QLabel* m_email;
    bool m_hovered = false;
};

AppTopBar::AppTopBar(const QString& title, QWidget* parent) : QWidget(parent), m_title(title)
{
    setObjectName(QStringLiteral("topBar"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    // The bottom margin is one pixel larger than the top one, which leaves the line that
    // paintEvent() draws along the lower edge out of the vertical centring.
    row->setContentsMargins(20, 7, 20, 8);
    row->setSpacing(10);
    // The box and the stretch after it share the free width three to one until the box reaches its
    // maximum of 440. The stretch takes the rest and holds date, bell and user at the right.
    row->addWidget(new SearchPicture(this), 3);
    row->addStretch(1);
    m_date = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted, this);
    m_date->setObjectName(QStringLiteral("topBarDate"));
    row->addWidget(m_date);
    m_bell = new BellButton(this);
    row->addWidget(m_bell);
    m_user = new UserMenuButton([this] { openMenu(); }, this);
    row->addWidget(m_user);

    AppState& state = appState();
    m_auth = state.auth.subscribe([this] { refresh(); });
    m_unread = state.unreadMessagesCountProvider.subscribe([this] { refresh(); });
    // Fills the widgets at once; the subscriptions above serve later changes.
    refresh();
}

// Weekday and month names follow the application's default locale. The order is fixed by the
// pattern: weekday, day without a leading zero, month, four-digit year.
QString AppTopBar::dateText(const QDate& date)
{
    return QLocale().toString(date, QStringLiteral("dddd, d MMMM yyyy"));
}

// 0 and negative counts give an empty string, which setBadge() takes as no badge; 99 gives "99"
// and 100 gives "99+". The cap keeps the pill from growing across the bell.
QString AppTopBar::badgeText(std::int64_t unread)
{
    if (unread <= 0)
        return {};
    return unread < 100 ? QString::number(unread) : QStringLiteral("99+");
}

QString AppTopBar::shownDate() const
{
    return m_date->text();
}

QString AppTopBar::shownBadge() const
{
    return m_bell->badge();
}

QString AppTopBar::shownName() const
{
    return m_user->name();
}

QString AppTopBar::shownEmail() const
{
    return m_user->email();
}

QString AppTopBar::shownInitials() const
{
    return m_user->initials();
}

QWidget* AppTopBar::bell() const
{
    return m_bell;
}

QWidget* AppTopBar::userButton() const
{
    return m_user;
}

// Runs for either subscription and rewrites everything, whichever of the two changed. The shown
// date moves on only here and in showEvent(), so after midnight it stays until one of them runs.
void AppTopBar::refresh()
{
    AppState& state = appState();
    m_date->setText(dateText(clock::nowLocal().toQDateTime().date()));
    m_bell->setBadge(badgeText(state.unreadMessagesCountProvider.get()));
    m_user->setUser(state.auth.state()->user);
}

void AppTopBar::showEvent(QShowEvent* event)
{
    // Shown again means built again as far as the user can tell: the date is read anew.
    m_date->setText(dateText(clock::nowLocal().toQDateTime().date()));
    QWidget::showEvent(event);
}

// Returns the menu without showing it; the given parent owns it. Entries report to choose() of
// this bar, whatever the parent is.
QMenu* AppTopBar::buildUserMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("userMenu"));
    auto* caption = menu->addAction(QStringLiteral("My Account"));
    // Disabled, so it serves as a heading and cannot be chosen.
    caption->setEnabled(false);
    menu->addSeparator();
    // The menu owns the action, and the action owns its MenuEntry, so deleting the menu frees the
    // whole entry. The value is captured by copy because the connection outlives this call, and
    // with this bar as context the connection ends when the bar is destroyed.
    auto add = [&](Icon icon, const QString& text, const QString& value, const QColor& color) {
        auto* action = new QWidgetAction(menu);
        action->setText(text);
        action->setData(value);
        action->setDefaultWidget(new MenuEntry(action, icon, text, color, menu));
        menu->addAction(action);
        connect(action, &QAction::triggered, this, [this, value] { choose(value); });
    };
    add(Icon::Person, QStringLiteral("Profile"), QStringLiteral("profile"), theme::onSurface);
    add(Icon::Settings, QStringLiteral("Settings"), QStringLiteral("settings"), theme::onSurface);
    menu->addSeparator();
    add(Icon::Logout, QStringLiteral("Logout"), QStringLiteral("logout"), theme::danger);
    return menu;
}

// popup() returns at once, unlike exec(), so the menu has to live on the heap and delete itself.
// Without WA_DeleteOnClose, each opening would leave another hidden menu among the bar's children.
void AppTopBar::openMenu()
{
    QMenu* menu = buildUserMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QPoint below = m_user->mapToGlobal(QPoint(0, m_user->height() + 4));
    menu->popup(below);
}

// Logout is handled before the navigation is looked up, so it works even when there is no current
// one. The other values then do nothing, and an unknown value is ignored.
void AppTopBar::choose(const QString& value)
{
    if (value == QLatin1String("logout")) {
        // The returned task is dropped on purpose: a QCoro coroutine starts at once and keeps
        // running after its Task object is gone.
        logout(QPointer<AppTopBar>(this));
        return;
    }
    Navigation* navigation = Navigation::current();
    if (!navigation)
        return;
    if (value == QLatin1String("profile"))
        navigation->go(QStringLiteral("/users?tab=1"));
    else if (value == QLatin1String("settings"))
        navigation->go(QStringLiteral("/settings"));
}

// The pointer is taken by value so that it lives in the coroutine's frame; a reference could
// dangle after the first wait. A failure shows a message, emits logoutFinished(false) and ends
// before the window is touched. Success resizes the window, goes to the sign-in page and then
// emits logoutFinished(true).
QCoro::Task<void> AppTopBar::logout(QPointer<AppTopBar> self)
{
    // Signing out replaces the shell, so this bar may be gone after every wait: only the
    // guarded pointer is touched from here on.
    try {
        auto signingOut = appState().auth.logout();
        co_await std::move(signingOut);
    } catch (...) {
        // Has to be read inside the handler, where std::current_exception() still refers to the
        // caught error.
        const QString failure = errorMessage(std::current_exception());
        if (self) {
            MessageBar::error(self, QStringLiteral("Failed to sign out: ") + failure);
            emit self->logoutFinished(false);
        }
        co_return;
    }
    // Needs no bar, so it runs even when self has become null during the wait.
    if (auto window = platform().windowController()) {
        // Resizing a maximised window drops its maximised state without telling anyone, so the
        // sign-in screen's buttons would keep the restore icon; leave the maximised state first.
        if (window->isMaximized())
            window->unmaximize();
        // The size is set first so that centring works with the final dimensions.
        window->setSize(signedOutWindowSize());
        window->center();
    }
    if (self) {
        if (Navigation* navigation = Navigation::current())
            navigation->go(kLoginPath);
        // Tested again because go() can replace the shell and delete this bar before it returns;
        // the test above no longer proves anything at this point.
        if (self)
            emit self->logoutFinished(true);
    }
}

// The line is painted after the fill, which would otherwise cover it.
void AppTopBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::surface);
    p.fillRect(QRect(0, height() - 1, width(), 1), theme::border);
}

} // namespace orv
