/*
 * Shows the dashboard: a row of key figures, shortcut tiles and the recent activity. The
 * constructor builds the fixed frame, subscribes to two state holders and fills both sections
 * once; each later change rebuilds the section concerned. showFigures() and showActivity() choose
 * between value, failure and loading in that order, and note the choice in a look member.
 * FigureGrid owns and arranges the figure boxes. The read-back methods at the end find widgets by
 * type or object name, so those names must stay in step with the code that sets them.
 */
#include "screens/dashboard_screen.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "shell/navigation.h"
#include "shell/top_bar.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/elided_text.h"
#include "widgets/labels.h"
#include "widgets/spinner.h"
#include "widgets/stat_card.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

namespace {

// Used in pairs: the pale shade is a card's icon ground and the strong one its tint.
const QColor kPaleGreen{0xDC, 0xFC, 0xE7};
const QColor kGreen{0x16, 0xA3, 0x4A};
const QColor kPaleBlue{0xDB, 0xEA, 0xFE};
const QColor kBlue{0x25, 0x63, 0xEB};
const QColor kPalePurple{0xF3, 0xE8, 0xFF};
const QColor kPurple{0x93, 0x33, 0xEA};

// A white rounded card with a thin border.
class Card : public QWidget {
public:
    explicit Card(QWidget* parent = nullptr) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(theme::border, 1));
        p.setBrush(theme::surface);
        // A 1 px pen is centred on its path, so the half-pixel inset puts the line on whole
        // pixels. At a width of 100 the path runs from 0.5 to 99.5 and the border fills the first
        // and last pixel.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::radiusCard, theme::radiusCard);
    }
};

// A quick-action tile: bold title over its subtitle; green-tinted when primary.
class QuickAction : public QAbstractButton {
public:
    QuickAction(const QString& title, const QString& subtitle, bool primary, QWidget* parent)
        : QAbstractButton(parent), m_subtitle(subtitle), m_primary(primary)
    {
        // The title is kept as the button's text, which is what quickAction() searches by.
        setText(title);
        setCursor(Qt::PointingHandCursor);
        // The tiles take no keyboard focus, so the tab key passes over them.
        setFocusPolicy(Qt::NoFocus);
        setFixedHeight(64);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {240, 64}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_primary ? QColor(0xEC, 0xFD, 0xF3) : QColor(0xF6, 0xF8, 0xF7);
        QColor edge = m_primary ? QColor(0xBB, 0xF7, 0xD0) : theme::border;
        // A factor of 103 darkens the fill by about 3 percent while the pointer is over the tile.
        if (underMouse())
            fill = fill.darker(103);
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        const QFont titleFont = theme::font(theme::fontSizeBody, QFont::Bold);
        const QFont subFont = theme::font(theme::fontSizeSmall);
        // 16 px are kept free on each side, so a tile 240 px wide leaves 208 px for text; longer
        // text is fitted to that.
        const int room = width() - 32;
        p.setPen(m_primary ? theme::primary : theme::onSurface);
        p.setFont(titleFont);
        // The title takes y 12 to 34 and the subtitle 34 to 52, which leaves 12 px above and below
        // within the fixed 64.
        p.drawText(QRect(16, 12, room, 22), Qt::AlignLeft | Qt::AlignVCenter, theme::fitText(titleFont, text(), room));
        p.setPen(theme::textMuted);
        p.setFont(subFont);
        p.drawText(QRect(16, 34, room, 18), Qt::AlignLeft | Qt::AlignVCenter, theme::fitText(subFont, m_subtitle, room));
    }
    // The fill depends on underMouse(), so entering and leaving must each ask for a repaint.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    QString m_subtitle;
    bool m_primary;
};

class Dot : public QWidget {
public:
    // The widget is 10 px square and the circle 8, leaving a pixel around it for the smoothed
    // edge.
    Dot(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color) { setFixedSize(10, 10); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        p.drawEllipse(QRectF(1, 1, 8, 8));
    }

private:
    QColor m_color;
};

// The figures row: its boxes side by side in equal widths, or two by two when the window is too
// narrow for four of them to show whole.
class FigureGrid : public QWidget {
public:
    static constexpr int kGap = 12;

