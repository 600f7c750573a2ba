/*
 * Shows the accounts as list rows, painting the collapsed cards through a delegate and laying a
 * real AccountCard over an expanded row. Rows enter only through setRows(), which resets the
 * model, creates the card and then updates the geometry. The list never changes the expanded state
 * itself: a painted row and a card's header both end in toggleRequested with the account's id, and
 * the change shows once new rows are set. The delegate reads whole rows straight from the model,
 * while data() serves the name, the accessible text and the two custom roles.
 */
#include "screens/accounts/account_list.h"

#include "screens/accounts/account_card.h"
#include "screens/accounts/chart_rules.h"

#include <QAbstractListModel>
#include <QPainter>

namespace orv::accounts {

class AccountRows : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setRows(std::vector<AccountRow> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    const std::vector<AccountRow>& rows() const { return m_rows; }
    // Unchecked: the caller must pass an index inside the list. The reference is good only until
    // the next setRows().
    const AccountRow& row(int i) const { return m_rows[std::size_t(i)]; }

    // A flat list: a valid parent is a row, and rows have no children.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const AccountRow& r = row(index.row());
        switch (role) {
        case Qt::DisplayRole:
            return r.account.name;
        case Qt::AccessibleTextRole:
            return cardAccessibleText(r.account, r.expanded);
        case AccountList::IdRole:
            return r.account.id;
        case AccountList::ExpandedRole:
            return r.expanded;
        default:
            return {};
        }
    }

private:
    std::vector<AccountRow> m_rows;
};

namespace {

class AccountCardDelegate : public RowDelegate {
public:
    // The base takes the list as a mutable parent, hence the cast; this class itself only reads
    // from it.
    AccountCardDelegate(const AccountList* list, const AccountRows* model)
        : RowDelegate(AccountList::kGap, const_cast<AccountList*>(list)), m_list(list), m_model(model)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AccountRow& row = m_model->row(index.row());
        if (row.expanded)
            return; // the card itself stands there
        const QRect box = rowRect(option.rect);
        // The focused row gets the same tint as a hovered one, so keyboard users can see where
        // they are.
        const bool hover = (option.state & QStyle::State_MouseOver) || isFocusRow(option);
        AccountCard::paintFrame(*p, box, false, hover);
        AccountCard::paintHeader(*p, header(box), row.account, false);
    }

    // The expanded card over its row, the gap under it left clear.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        editor->setGeometry(rowRect(option.rect));
    }

    QString cutText(const QRect& rowRect, const QModelIndex& index, const QPoint&) const override
    {
        const AccountRow& row = m_model->row(index.row());
        return row.expanded ? QString() : AccountCard::cutName(header(rowRect), row.account);
    }

protected:
    // An expanded row is as tall as its card, measured at the viewport's width when the card's
    // height depends on it. Until setRows() has put the card in place there is nothing to measure,
    // and the row counts as collapsed. A collapsed row adds the edge above and below, so a header
    // of 40 pixels gives 42.
    int rowHeight(const QModelIndex& index) const override
    {
        if (m_model->row(index.row()).expanded)
            if (QWidget* card = m_list->indexWidget(index)) {
                const int width = m_list->viewport()->width();
                return card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
            }
        return AccountCard::headerHeight() + 2;
    }

private:
    // Takes the 1-pixel edge off each side: a box of 300 by 42 leaves a header of 298 by 40.
    static QRect header(const QRect& box) { return box.adjusted(1, 1, -1, -1); }

    const AccountList* m_list;
    const AccountRows* m_model;
};

} // namespace

AccountList::AccountList(Action onEdit, Action onDelete, QWidget* parent)
    : RowListView(parent), m_model(new AccountRows(this)), m_onEdit(std::move(onEdit)), m_onDelete(std::move(onDelete))
{
    setObjectName(QStringLiteral("accountList"));
    setAccessibleName(QStringLiteral("Accounts"));
    setItemDelegate(new AccountCardDelegate(this, m_model));
    setModel(m_model);
    setFitToRows(true);
    connect(this, &RowListView::rowActivated, this, [this](int row) {
        // row() does no checking of its own, so an index outside the model is dropped here.
        if (row >= 0 && row < m_model->rowCount())
            emit toggleRequested(m_model->row(row).account.id);
    });
}

void AccountList::setRows(std::vector<AccountRow> rows)
{
    // The old expanded card goes with the reset; the new one stands over its row.
    m_model->setRows(std::move(rows));
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const AccountRow& row = m_model->row(i);
        if (!row.expanded)
            continue;
        // The id and the account are copied into the callbacks. A toggle can lead straight to
        // another setRows(), which replaces the vector that row refers to while the callback may
        // still be running.
        const QString id = row.account.id;
        auto* card = new AccountCard(
            row.account, row.parentName, true, [this, id] { emit toggleRequested(id); },
            [this, account = row.account] {
                if (m_onEdit)
                    m_onEdit(account);
            },
            [this, account = row.account] {
                if (m_onDelete)
                    m_onDelete(account);
            });
        // The view takes ownership of the card.
        setIndexWidget(m_model->index(i), card);
    }
    // Comes after the loop, because rowHeight() can only measure a card that already stands over
    // its row.
    updateGeometries();
}

const std::vector<AccountRow>& AccountList::rows() const { return m_model->rows(); }

// Finds the card through the first expanded row, so no pointer is kept that a reset could leave
// dangling.
AccountCard* AccountList::expandedCard() const
{
    for (int i = 0; i < m_model->rowCount(); ++i)
        if (m_model->row(i).expanded)
            return qobject_cast<AccountCard*>(indexWidget(m_model->index(i)));
    return nullptr;
}

} // namespace orv::accounts
