/*
 * Lists categories as painted rows, each with an edit and a delete icon that are drawn, not
 * widgets. CategoryRows holds the data and CategoryDelegate measures and paints it; the list
 * itself finds out which icon lies under a point. Painting, clicks, hover and tooltips all take
 * the icons' places from actionRect, so they cannot drift apart. Mouse and keyboard both end in
 * actionRequested with a row number, and the receiver does the work.
 */
#include "screens/inventory/category_list.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"
#include "widgets/text_button.h"

#include <QAbstractListModel>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace orv::inventory {

namespace {

constexpr int kPadLeft = 16;
constexpr int kPadRight = 12;
constexpr int kPadY = 12;
constexpr int kSpacing = 12;
constexpr int kSquare = 36;
constexpr int kRule = 1;
const QColor kIconGround{0xDC, 0xFC, 0xE7};

QFont nameFont() { return theme::font(theme::fontSizeBody, QFont::DemiBold); }
QFont descriptionFont() { return theme::font(theme::fontSizeCaption); }

QString descriptionOf(const ApiCategory& category) { return category.description.value_or(QString()); }

// The name and description column of a row item rect; the rule above a row is not part of it.
QRect textColumn(const QRect& item)
{
    const int left = item.left() + kPadLeft + kSquare + kSpacing;
    const int right = item.right() - kPadRight - 2 * RowIconButton::kSize - 2 * kSpacing;
    return QRect(QPoint(left, item.top() + kPadY), QPoint(std::max(left, right), item.bottom() - kPadY));
}

// The very tall rectangle lets the text wrap to as many lines as it needs. Font and wrap flag must
// match those in paint(), or the reserved height no longer fits the drawn text.
int descriptionHeight(const QString& text, int width)
{
    if (text.isEmpty())
        return 0;
    return QFontMetrics(descriptionFont()).boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap, text).height();
}

} // namespace

class CategoryRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<ApiCategory> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    // Unchecked access; i must be below rowCount().
    const ApiCategory& row(int i) const { return m_rows[std::size_t(i)]; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const ApiCategory& c = row(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return c.name;
        case Qt::AccessibleTextRole:
            // Reads as "Tea, Loose and bagged", or as the bare name when there is no description.
            return descriptionOf(c).isEmpty() ? c.name : c.name + QStringLiteral(", ") + descriptionOf(c);
        case CategoryList::IdRole:
            return c.id;
        case CategoryList::DescriptionRole:
            return descriptionOf(c);
        default:
            return {};
        }
    }

private:
    std::vector<ApiCategory> m_rows;
};

namespace {

class CategoryDelegate : public RowDelegate {
public:
    CategoryDelegate(const CategoryList* list, const CategoryRows* model)
        : RowDelegate(0, const_cast<CategoryList*>(list)), m_list(list), m_model(model)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ApiCategory& c = m_model->row(index.row());
        p->save();
        QRect r = option.rect;
        // The rule is the top pixel of each row but the first; cutting it off here keeps the
        // centring below equal to that in actionRect.
        if (index.row() > 0) {
            p->fillRect(QRect(r.left(), r.top(), r.width(), kRule), theme::border);
            r.setTop(r.top() + kRule);
        }
        if (isFocusRow(option))
            p->fillRect(r, theme::hoverFill);
        // The + 1 makes up for QRect::center() rounding down: in a 60 px row from y = 0 the centre
        // is 29, so the square starts at 12 and leaves 12 px above and below.
        const QRect square(r.left() + kPadLeft, r.center().y() - kSquare / 2 + 1, kSquare, kSquare);
        p->fillRect(square, kIconGround);
        icons::paint(*p, square, Icon::Label, theme::primary, 18);

        const QRect text = textColumn(r);
        const QString description = descriptionOf(c);
        const int nameHeight = QFontMetrics(nameFont()).height();
        // Name and description are centred together as one block, with 2 px between them; without
        // a description the name is centred alone.
        const int block = nameHeight + (description.isEmpty() ? 0 : 2 + descriptionHeight(description, text.width()));
        const int top = r.center().y() - block / 2 + 1;
        p->setFont(nameFont());
        p->setPen(theme::onSurface);
        const QRect name(text.left(), top, text.width(), nameHeight);
        p->drawText(name, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(nameFont(), c.name, name.width()));
        if (!description.isEmpty()) {
            p->setFont(descriptionFont());
            p->setPen(theme::textMuted);
            p->drawText(QRect(text.left(), name.bottom() + 1 + 2, text.width(), block - nameHeight - 2),
                        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, description);
        }
        // The pointer's place is compared with each icon on every paint, so the highlight depends
        // on mouseMoveEvent asking for a repaint.
        const std::optional<QPoint> pointer = m_list->pointer();
        for (CategoryList::Action action : {CategoryList::Edit, CategoryList::Delete}) {
            const QRect icon = m_list->actionRect(index.row(), action);
            RowIconButton::paintLook(*p, icon, action == CategoryList::Edit ? Icon::Edit : Icon::Delete,
                                     action == CategoryList::Edit ? theme::textMuted : theme::danger,
                                     pointer && icon.contains(*pointer) ? 1.0 : 0.0);
        }
        p->restore();
    }