    explicit FigureGrid(QWidget* parent) : QWidget(parent)
    {
        // Tells the layout that the grid's height depends on its width; heightForWidth() gives the
        // answer.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }

    // Replaces all boxes and takes ownership of the new ones. The old ones are deleted at once, so
    // the list passed in must not contain any of them.
    void setItems(const QList<QWidget*>& items)
    {
        qDeleteAll(m_items);
        m_items = items;
        for (QWidget* w : m_items) {
            w->setParent(this);
            // A child added to a parent that is already visible stays hidden until it is shown.
            w->show();
        }
        // The layout is told of the new size needs, but a resize event comes only if the size
        // really changes, so the boxes are also placed at the present size.
        updateGeometry();
        place();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        const int cols = columns(width);
        // Rounds up: four boxes in two columns give (4 + 1) / 2 = 2 rows. An empty grid gives 0
        // rows and so height 0.
        const int rows = (int(m_items.size()) + cols - 1) / std::max(1, cols);
        // Gaps lie only between rows: two rows of 100 px need 2 * 100 + 12 = 212.
        return rows <= 0 ? 0 : rows * rowHeight(cellWidth(width, cols)) + (rows - 1) * kGap;
    }
    QSize sizeHint() const override
    {
        // Room for four boxes side by side: at the smallest cell of 160 px that is 4 * 160 + 3 *
        // 12 = 676.
        const int w = 4 * cellMinimum() + 3 * kGap;
        return {w, heightForWidth(w)};
    }
    // As tall as the rows need at the width the grid has (the narrowest width before it has one),
    // so a page whose content fits gets no scroll range.
    QSize minimumSizeHint() const override
    {
        const int w = m_columns > 0 ? width() : cellMinimum();
        return {cellMinimum(), heightForWidth(std::max(w, cellMinimum()))};
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The height changes with the number of rows, and a banner's with its wrapped text.
        const int cols = columns(width());
        const int h = heightForWidth(width());
        // The layout is asked again only when the columns or the height differ, so a resize that
        // changes neither starts no further layout pass. The boxes are still placed each time, as
        // their width may have changed.
        if (cols != m_columns || h != m_height) {
            m_columns = cols;
            m_height = h;
            updateGeometry();
        }
        place();
    }

private:
    int cellMinimum() const
    {
        // 160 px is the floor, raised to the widest minimum among several boxes. A lone box, such
        // as the error banner, is not asked, so its text cannot force the page wider.
        int m = 160;
        if (m_items.size() > 1)
            for (const QWidget* w : m_items)
                m = std::max(m, w->minimumSizeHint().width());
        return m;
    }
    int columns(int width) const
    {
        const int n = int(m_items.size());
        // Also covers an empty grid, so the result is at least 1 and place() can divide by it.
        if (n <= 1)
            return 1;
        const int m = cellMinimum();
        // With four boxes of at least 160 px, 676 px and more give four columns, 332 to 675 give
        // two and less gives one. Four boxes never stand as three and one.
        if (width >= n * m + (n - 1) * kGap)
            return n;
        return width >= 2 * m + kGap ? 2 : 1;
    }
    // Whole pixels only: 701 px in four columns gives (701 - 36) / 4 = 166, and the odd pixel
    // stays free at the right.
    static int cellWidth(int width, int cols) { return (width - (cols - 1) * kGap) / std::max(1, cols); }
    int rowHeight(int cell) const
    {
        // The tallest box sets the height for all rows. A box with wrapping text is asked for its
        // height at the cell's width, since its plain size hint does not know that width.
        int h = 0;
        for (const QWidget* w : m_items)
            h = std::max(h, w->hasHeightForWidth() ? w->heightForWidth(cell) : w->sizeHint().height());
        return h;
    }
    void place()
    {
        const int cols = columns(width());
        const int cell = cellWidth(width(), cols);
        const int rowH = rowHeight(cell);
        for (int i = 0; i < m_items.size(); ++i) {
            // Fills row by row: in two columns the fourth box (i = 3) gets row 1, column 1. With
            // cells of 160 by 100 px it stands at x = 172, y = 112.
            const int r = i / cols;
            const int c = i % cols;
            m_items[i]->setGeometry(c * (cell + kGap), r * (rowH + kGap), cell, rowH);
        }
    }

    QList<QWidget*> m_items;
    // 0 means not yet resized, since columns() gives at least 1. The first resize therefore always
    // counts as a change, and until then minimumSizeHint() reckons with the narrowest cell.
    int m_columns = 0;
    int m_height = -1;
};

// One white box of the loading figures row, with a small progress circle in its centre.
QWidget* loadingBox()
{
    // Made without a parent; setItems() gives it one when the box enters the grid.
    auto* box = new Card;
    box->setFixedHeight(132);
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* l = new QVBoxLayout(box);
    l->addWidget(new Spinner(Spinner::kSmallDiameter, box), 0, Qt::AlignCenter);
    return box;
}

QString count(std::int64_t n)
{
    return QString::number(n); // plain digits, no grouping
}

} // namespace

