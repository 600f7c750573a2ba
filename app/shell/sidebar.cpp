/*
 * Builds the sidebar from one static list of items: an item without sub-items becomes a plain row,
 * one with them a folding group. Clicks go out through the Navigation, and the rows are marked
 * active when its locationChanged comes back, so the highlight follows the location however it was
 * changed. A group's selected sub-row instead follows a shared section cell, which a click on a
 * sub-row writes before navigating. The buttons share one base that tracks the hover and fades the
 * fill; each subclass decides the target colour and paints itself.
 */
#include "shell/sidebar.h"

#include "providers/app_state.h"
#include "shell/hover_fill.h"
#include "shell/navigation.h"
#include "shell/product_mark.h"
#include "theme/app_theme.h"
#include "widgets/shortcuts_dialog.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orv {

namespace {

const QColor kText{0xA3, 0xAE, 0xA8};      // plain rows and group headers
const QColor kSubText{0x85, 0x91, 0x8B};   // sub-rows, dimmer
const QColor kHover{0xFF, 0xFF, 0xFF, 0x0F};
const QColor kGroupActive{0xFF, 0xFF, 0xFF, 0x14};
const QColor kLine{0xFF, 0xFF, 0xFF, 0x1A};
const QColor kBadgeOnActive{0xFF, 0xFF, 0xFF, 0x40};
constexpr int kRowRadius = 10;

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

// The order here is the order on screen and matches kBranchPaths. Each slug is the value its
// group's section cell takes when that sub-row is chosen, so a changed slug must also be changed
// wherever that cell is read.
std::vector<NavItem> buildItems()
{
    auto sub = [](const char* label, Icon icon, const char* slug) { return NavSubItem{S(label), icon, S(slug)}; };
    return {
        {S("Dashboard"), Icon::Dashboard, S("/"), {}, {}},
        {S("POS"), Icon::PointOfSale, S("/pos"), {}, {}},
        {S("Inventory"), Icon::Inventory, S("/inventory"), {},
         {sub("Products", Icon::Inventory, "products"), sub("Categories", Icon::FolderOpen, "categories"),
          sub("Colors", Icon::Palette, "colors"), sub("Stock Management", Icon::Layers, "stock"),
          sub("Suppliers", Icon::LocalShipping, "suppliers"), sub("Purchases", Icon::ShoppingBag, "purchases"),
          sub("Stock Movements", Icon::SwapHoriz, "stock-movements")}},
        {S("Sales"), Icon::Sell, S("/sales"), {},
         {sub("Make Sale", Icon::AddCircleOutline, "make-sale"), sub("Invoices", Icon::ReceiptLong, "invoices"),
          sub("Credit Notes", Icon::Download, "credit-notes"), sub("Quotations", Icon::RequestQuote, "quotations"),
          sub("Delivery Notes", Icon::LocalShipping, "delivery-notes")}},
        {S("Customers"), Icon::Groups, S("/customers"), {},
         {sub("Customers", Icon::People, "customers"), sub("Add Customer", Icon::PersonAdd, "add"),
          sub("Customer Logins", Icon::Key, "logins"), sub("Orders", Icon::ShoppingCart, "orders")}},
        {S("Expenses"), Icon::Receipt, S("/expenses"), {},
         {sub("New Expense", Icon::AddCircleOutline, "new"), sub("All Expenses", Icon::List, "all"),
          sub("Reports", Icon::BarChart, "reports"), sub("Expense Types", Icon::Label, "types")}},
        {S("Accounts"), Icon::AccountBalance, S("/accounts"), {},
         {sub("Journal Entries", Icon::MenuBook, "journal-entries"), sub("Trial Balance", Icon::Balance, "trial-balance"),
          sub("Profit & Loss", Icon::TrendingUp, "profit-loss"),
          sub("Balance Sheet", Icon::AccountBalanceWallet, "balance-sheet"),
          sub("Chart of Accounts", Icon::AccountTree, "chart")}},
        {S("Inbox"), Icon::Inbox, S("/inbox"), {}, {}},
        {S("Reports"), Icon::Assessment, S("/reports"), {},
         {sub("Sales Report", Icon::Insights, "sales"), sub("Inventory Report", Icon::Inventory, "inventory"),
          sub("Financial Report", Icon::AccountBalance, "financial"),
          sub("Top Products", Icon::EmojiEvents, "top-products")}},
        {S("Users"), Icon::ManageAccounts, S("/users"), {}, {}},
        {S("Settings"), Icon::Settings, S("/settings"), {}, {}},
    };
}

void drawRowContent(QPainter& p, const QRect& r, Icon icon, int iconPx, const QString& label, const QFont& font,
                    const QColor& color, int left)
{
    icons::paint(p, QRect(r.left() + left, r.top(), iconPx, r.height()), icon, color, iconPx);
    p.setPen(color);
    p.setFont(font);
    // The text starts 12 px after the icon, which is 46 px in for a row with a left inset of 14
    // and a 20 px icon. The last 34 px stay free for a badge, a shortcut hint or a group's arrow.
    const int textLeft = r.left() + left + iconPx + 12;
    p.drawText(QRect(textLeft, r.top(), r.right() - textLeft - 34, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
               theme::fitText(font, label, r.right() - textLeft - 34));
}

// The footer: a bordered row with a keyboard icon, its caption and the key label.
class ShortcutsButton : public SidebarButton {
public:
    explicit ShortcutsButton(QWidget* parent) : SidebarButton(parent)
    {
        setObjectName(QStringLiteral("sidebarShortcuts"));
        setText(QStringLiteral("Keyboard Shortcuts"));
        setFixedHeight(38);
    }
    QSize sizeHint() const override { return {224, 38}; }

protected:
    QColor targetFill() const override { return isHovered() ? kHover : QColor(Qt::transparent); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the 1 px border on whole pixels, which keeps it sharp, and
        // keeps it inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(kLine, 1));
        p.setBrush(fill());
        p.drawRoundedRect(box, 8, 8);
        const QFont f = theme::font(theme::fontSizeSmall);
        // The key label "Ctrl /" in the monospaced face, at the right; the caption gets the rest.
        const QFont mono = theme::monoFont(10);
        const QString key = QStringLiteral("Ctrl /");
        const int w = theme::textWidth(mono, key) + 10;
        // The chip is sized from its text and set 8 px from the right edge, centred in height.
        const QRectF chip(width() - 8 - w, (height() - 20) / 2.0, w, 20);
        icons::paint(p, QRect(10, 0, 18, height()), Icon::Keyboard, kText, 18);
        p.setPen(kText);
        p.setFont(f);
        // The caption runs from 34 px to 6 px before the chip. In a 224 px button with a 50 px
        // chip, the chip starts at 166 and the caption gets 126 px.
        const int room = int(chip.left()) - 6 - 34;
        p.drawText(QRect(34, 0, room, height()), Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(f, text(), room));
        p.setPen(QPen(kLine, 1));
        p.setBrush(QColor(0xFF, 0xFF, 0xFF, 0x0A));
        p.drawRoundedRect(chip, 4, 4);
        p.setPen(kSubText);
        p.setFont(mono);
        p.drawText(chip, Qt::AlignCenter, key);
    }
};

} // namespace

// --- SidebarButton -----------------------------------------------------------------------

SidebarButton::SidebarButton(QWidget* parent)
    : QAbstractButton(parent), m_fill(new HoverFill(this, [this] { update(); }))
{
    // A click on the sidebar must not take the keyboard focus away from the page being worked on.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarButton::enterEvent(QEnterEvent*)
{
    setHovered(true, true);
}

void SidebarButton::leaveEvent(QEvent*)
{
    setHovered(false, true);
}

bool SidebarButton::event(QEvent* event)
{
    // A row is told of the pointer leaving only while its window takes pointer events: a modal
    // dialog or another window in front, or the row hidden under the pointer, would leave the
    // hover on. So the hover goes with the window's activation and the row's visibility, and
    // comes back only where the pointer really is.
    switch (event->type()) {
    case QEvent::WindowDeactivate:
    case QEvent::Hide:
        // No fade here: the fill must not still be changing when the row comes back into view.
        setHovered(false, false);
        break;
    case QEvent::WindowActivate:
    case QEvent::Show:
        followPointer();
        break;
    default:
        break;
    }
    // The base still gets the event in every case, since it dispatches enter, leave, paint and the
    // mouse events from here.
    return QAbstractButton::event(event);
}

// Works the hover out from the pointer's real position instead of from enter and leave events, for
// the moments when the row moved or reappeared and the pointer did not. The fill jumps to its
// colour without a fade.
void SidebarButton::followPointer()
{
    setHovered(isVisible() && rect().contains(mapFromGlobal(QCursor::pos())), false);
}

// Both the pointer events and followPointer end here. An unchanged state returns early, so asking
// many rows at once restarts no fade and repaints nothing.
void SidebarButton::setHovered(bool hovered, bool animate)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    refreshFill(animate);
}

// Asks the subclass for its colour and moves the fill there, at once when the row is hidden. The
// row classes call this in their own constructors, because a virtual call from the base
// constructor would not reach their targetFill.
void SidebarButton::refreshFill(bool animate)
{
    m_fill->setTarget(targetFill(), animate && isVisible());
}

// The colour at this moment of the fade, which is what the painters need; targetFill is where it
// will end.
QColor SidebarButton::fill() const
{
    return m_fill->current();
}

// --- SidebarRow ----------------------------------------------------------------------------

SidebarRow::SidebarRow(const NavItem& item, QWidget* parent) : SidebarButton(parent), m_item(item)
{
    setText(item.label);
    setFixedHeight(40);
    refreshFill(false);
}

void SidebarRow::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // The fill fades, but the label's colour and weight, the glow and the badge switch at once, so
    // the row also asks for a repaint of its own.
    refreshFill();
    update();
}