    // Just the name can be cut, as the description wraps. Points beside the text column give
    // nothing, which leaves the icons to their own tooltips.
    QString cutText(const QRect& rowRect, const QModelIndex& index, const QPoint& at) const override
    {
        const ApiCategory& c = m_model->row(index.row());
        const QRect text = textColumn(rowRect);
        if (at.x() < text.left() || at.x() > text.right())
            return {};
        return theme::textWidth(nameFont(), c.name) > text.width() ? c.name : QString();
    }

protected:
    // Wraps the description at the viewport's present width; the dummy rectangle's height of 100
    // has no effect on that. With an 18 px name and a 30 px description the texts take 50 px, so
    // the row is 24 + 50 = 74 px, or 75 with a rule. Short texts fall back to the 36 px square,
    // giving 60 or 61.
    int rowHeight(const QModelIndex& index) const override
    {
        const ApiCategory& c = m_model->row(index.row());
        const int width = textColumn(QRect(0, 0, m_list->viewport()->width(), 100)).width();
        const QString description = descriptionOf(c);
        const int texts = QFontMetrics(nameFont()).height() + (description.isEmpty() ? 0 : 2 + descriptionHeight(description, width));
        return (index.row() > 0 ? kRule : 0) + 2 * kPadY + std::max(kSquare, texts);
    }

private:
    const CategoryList* m_list;
    const CategoryRows* m_model;
};

} // namespace

CategoryList::CategoryList(QWidget* parent) : RowListView(parent), m_model(new CategoryRows(this))
{
    setObjectName(QStringLiteral("categoryList"));
    setAccessibleName(QStringLiteral("Categories"));
    setItemDelegate(new CategoryDelegate(this, m_model));
    setModel(m_model);
    setFitToRows(true);
    unsetCursor(); // a row is not a button; its icons are
}

void CategoryList::setCategories(std::vector<ApiCategory> categories)
{
    m_model->setRows(std::move(categories));
    // Row heights depend on the descriptions, so the geometry is brought up to date right after
    // the reset.
    updateGeometries();
}

// Delete stands at the right padding and Edit one icon and one gap to its left. The result is in
// viewport coordinates and moves with scrolling, because it starts from visualRect.
QRect CategoryList::actionRect(int row, Action action) const
{
    QRect r = visualRect(m_model->index(row));
    if (row > 0)
        r.setTop(r.top() + kRule);
    const int right = r.right() - kPadRight - (action == Edit ? RowIconButton::kSize + kSpacing : 0);
    return QRect(right - RowIconButton::kSize + 1, r.center().y() - RowIconButton::kSize / 2 + 1, RowIconButton::kSize,
                 RowIconButton::kSize);
}

// A miss is a row of -1; the action beside it is a mere filler, so callers must test the row
// first.
std::pair<int, CategoryList::Action> CategoryList::actionAt(const QPoint& point) const
{
    const QModelIndex index = indexAt(point);
    if (index.isValid())
        for (Action action : {Edit, Delete})
            if (actionRect(index.row(), action).contains(point))
                return {index.row(), action};
    return {-1, Edit};
}

void CategoryList::mouseMoveEvent(QMouseEvent* event)
{
    RowListView::mouseMoveEvent(event);
    const auto hovered = actionAt(event->position().toPoint());
    // Misses all compare equal, so moving over plain row area costs no repaint; cursor and icons
    // change just when the pointer enters or leaves an icon.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        viewport()->setCursor(hovered.first >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void CategoryList::mouseReleaseEvent(QMouseEvent* event)
{
    // Looked up before the base class handles the release, so the hit belongs to the rows as they
    // were under the pointer. The signal goes out last, as its receiver may open a dialog or
    // change the rows.
    const auto [row, action] = actionAt(event->position().toPoint());
    RowListView::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && row >= 0)
        emit actionRequested(row, action);
}

// Return and Enter edit the current row and Delete deletes it, the keyboard's way to the two
// icons. These cases must come before the base class, which has its own use for such keys; without
// a current row, Return and Enter fall through to the ignored ones.
void CategoryList::keyPressEvent(QKeyEvent* event)
{
    const int row = currentIndex().isValid() ? currentIndex().row() : -1;
    if (row >= 0 && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit actionRequested(row, Edit);
        return;
    }
    if (row >= 0 && event->key() == Qt::Key_Delete) {
        event->accept();
        emit actionRequested(row, Delete);
        return;
    }
    // Not the list's own activation: a row is not a button.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    RowListView::keyPressEvent(event);
}

// Answers tooltip requests over an icon; requests elsewhere go on to the base class. Passing the
// icon's rectangle makes Qt hide the tip once the pointer leaves that icon.
bool CategoryList::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto [row, action] = actionAt(help->pos());
        if (row >= 0) {
            // The icon's name, as a row icon button shows it.
            QToolTip::showText(help->globalPos(), action == Edit ? QStringLiteral("Edit") : QStringLiteral("Delete"),
                               viewport(), actionRect(row, action));
            return true;
        }
    }
    return RowListView::viewportEvent(event);
}

} // namespace orv::inventory