// Types are compared exactly. Creating and updating a product share one colour, and an unknown
// type gets grey, so new kinds of activity still show a dot.
QColor DashboardScreen::activityColor(const QString& activityType)
{
    if (activityType == QLatin1String("SALE_CREATED"))
        return QColor(0x16, 0xA3, 0x4A);
    if (activityType == QLatin1String("CREDIT_NOTE_CREATED"))
        return QColor(0x15, 0x80, 0x3D);
    if (activityType == QLatin1String("PURCHASE_CREATED"))
        return QColor(0x25, 0x63, 0xEB);
    if (activityType == QLatin1String("PRODUCT_CREATED") || activityType == QLatin1String("PRODUCT_UPDATED"))
        return QColor(0x93, 0x33, 0xEA);
    return QColor(0x6B, 0x76, 0x70);
}

DashboardScreen::DashboardScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboardScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_topBar = new AppTopBar(kTitle, this);
    layout->addWidget(m_topBar);

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("dashboardScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the viewport's width instead of scrolling sideways, and that width is what
    // makes the figures change between four, two and one columns.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("dashboardPage"));
    page->setProperty("orvRole", QStringLiteral("page"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 22, 24, 24);
    column->setSpacing(0);

    // Header.
    column->addWidget(plainLabel(kTitle, theme::font(26, QFont::Bold), theme::onSurface, page));
    column->addSpacing(4);
    column->addWidget(plainLabel(QStringLiteral("Overview of your ERP system"), theme::font(theme::fontSizeBody),
                                 theme::textMuted, page));
    column->addSpacing(22);

    m_figures = new FigureGrid(page);
    m_figures->setObjectName(QStringLiteral("dashboardFigures"));
    column->addWidget(m_figures);
    column->addSpacing(22);

    // Bottom: quick actions and recent activity, 4 : 5, as tall as each other.
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(16);
    auto* actions = new Card(page);
    auto* actionsColumn = new QVBoxLayout(actions);
    actionsColumn->setContentsMargins(20, 18, 20, 20);
    actionsColumn->setSpacing(10);
    actionsColumn->addWidget(plainLabel(QStringLiteral("Quick Actions"), theme::font(16, QFont::Bold), theme::onSurface, actions));
    actionsColumn->addSpacing(4);
    struct Tile {
        const char* title;
        const char* subtitle;
        bool primary;
        const char* location;
    };
    // "Manage Products" and "Stock Management" both open inventory on its last tab.
    for (const Tile& t : {Tile{"New Sale", "Start a new transaction", true, "/pos"},
                          Tile{"Manage Products", "Add or edit products", false, "/inventory"},
                          Tile{"Stock Management", "Adjust inventory levels", false, "/inventory"}}) {
        auto* tile = new QuickAction(QString::fromUtf8(t.title), QString::fromUtf8(t.subtitle), t.primary, actions);
        // The handler keeps its own copy of the path, because the tile list it comes from is gone
        // once the loop ends.
        const QString location = QString::fromUtf8(t.location);
        connect(tile, &QAbstractButton::clicked, this, [location] {
            // Looked up at the click, not when the tile is built; without a current navigation the
            // click does nothing.
            if (Navigation* navigation = Navigation::current())
                navigation->go(location);
        });
        m_tiles.append(tile);
        actionsColumn->addWidget(tile);
    }
    actionsColumn->addStretch(1);
    // The stretches 4 and 5 divide the width left after the gap: of 916 px, 16 are the gap and the
    // cards get 400 and 500, as long as their minimum widths allow it.
    bottom->addWidget(actions, 4);

    auto* recent = new Card(page);
    auto* recentColumn = new QVBoxLayout(recent);
    recentColumn->setContentsMargins(20, 18, 20, 20);
    recentColumn->setSpacing(10);
    recentColumn->addWidget(plainLabel(QStringLiteral("Recent Activity"), theme::font(16, QFont::Bold), theme::onSurface, recent));
    recentColumn->addSpacing(4);
    m_activity = new QWidget(recent);
    m_activity->setObjectName(QStringLiteral("dashboardActivity"));
    auto* activityColumn = new QVBoxLayout(m_activity);
    activityColumn->setContentsMargins(0, 0, 0, 0);
    activityColumn->setSpacing(0);
    recentColumn->addWidget(m_activity);
    recentColumn->addStretch(1);
    bottom->addWidget(recent, 5);
    column->addLayout(bottom);
    column->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);

    AppState& state = appState();
    // Subscribed only now because the callbacks use m_figures and m_activity, which must exist by
    // then. The two direct calls below show the holders' present state without waiting for a
    // change.
    m_dashboard = state.dashboardProvider.subscribe([this] { showFigures(); });
    m_activities = state.activitiesProvider.subscribe([this] { showActivity(); });
    showFigures();
    showActivity();
}