void SidebarRow::setBadge(const QString& text)
{
    if (text == m_badge)
        return;
    m_badge = text;
    update();
}

QColor SidebarRow::targetFill() const
{
    // Active is tested before hover, so the current row keeps its colour under the pointer.
    if (m_active)
        return theme::primary;
    return isHovered() ? kHover : QColor(Qt::transparent);
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2 px inset gives the glow some space, since a widget cannot paint outside its own
    // rectangle.
    const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (m_active) {
        // A soft green glow around the active row.
        for (int i = 3; i >= 1; --i) {
            // Three boxes are laid over each other, the largest first: they reach 2.1, 1.4 and 0.7
            // px beyond the row with alpha 18, 36 and 54. The glow therefore grows denser towards
            // the row, and the 1 px shift downwards makes it sit slightly below.
            QColor glow = theme::primary;
            glow.setAlpha(18 * (4 - i));
            p.setPen(Qt::NoPen);
            p.setBrush(glow);
            p.drawRoundedRect(box.adjusted(-i * 0.7, -i * 0.7 + 1, i * 0.7, i * 0.7 + 1), kRowRadius + i, kRowRadius + i);
        }
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawRoundedRect(box, kRowRadius, kRowRadius);
    const QColor color = m_active ? QColor(Qt::white) : kText;
    drawRowContent(p, rect(), m_item.icon, 20, m_item.label,
                   theme::font(theme::fontSizeBody, m_active ? QFont::DemiBold : QFont::Medium), color, 14);
    // A badge takes the place of the shortcut hint; the two share the right end of the row.
    const QString right = m_badge.isEmpty() ? m_item.shortcutHint : m_badge;
    if (right.isEmpty())
        return;
    const QFont f = theme::font(11, QFont::Bold);
    if (m_badge.isEmpty()) {
        p.setPen(kSubText);
        p.setFont(f);
        p.drawText(rect().adjusted(0, 0, -14, 0), Qt::AlignVCenter | Qt::AlignRight, right);
        return;
    }
    // The minimum width equals the height, so a short number sits in a circle: a 7 px digit would
    // give 19 and is raised to 20, while a 22 px text gives a pill of 34.
    const int w = std::max(20, theme::textWidth(f, right) + 12);
    const QRectF pill(width() - 12 - w, (height() - 20) / 2.0, w, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(m_active ? kBadgeOnActive : theme::primary);
    p.drawRoundedRect(pill, 10, 10);
    p.setPen(Qt::white);
    p.setFont(f);
    p.drawText(pill, Qt::AlignCenter, right);
}

// --- SidebarSubRow -------------------------------------------------------------------------

SidebarSubRow::SidebarSubRow(const NavSubItem& sub, QWidget* parent) : SidebarButton(parent), m_sub(sub)
{
    setText(sub.label);
    setFixedHeight(34);
    refreshFill(false);
}

void SidebarSubRow::setSelected(bool selected)
{
    // A section change calls this on all sub-rows of the group, and the early return leaves those
    // that stay as they were unpainted.
    if (selected == m_selected)
        return;
    m_selected = selected;
    refreshFill();
    update();
}

QColor SidebarSubRow::targetFill() const
{
    if (m_selected)
        return theme::primary;
    return isHovered() ? kHover : QColor(Qt::transparent);
}

void SidebarSubRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 8, 8);
    const QColor color = m_selected ? QColor(Qt::white) : kSubText;
    drawRowContent(p, rect(), m_sub.icon, 16, m_sub.label,
                   theme::font(theme::fontSizeCaption, m_selected ? QFont::DemiBold : QFont::Normal), color, 12);
}