// takeAt() hands the item over to the caller, so the widget and its item are both deleted here.
// Widgets inside a nested layout would not be deleted; the activity column holds just widgets and
// a stretch.
void DashboardScreen::clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            delete w;
        delete item;
    }
}

void DashboardScreen::showFigures()
{
    const auto& value = appState().dashboardProvider.get();
    // The constructor creates m_figures as a FigureGrid, which is what makes this cast valid.
    auto* grid = static_cast<FigureGrid*>(m_figures);
    QList<QWidget*> items;
    // Tested before the error, so a holder that has both a value and an error still shows its
    // figures.
    if (const DashboardAnalytics* figures = value.valueOrNull()) {
        // The figures already shown stay while they are fetched again.
        m_figuresLook = Look::Value;
        const auto card = [&](const QString& title, const QString& shown, const QString& subtitle, Icon icon,
                              const QColor& ground, const QColor& tint) {
            items.append(new StatCard(title, shown, subtitle, icon, ground, tint));
        };
        // The count goes into a fixed wording: 3 sales give "3 transaction(s) today".
        card(QStringLiteral("Today's Sales"), format::money(figures->salesTodayTotal),
             count(figures->salesTodayCount) + QStringLiteral(" transaction(s) today"), Icon::AttachMoney, kPaleGreen, kGreen);
        card(QStringLiteral("This Month's Sales"), format::money(figures->salesThisMonthTotal),
             count(figures->salesThisMonthCount) + QStringLiteral(" transaction(s) this month"), Icon::ShoppingCart,
             kPaleBlue, kBlue);
        card(QStringLiteral("Total Products"), count(figures->totalProducts), QStringLiteral("Products in catalogue"),
             Icon::Inventory, kPaleGreen, kGreen);
        card(QStringLiteral("Total Categories"), count(figures->totalCategories), QStringLiteral("Product categories"),
             Icon::Label, kPalePurple, kPurple);
        grid->setItems(items);
        return;
    }
    if (value.hasError()) {
        m_figuresLook = Look::Failed;
        auto* banner = new QFrame;
        banner->setObjectName(QStringLiteral("dashboardError"));
        banner->setProperty("orvRole", QStringLiteral("dangerBox"));
        auto* bannerRow = new QHBoxLayout(banner);
        bannerRow->setContentsMargins(16, 14, 16, 14);
        bannerRow->setSpacing(10);
        // Aligned to the top so the icon stays beside the first line when the message wraps.
        bannerRow->addWidget(new IconLabel(Icon::ErrorOutline, 20, theme::danger, banner), 0, Qt::AlignTop);
        QLabel* text = wrappingLabel(QStringLiteral("Failed to load dashboard data: ") + value.errorMessage(),
                                     theme::font(theme::fontSizeBody, QFont::Medium), theme::danger, banner);
        text->setObjectName(QStringLiteral("dashboardErrorText"));
        bannerRow->addWidget(text, 1);
        // As the only item the banner gets a single column over the full width, and the grid's
        // height follows its wrapped text.
        grid->setItems({banner});
        return;
    }
    m_figuresLook = Look::Loading;
    // Four boxes, as many as there are cards, so the grid has the same number of cells before and
    // after loading.
    for (int i = 0; i < 4; ++i)
        items.append(loadingBox());
    grid->setItems(items);
}

void DashboardScreen::showActivity()
{
    const auto& value = appState().activitiesProvider.get();
    auto* column = static_cast<QVBoxLayout*>(m_activity->layout());
    // The section is rebuilt from nothing on each change, so no old row, message or spinner is
    // left beside the new content.
    clearLayout(column);
    const auto message = [&](const QString& text) {
        QLabel* l = plainLabel(text, theme::font(theme::fontSizeBody), theme::textMuted, m_activity);
        // activityMessage() finds the label by this name; the empty and the failed state both use
        // it.
        l->setObjectName(QStringLiteral("activityMessage"));
        l->setContentsMargins(0, 8, 0, 8);
        column->addWidget(l);
    };
    if (const std::vector<ApiActivity>* list = value.valueOrNull()) {
        // A fetched but empty list is a state of its own, apart from loading and failure.
        if (list->empty()) {
            m_activityLook = Look::Empty;
            message(QStringLiteral("No recent activity."));
            return;
        }
        m_activityLook = Look::Value;
        for (const ApiActivity& activity : *list) {
            auto* row = new QWidget(m_activity);
            row->setObjectName(QStringLiteral("activityRow"));
            // The dot offers no way to read its colour, so the row carries a copy for
            // activityRows().
            row->setProperty("dotColor", activityColor(activity.activityType));
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 9, 0, 9);
            h->setSpacing(12);
            h->addWidget(new Dot(activityColor(activity.activityType), row), 0, Qt::AlignVCenter);
            auto* description = new ElidedText(activity.description, theme::font(theme::fontSizeBody), theme::onSurface, row);
            description->setObjectName(QStringLiteral("activityDescription"));
            h->addWidget(description, 1);
            // An entry without a creation time shows the missing mark instead of an age. The age
            // is worked out as the row is built and stands still until the next rebuild.
            const QString when = activity.createdAtMissing ? format::kMissing : activity.timeAgo();
            QLabel* ago = plainLabel(when, theme::font(theme::fontSizeSmall), theme::textMuted, row);
            ago->setObjectName(QStringLiteral("activityTime"));
            h->addWidget(ago, 0, Qt::AlignVCenter);
            column->addWidget(row);
        }
        column->addStretch(1);
        return;
    }
    // Unlike the figures' banner, this text leaves out the error's own message.
    if (value.hasError()) {
        m_activityLook = Look::Failed;
        message(QStringLiteral("Could not load activity."));
        return;
    }
    m_activityLook = Look::Loading;
    auto* spinner = new Spinner(Spinner::kSmallDiameter, m_activity);
    column->addWidget(spinner, 0, Qt::AlignCenter);
}

QString DashboardScreen::figuresError() const
{
    // The label exists only while the error banner is in the grid; with figures or loading boxes
    // the result is empty.
    auto* text = m_figures->findChild<QLabel*>(QStringLiteral("dashboardErrorText"));
    return text ? text->text() : QString();
}

QList<StatCard*> DashboardScreen::statCards() const
{
    // setItems() makes the cards direct children of the grid. The list is empty while loading or
    // after a failure.
    return m_figures->findChildren<StatCard*>(Qt::FindDirectChildrenOnly);
}

QString DashboardScreen::activityMessage() const
{
    auto* l = m_activity->findChild<QLabel*>(QStringLiteral("activityMessage"), Qt::FindDirectChildrenOnly);
    return l ? l->text() : QString();
}

QList<DashboardScreen::ActivityRowView> DashboardScreen::activityRows() const
{
    QList<ActivityRowView> out;
    auto* column = m_activity->layout();
    // Walking the layout gives the rows in display order. The closing stretch has no widget, and a
    // message or spinner has another name, so these are skipped.
    for (int i = 0; i < column->count(); ++i) {
        QWidget* row = column->itemAt(i)->widget();
        if (!row || row->objectName() != QLatin1String("activityRow"))
            continue;
        ActivityRowView view;
        // The children are used without a null check because showActivity() puts both into every
        // row; a changed name there must be changed here too.
        view.description = static_cast<ElidedText*>(row->findChild<QWidget*>(QStringLiteral("activityDescription")))->text();
        view.timeAgo = row->findChild<QLabel*>(QStringLiteral("activityTime"))->text();
        view.dot = row->property("dotColor").value<QColor>();
        out.append(view);
    }
    return out;
}

QWidget* DashboardScreen::quickAction(const QString& title) const
{
    // The title must match exactly; the result is null when no tile has it.
    for (QWidget* tile : m_tiles)
        if (static_cast<QAbstractButton*>(tile)->text() == title)
            return tile;
    return nullptr;
}

} // namespace orv