// --- SidebarGroupHeader --------------------------------------------------------------------

SidebarGroupHeader::SidebarGroupHeader(const NavItem& item, QWidget* parent) : SidebarButton(parent), m_item(item)
{
    setObjectName(QStringLiteral("sidebarGroupHeader"));
    setText(item.label);
    setFixedHeight(40);
    refreshFill(false);
}

// Takes both flags together and repaints without comparing them. Folding an active group changes
// the arrow but not the fill's target, so the fill alone would not bring a repaint.
void SidebarGroupHeader::setState(bool active, bool expanded)
{
    m_active = active;
    m_expanded = expanded;
    refreshFill();
    update();
}

QColor SidebarGroupHeader::targetFill() const
{
    // An active header gets a light wash rather than the primary colour, which is left to the
    // selected sub-row below it. Active again wins over hover.
    return m_active || isHovered() ? (m_active ? kGroupActive : kHover) : QColor(Qt::transparent);
}

void SidebarGroupHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), kRowRadius, kRowRadius);
    const QColor color = m_active ? QColor(Qt::white) : kText;
    drawRowContent(p, rect(), m_item.icon, 20, m_item.label,
                   theme::font(theme::fontSizeBody, m_active ? QFont::DemiBold : QFont::Medium), color, 14);
    // The arrow sits in the 34 px that drawRowContent keeps free, and shows what a click would do:
    // up to fold, down to open.
    icons::paint(p, QRect(width() - 34, 0, 20, height()), m_expanded ? Icon::ExpandLess : Icon::ExpandMore, color, 18);
}

// --- SidebarGroup --------------------------------------------------------------------------

SidebarGroup::SidebarGroup(const NavItem& item, StateCell<QString>& section, Navigation& navigation, bool active,
                           QWidget* parent)
    : QWidget(parent),
      m_item(item),
      m_section(section),
      m_navigation(navigation),
      m_header(new SidebarGroupHeader(m_item, this)),
      m_subBox(new QWidget(this)),
      m_active(active),
      m_expanded(active)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(m_header);
    column->addWidget(m_subBox);

    auto* subs = new QVBoxLayout(m_subBox);
    subs->setContentsMargins(22, 2, 0, 4);
    subs->setSpacing(1);
    for (const NavSubItem& sub : m_item.subItems) {
        auto* row = new SidebarSubRow(sub, m_subBox);
        subs->addWidget(row);
        m_subRows.push_back(row);
        // The slug is copied into the handler, which runs long after the loop's own variable is
        // gone.
        connect(row, &QAbstractButton::clicked, this, [this, slug = sub.slug] {
            // The section is set before navigating, so a screen that go() brings up can already
            // read the new choice. If the group's screen is showing already, the cell is what
            // carries the change.
            m_section.set(slug);
            m_navigation.go(m_item.path);
        });
    }
    connect(m_header, &QAbstractButton::clicked, this, &SidebarGroup::headerTapped);
    // The subscription is held in a member because its callback uses this group and has to end
    // with it.
    m_sectionSubscription = m_section.subscribe([this] { applySection(); });
    // Applied once by hand, so the rows show a section chosen before this group existed.
    applySection();
    applyExpanded();
}

// Compares the label exactly as shown, and gives null when no sub-row has it.
SidebarSubRow* SidebarGroup::subRow(const QString& label) const
{
    for (SidebarSubRow* row : m_subRows)
        if (row->subItem().label == label)
            return row;
    return nullptr;
}

void SidebarGroup::setActive(bool active)
{
    // Moving within the same branch changes nothing here, so a group the user folded by hand stays
    // folded. Entering the branch opens the group and leaving it closes it.
    if (active == m_active)
        return;
    m_active = active;
    m_expanded = active;
    applyExpanded();
}

// On the active group a click just folds or opens it, without navigating. On another group it
// opens the group at once and then navigates; the header turns active when the location change
// reaches setActive.
void SidebarGroup::headerTapped()
{
    if (m_active) {
        m_expanded = !m_expanded;
        applyExpanded();
        return;
    }
    m_expanded = true;
    applyExpanded();
    m_navigation.go(m_item.path);
}

// Selects the sub-row whose slug equals the section value; a value that matches no slug leaves
// none selected.
void SidebarGroup::applySection()
{
    const QString& value = m_section.get();
    for (SidebarSubRow* row : m_subRows)
        row->setSelected(row->subItem().slug == value);
}

void SidebarGroup::applyExpanded()
{
    m_header->setState(m_active, m_expanded);
    // A hidden box takes no room in the layout, so a folded group is just its 40 px header. Open,
    // the seven inventory sub-rows need 7 × 34 px, 6 px of spacing and 6 px of margins, 250 px in
    // all.
    m_subBox->setVisible(m_expanded);
}

// --- AppSidebar ----------------------------------------------------------------------------

const std::vector<NavItem>& AppSidebar::items()
{
    // Built on the first call and kept until the program ends, so references to its items stay
    // valid in click handlers.
    static const std::vector<NavItem> list = buildItems();
    return list;
}

StateCell<QString>& AppSidebar::sectionFor(const QString& path)
{
    AppState& s = appState();
    if (path == QLatin1String("/sales"))
        return s.salesSectionProvider;
    if (path == QLatin1String("/customers"))
        return s.customersSectionProvider;
    if (path == QLatin1String("/expenses"))
        return s.expensesSectionProvider;
    if (path == QLatin1String("/accounts"))
        return s.accountsSectionProvider;
    if (path == QLatin1String("/reports"))
        return s.reportsSectionProvider;
    // The fallback serves "/inventory", the one item with sub-items not tested above. A new group
    // needs its own case, or it would share the inventory section.
    return s.inventorySectionProvider;
}

// The dashboard needs an exact match, because every path starts with "/". The others match by
// prefix, so "/sales/12" marks "/sales"; no other item path begins with one of them, so at most
// one item is active. A new path must keep that true.
bool AppSidebar::isActive(const QString& itemPath, const QString& currentPath)
{
    if (itemPath == QLatin1String("/"))
        return currentPath == itemPath;
    return currentPath.startsWith(itemPath);
}

// Zero or less gives an empty text, which the row treats as no badge. 99 is shown as it is, and
// 100 becomes "99+", which bounds the pill's width.
QString AppSidebar::badgeText(std::int64_t unread)
{
    if (unread <= 0)
        return {};
    return unread < 100 ? QString::number(unread) : QStringLiteral("99+");
}

AppSidebar::AppSidebar(Navigation& navigation, QWidget* parent) : QWidget(parent), m_navigation(navigation)
{
    setObjectName(QStringLiteral("appSidebar"));
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: the mark, then the name above "ERP System".
    auto* header = new QWidget(this);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 18, 16, 18);
    headerRow->setSpacing(12);
    headerRow->addWidget(new ProductMark(36, header), 0, Qt::AlignVCenter);
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto makeLabel = [header](const QString& text, const QFont& font, const QColor& color) {
        auto* l = new QLabel(header);
        // Plain text is set before the text itself, so the label does not test it for markup.
        l->setTextFormat(Qt::PlainText);
        l->setText(text);
        l->setFont(font);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, color);
        l->setPalette(pal);
        return l;
    };
    names->addWidget(makeLabel(QStringLiteral("Orvanta ERP"), theme::font(16, QFont::Bold), Qt::white));
    names->addWidget(makeLabel(QStringLiteral("ERP System"), theme::font(theme::fontSizeSmall), kSubText));
    headerRow->addLayout(names, 1);
    column->addWidget(header);

    // The rows, scrolling when the window is low.
    auto* scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus); // the rows are chosen with the pointer or the shortcuts
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the list take the viewport's width, so the rows fill the sidebar and no sideways
    // scrolling is needed.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setProperty("orvRole", QStringLiteral("sidebarScroll"));
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("sidebarRows"));
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(14, 4, 14, 8);
    rows->setSpacing(2);
    // Read once for the first highlight, since locationChanged reports later moves and not where
    // the application already is.
    const QString path = m_navigation.path();
    for (const NavItem& item : items()) {
        if (!item.subItems.empty()) {
            // Group and screen meet in the section cell: the group gets it here and writes the
            // chosen slug to it.
            auto* g = new SidebarGroup(item, sectionFor(item.path), m_navigation, isActive(item.path, path), list);
            m_groups.push_back(g);
            rows->addWidget(g);
            continue;
        }
        auto* row = new SidebarRow(item, list);
        row->setActive(isActive(item.path, path));
        // The handler keeps a reference to the item, which is sound because items() returns the
        // static list and the loop does not copy its elements.
        connect(row, &QAbstractButton::clicked, this, [this, &item] { rowTapped(item); });
        m_rows.push_back(row);
        rows->addWidget(row);
    }
    // Takes the spare height, so the rows stay together at the top in a tall window.
    rows->addStretch(1);
    // The list was created without a parent; from here the scroll area owns it.
    scroll->setWidget(list);
    // The wheel moves the rows under a resting pointer.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, list, [list] {
        // The search goes through all levels, so group headers and the sub-rows inside the groups
        // are updated along with the plain rows.
        for (SidebarButton* button : list->findChildren<SidebarButton*>())
            button->followPointer();
    });
    column->addWidget(scroll, 1);

    auto* footer = new QWidget(this);
    auto* footerRow = new QVBoxLayout(footer);
    footerRow->setContentsMargins(14, 10, 14, 14);
    auto* shortcuts = new ShortcutsButton(footer);
    footerRow->addWidget(shortcuts);
    connect(shortcuts, &QAbstractButton::clicked, this, [this] { ShortcutsDialog::show(this); });
    column->addWidget(footer);

    // Connected after the rows exist, and it covers every way of moving: clicks here, the shell's
    // shortcuts and navigation started by a screen.
    connect(&m_navigation, &Navigation::locationChanged, this, &AppSidebar::applyLocation);
    m_unread = appState().unreadMessagesCountProvider.subscribe([this] { applyUnread(); });
    // Shows the count known now; the subscription then brings the later changes.
    applyUnread();
}

SidebarRow* AppSidebar::row(const QString& label) const
{
    for (SidebarRow* r : m_rows)
        if (r->item().label == label)
            return r;
    return nullptr;
}

SidebarGroup* AppSidebar::group(const QString& label) const
{
    for (SidebarGroup* g : m_groups)
        if (g->item().label == label)
            return g;
    return nullptr;
}

// Tells every row and group the new path. Their setters ignore an unchanged state, so in effect
// the item left and the item entered are the ones that change.
void AppSidebar::applyLocation()
{
    const QString path = m_navigation.path();
    for (SidebarRow* r : m_rows)
        r->setActive(isActive(r->item().path, path));
    for (SidebarGroup* g : m_groups)
        g->setActive(isActive(g->item().path, path));
}

// Gives the count to the inbox row and an empty badge to the other rows. The groups have no badge
// and are not visited.
void AppSidebar::applyUnread()
{
    const QString badge = badgeText(appState().unreadMessagesCountProvider.get());
    for (SidebarRow* r : m_rows)
        r->setBadge(r->item().path == QLatin1String("/inbox") ? badge : QString());
}

void AppSidebar::rowTapped(const NavItem& item)
{
    if (item.path == QLatin1String("/")) {
        // Choosing the dashboard fetches its figures and activity again.
        AppState& s = appState();
        // Both are marked stale before navigating, so the dashboard does not come up relying on
        // the old figures. This happens even when it is already showing, while Ctrl+1 goes through
        // goBranch and skips it.
        s.dashboardProvider.invalidate();
        s.activitiesProvider.invalidate();
    }
    m_navigation.go(item.path);
}

void AppSidebar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::chrome);
}

} // namespace orv
