/*
 * Builds a delivery note from typed lines or from a linked invoice, and posts it. Typing in the
 * search field, or pressing it while the result box is closed, leads to search(), whose reply
 * fills m_results; picking an entry runs selectInvoice(), load() and link(), which copies the
 * invoice into the form. The members m_linked, m_customerId, m_results and m_resultsOpen hold the
 * state, and showResults() and showLink() must run after a change to bring the widgets into line.
 * Line contents live in the row widgets themselves, which refreshTotals() and form() read afresh.
 * Replies that arrive late are dropped by comparing a search generation or a pick session.
 */
#include "screens/sales/delivery_note_form.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/sales/document_create.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/product_cell.h"
#include "screens/sales/make_sale_rules.h"
#include "services/api_client.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/debounced_search_field.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/labels.h"
#include "widgets/line_rows.h"
#include "widgets/row_list_view.h"
#include "widgets/spinner.h"
#include "widgets/text_button.h"
#include "widgets/totals_block.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = plainLabel(text, theme::font(theme::fontSizeSmall, QFont::Medium), theme::textMuted, parent);
    l->setObjectName(QStringLiteral("fieldLabel"));
    return l;
}

// Painting, the cut-text test and the row height all use these paddings, so they have to change
// together.
constexpr int kEntryPadX = 12;
constexpr int kEntryPadY = 8;

QFont entryTitleFont() { return theme::font(theme::fontSizeBody, QFont::DemiBold); }
QFont entryLineFont() { return theme::font(theme::fontSizeSmall); }

// The texts of one entry of the invoice result box.
struct InvoiceEntry {
    QString id;
    QString title;
    QString line;
    QString total;
};

// Sale number 12 for a customer shown as "Acme" gives the title "Invoice #12" and a second line of
// "Acme · " followed by the date.
InvoiceEntry entryOf(const ApiSale& sale)
{
    return {sale.id, QStringLiteral("Invoice #") + QString::number(sale.saleNumber),
            customerName(sale.customer) + QStringLiteral(" · ") + format::date(sentCreatedAt(sale)), format::money(sale.total)};
}

class InvoiceEntries : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    // The whole list is swapped inside a model reset, so the view drops its old indexes before it
    // asks for rows of the new vector.
    void setEntries(std::vector<InvoiceEntry> entries)
    {
        beginResetModel();
        m_entries = std::move(entries);
        endResetModel();
    }
    // There is no range check here: the row must come from a valid index of this model.
    const InvoiceEntry& entry(int row) const { return m_entries[std::size_t(row)]; }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_entries.size()); }

    // The delegate paints straight from entry(), so these roles serve other readers: the title as
    // plain text, all three texts joined for assistive tools, and the sale's id under UserRole.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const InvoiceEntry& e = entry(index.row());
        if (role == Qt::DisplayRole)
            return e.title;
        if (role == Qt::AccessibleTextRole)
            return QStringList{e.title, e.line, e.total}.join(QStringLiteral(", "));
        if (role == Qt::UserRole)
            return e.id;
        return {};
    }

private:
    std::vector<InvoiceEntry> m_entries;
};

// One entry of the invoice result box: number, customer and date, total at the right; a thin
// rule above every entry but the first.
class InvoiceEntryDelegate : public RowDelegate {
public:
    // The model pointer is borrowed. The form makes both the model and this delegate children of
    // the same list view, so they share its lifetime.
    InvoiceEntryDelegate(const InvoiceEntries* model, QObject* parent) : RowDelegate(0, parent), m_model(model) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const InvoiceEntry& e = m_model->entry(index.row());
        p->save();
        QRect r = option.rect;
        // The rule takes the top pixel of the row, and the rest is laid out below it. rowHeight()
        // grants these rows that extra pixel, so the text area is equally tall in every entry.
        if (index.row() > 0) {
            p->fillRect(QRect(r.left(), r.top(), r.width(), 1), theme::border);
            r.setTop(r.top() + 1);
        }
        if (isFocusRow(option))
            p->fillRect(r, theme::hoverFill);
        const QRect inner = r.adjusted(kEntryPadX, kEntryPadY, -kEntryPadX, -kEntryPadY);
        // The total is measured first and never shortened; the title and second line share the
        // width that remains and are fitted to it.
        const int totalWidth = theme::textWidth(entryTitleFont(), e.total);
        p->setFont(entryTitleFont());
        p->setPen(theme::onSurface);
        // QRect::right() is the last pixel inside the rectangle, hence the + 1: with inner.right()
        // at 211 and a total 50 wide, the text starts at 162 and covers 162 to 211.
        p->drawText(QRect(inner.right() - totalWidth + 1, inner.top(), totalWidth, inner.height()),
                    Qt::AlignVCenter | Qt::AlignRight, e.total);
        const auto [title, line] = textRects(inner, totalWidth);
        p->drawText(title, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(entryTitleFont(), e.title, title.width()));
        p->setFont(entryLineFont());
        p->setPen(theme::textMuted);
        p->drawText(line, Qt::AlignVCenter | Qt::AlignLeft, theme::fitText(entryLineFont(), e.line, line.width()));
        p->restore();
    }

    // Repeats the geometry of paint() to find which texts were shortened there, and returns those
    // in full, one per line. The result is empty when both fit. A change to the layout in paint()
    // has to be made here too.
    QString cutText(const QRect& rowRect, const QModelIndex& index, const QPoint&) const override
    {
        const InvoiceEntry& e = m_model->entry(index.row());
        QRect r = rowRect;
        if (index.row() > 0)
            r.setTop(r.top() + 1);
        const QRect inner = r.adjusted(kEntryPadX, kEntryPadY, -kEntryPadX, -kEntryPadY);
        const auto [title, line] = textRects(inner, theme::textWidth(entryTitleFont(), e.total));
        QStringList cut;
        if (theme::textWidth(entryTitleFont(), e.title) > title.width())
            cut << e.title;
        if (theme::textWidth(entryLineFont(), e.line) > line.width())
            cut << e.line;
        return cut.join(QLatin1Char('\n'));
    }

    // Two paddings, both text heights and a gap of 2: with fonts 18 and 14 high that is 16 + 18 +
    // 2 + 14 = 50. The separator is not included, because the first entry has none.
    static int entryHeight() { return 2 * kEntryPadY + QFontMetrics(entryTitleFont()).height() + 2 + QFontMetrics(entryLineFont()).height(); }

protected:
    int rowHeight(const QModelIndex& index) const override { return entryHeight() + (index.row() > 0 ? 1 : 0); }

private:
    // Places the title above the second line, both to the left of the total with a gap of 6. The
    // width stops at 0 when the total takes up all the room.
    static std::pair<QRect, QRect> textRects(const QRect& inner, int totalWidth)
    {
        const int width = std::max(0, inner.width() - totalWidth - 6);
        const int titleHeight = QFontMetrics(entryTitleFont()).height();
        const int lineHeight = QFontMetrics(entryLineFont()).height();
        // Centres the two lines as one block. For an inner area from 0 to 39 and heights 18 and
        // 14, the centre is 19 and half the block is 17, so top is 19 - 17 + 1 = 3, leaving 3
        // pixels free above and below.
        const int top = inner.center().y() - (titleHeight + 2 + lineHeight) / 2 + 1;
        return {QRect(inner.left(), top, width, titleHeight), QRect(inner.left(), top + titleHeight + 2, width, lineHeight)};
    }

    const InvoiceEntries* m_model;
};

// Order, stretch factors and minimum widths repeat those in the DnLineRow constructor (4 and 120
// for the product, 2 and 70 for the description), so that the headings stand over their fields.
// Change both places together.
std::vector<LineHeading> lineHeadings()
{
    return {{QStringLiteral("Product / Name"), 4, 0, 120},
            {QStringLiteral("Item Code"), 0, DnLineRow::kItemCodeWidth},
            {QStringLiteral("Description"), 2, 0, 70},
            {QStringLiteral("Qty"), 0, DnLineRow::kQtyWidth},
            {QStringLiteral("Unit"), 0, DnLineRow::kUnitWidth},
            {QStringLiteral("Unit Price"), 0, DnLineRow::kPriceWidth},
            {QStringLiteral("Discount"), 0, DnLineRow::kDiscountWidth},
            {QStringLiteral("Tax"), 0, DnLineRow::kTaxWidth},
            {QStringLiteral("Total"), 0, DnLineRow::kTotalWidth, 0, Qt::AlignRight}};
}

FormShellNames shellNames()
{
    return {QStringLiteral("deliveryNoteForm"), QStringLiteral("deliveryNoteError"),
            QStringLiteral("deliveryNoteLinesArea"), QStringLiteral("deliveryNoteNotes"),
            QStringLiteral("deliveryNoteFormTotals"), QStringLiteral("createDeliveryNote")};
}

} // namespace

// The range hangs on today, not on the day held: if today is 1 January 2025, it runs from 2
// January 2024 to 1 January 2027. A held date changes only where the picker opens.
DateField::Bounds deliveryDateBounds(const std::optional<QDate>& current)
{
    const QDate today = clock::nowLocal().toQDateTime().date();
    return {today.addDays(-365), today.addDays(730), current.value_or(today)};
}

// Creates all the fields before apply() fills them, because refresh() reads the whole row through
// line() and writes to m_total. The edited() signals raised during this first fill reach nobody,
// as the form connects to the row only afterwards.
DnLineRow::DnLineRow(const DnLine& line, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("deliveryNoteLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const auto compact = [](QLineEdit* field, const QString& name) {
        field->setAccessibleName(name);
        AppTheme::setFieldLook(field, FieldLook::Compact);
        return field;
    };
    m_product = new ProductCell(QStringLiteral("Name or search catalog…"), QStringLiteral("deliveryLineChosen"),
                                QStringLiteral("deliveryLineSwap"), 120, this);
    m_name = m_product->nameField();
    row->addWidget(m_product, 4);
    m_itemCode = compact(new QLineEdit(this), QStringLiteral("Item Code"));
    m_itemCode->setObjectName(QStringLiteral("deliveryLineItemCode"));
    m_itemCode->setPlaceholderText(QStringLiteral("SKU"));
    m_itemCode->setFixedWidth(kItemCodeWidth);
    row->addWidget(m_itemCode);
    m_description = compact(new QLineEdit(this), QStringLiteral("Description"));
    m_description->setObjectName(QStringLiteral("deliveryLineDescription"));
    m_description->setPlaceholderText(QStringLiteral("Optional"));
    m_description->setMinimumWidth(70);
    row->addWidget(m_description, 2);
    // Makes one numeric field, adds it at the current end of the row and recalculates the line on
    // each text change. The calls therefore have to stay in column order.
    const auto number = [&](int width, const QString& name) {
        auto* field = new DecimalLineEdit(QString(), this);
        compact(field, name);
        field->setFixedWidth(width);
        row->addWidget(field);
        connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
        return field;
    };
    m_qty = number(kQtyWidth, QStringLiteral("Qty"));
    m_qty->setObjectName(QStringLiteral("deliveryLineQty"));
    m_unit = compact(new QLineEdit(this), QStringLiteral("Unit"));
    m_unit->setObjectName(QStringLiteral("deliveryLineUnit"));
    m_unit->setFixedWidth(kUnitWidth);
    row->addWidget(m_unit);
    m_price = number(kPriceWidth, QStringLiteral("Unit Price"));
    m_discount = number(kDiscountWidth, QStringLiteral("Discount"));
    m_tax = number(kTaxWidth, QStringLiteral("Tax"));
    m_price->setObjectName(QStringLiteral("deliveryLinePrice"));
    m_discount->setObjectName(QStringLiteral("deliveryLineDiscount"));
    m_tax->setObjectName(QStringLiteral("deliveryLineTax"));
    m_total = plainLabel(QString(), theme::font(theme::fontSizeBody, QFont::Bold), theme::primary, this);
    m_total->setObjectName(QStringLiteral("deliveryLineTotal"));
    m_total->setFixedWidth(kTotalWidth);
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_total);
    connect(m_product, &ProductCell::picked, this, &DnLineRow::choose);
    connect(m_product, &ProductCell::swapRequested, this, &DnLineRow::swap);
    // A changed name also passes through refresh(), so whoever listens to edited() hears of it
    // just as of a changed amount.
    connect(m_name, &QLineEdit::textChanged, this, [this] { refresh(); });
    apply(line);
}

// Setting a field to a different text can trigger refresh() while the row is only half filled, so
// passing totals may mix old and new values. The last call settles the total on the complete line,
// and also covers the case where no text changed. The product id goes first so that line() already
// reports the new one during those refreshes.
void DnLineRow::apply(const DnLine& l)
{
    m_productId = l.productId;
    m_product->showProduct(m_productId.has_value(), l.name);
    m_itemCode->setText(l.itemCodeText);
    m_description->setText(l.description);
    m_qty->setText(l.qtyText);
    m_unit->setText(l.unit);
    m_price->setText(l.priceText);
    m_discount->setText(l.discountText);
    m_tax->setText(l.taxText);
    refresh();
}

// Amounts are returned as the texts typed, not as numbers, so apply() can put a line back without
// reformatting it. The product id has no field of its own and comes from the member.
DnLine DnLineRow::line() const
{
    DnLine l;
    l.productId = m_productId;
    l.name = m_name->text();
    l.itemCodeText = m_itemCode->text();
    l.description = m_description->text();
    l.qtyText = m_qty->text();
    l.unit = m_unit->text();
    l.priceText = m_price->text();
    l.discountText = m_discount->text();
    l.taxText = m_tax->text();
    return l;
}

void DnLineRow::setCatalog(const std::vector<ApiProduct>* products) { m_product->setCatalog(products); }

// Starts from what the row holds now, so anything setProduct() leaves alone, including typed text,
// survives the pick.
void DnLineRow::choose(const ApiProduct& product)
{
    DnLine l = line();
    l.setProduct(product);
    apply(l);
}

// Rewrites the row from the swapped line, then puts the cursor in the name field so that typing
// can continue there.
void DnLineRow::swap()
{
    DnLine l = line();
    l.swap();
    apply(l);
    m_name->setFocus();
}

// Updates the row's own total before emitting, so a listener to edited() finds the row up to date.
void DnLineRow::refresh()
{
    m_total->setText(format::money(line().lineTotal()));
    emit edited();
}

// Widgets come first, then the connections and one blank line, and last the show calls, which
// touch widgets from every section above. The layout keeps both faces of the form, linked and
// unlinked, and showLink() switches between them.
DeliveryNoteForm::DeliveryNoteForm(Created onCreated, QWidget* parent)
    : DocumentFormShell(QStringLiteral("New Delivery Note"), shellNames(), lineHeadings(),
                        QStringLiteral("Create Delivery Note"), Icon::LocalShipping, parent),
      m_onCreated(std::move(onCreated))
{
    // Invoice and customer, side by side.
    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    auto* invoiceColumn = new QVBoxLayout;
    invoiceColumn->setSpacing(4);
    invoiceColumn->addWidget(caption(QStringLiteral("Link Invoice (optional)"), this));
    // The search field and its results share this container, so showLink() can hide both at once.
    m_unlinkedBox = new QWidget(this);
    auto* unlinked = new QVBoxLayout(m_unlinkedBox);
    unlinked->setContentsMargins(0, 0, 0, 0);
    unlinked->setSpacing(4);
    m_search = new DebouncedSearchField(kSearchDelayMs, QStringLiteral("Search by invoice # or customer…"), m_unlinkedBox);
    m_search->setObjectName(QStringLiteral("invoiceSearch"));
    AppTheme::setFieldLook(m_search, FieldLook::Form);
    // Lets eventFilter() see a press on the field, which has to open the result box even when no
    // text changes.
    m_search->installEventFilter(this);
    // A layout on the line edit itself keeps the spinner at its right end, inside the frame.
    auto* searchLine = new QHBoxLayout(m_search);
    searchLine->setContentsMargins(0, 0, 10, 0);
    searchLine->addStretch(1);
    m_searchSpinner = new Spinner(16, m_search);
    m_searchSpinner->hide();
    searchLine->addWidget(m_searchSpinner, 0, Qt::AlignVCenter);
    // The box opens on the first keystroke, ahead of the delayed search, and goes on showing the
    // previous results until a reply replaces them.
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        m_resultsOpen = true;
        showResults();
    });
    connect(m_search, &DebouncedSearchField::searchRequested, this,
            [this](const QString& text) { search(text, ++m_searchGeneration); });
    unlinked->addWidget(m_search);
    m_resultBox = new QFrame(m_unlinkedBox);
    m_resultBox->setObjectName(QStringLiteral("invoiceResults"));
    m_resultBox->setProperty("orvRole", QStringLiteral("paleBox"));
    auto* resultColumn = new QVBoxLayout(m_resultBox);
    resultColumn->setContentsMargins(1, 1, 1, 1);
    m_resultList = new RowListView(m_resultBox);
    m_resultList->setObjectName(QStringLiteral("invoiceResultList"));
    m_resultList->setAccessibleName(QStringLiteral("Invoices found"));
    // The first entry has no separator and is one pixel shorter than the others, so the view must
    // not assume one height for all.
    m_resultList->setUniformItemSizes(false);
    auto* entries = new InvoiceEntries(m_resultList);
    // The member has the Qt base type because InvoiceEntries is known only in this file;
    // showResults() casts it back.
    m_resultEntries = entries;
    m_resultList->setItemDelegate(new InvoiceEntryDelegate(entries, m_resultList));
    m_resultList->setModel(entries);
    connect(m_resultList, &RowListView::rowActivated, this, [this](int row) {
        // Model rows are built from m_results in the same order, so the row number serves as the
        // index. The check turns away a row that no longer has a result behind it.
        if (row >= 0 && row < int(m_results.size()))
            selectInvoice(m_results[std::size_t(row)].id);
    });
    resultColumn->addWidget(m_resultList);
    m_noResults = plainLabel(QStringLiteral("No invoices found."), theme::font(theme::fontSizeCaption), theme::textMuted,
                             m_resultBox);
    m_noResults->setObjectName(QStringLiteral("noInvoicesFound"));
    m_noResults->setAlignment(Qt::AlignCenter);
    m_noResults->setContentsMargins(12, 16, 12, 16);
    m_noResults->hide();
    resultColumn->addWidget(m_noResults);
    m_resultBox->hide();
    unlinked->addWidget(m_resultBox);
    invoiceColumn->addWidget(m_unlinkedBox);

    auto* unlinkButton = new TextButton(QStringLiteral("Unlink"), Icon::LinkOff, theme::primary, [this] { unlink(); });
    unlinkButton->setObjectName(QStringLiteral("unlinkInvoice"));
    const InvoiceBox linkedBox = invoiceBox(QStringLiteral("linkedInvoice"), theme::primary, unlinkButton, this);
    QFrame* linked = linkedBox.box;
    m_linkedTitle = linkedBox.title;
    m_linkedLine = linkedBox.line;
    m_linkedBox = linked;
    linked->hide();
    invoiceColumn->addWidget(linked);
    invoiceColumn->addStretch(1);
    top->addLayout(invoiceColumn, 1);

    auto* customerColumn = new QVBoxLayout;
    customerColumn->setSpacing(4);
    customerColumn->addWidget(caption(QStringLiteral("Customer *"), this));
    m_customer = new IdComboBox(QStringLiteral("Select customer"), this);
    m_customer->setObjectName(QStringLiteral("deliveryNoteCustomer"));
    AppTheme::setFieldLook(m_customer, FieldLook::Form);
    // m_customerId is what form() submits; the combo box only reports choices to it. Linking an
    // invoice sets the same member without going through the box.
    connect(m_customer, &IdComboBox::idChosen, this, [this](const QString& id) { m_customerId = id; });
    customerColumn->addWidget(m_customer);
    auto* locked = new QFrame(this);
    locked->setObjectName(QStringLiteral("lockedCustomer"));
    locked->setProperty("orvRole", QStringLiteral("paleBox"));
    auto* lockedRow = new QHBoxLayout(locked);
    lockedRow->setContentsMargins(12, 10, 12, 10);
    lockedRow->addWidget(new IconLabel(Icon::Lock, 16, theme::textMuted, locked));
    m_lockedName = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::onSurface, locked);
    m_lockedName->setObjectName(QStringLiteral("lockedCustomerName"));
    lockedRow->addWidget(m_lockedName, 1);
    m_lockedBox = locked;
    locked->hide();
    customerColumn->addWidget(locked);
    customerColumn->addStretch(1);
    top->addLayout(customerColumn, 1);
    fields()->addLayout(top);

    auto* details = new QHBoxLayout;
    details->setSpacing(16);
    m_date = new DateField(this);
    m_date->setObjectName(QStringLiteral("deliveryNoteDate"));
    // Passed as a function, so that today and the date held are read at each call and not fixed
    // when the form is built.
    m_date->setBounds([this] { return deliveryDateBounds(m_date->date()); });
    details->addWidget(labelledField(QStringLiteral("Delivery Date (optional)"), m_date, this), 1, Qt::AlignTop);
    m_shipping = new QLineEdit(this);
    m_shipping->setObjectName(QStringLiteral("deliveryNoteShipping"));
    details->addWidget(labelledField(QStringLiteral("Shipping Method (optional)"), m_shipping, this), 1, Qt::AlignTop);
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("deliveryNoteAddress"));
    details->addWidget(labelledField(QStringLiteral("Delivery Address (optional)"), m_address, this), 2, Qt::AlignTop);
    fields()->addLayout(details);

    connect(rows(), &LineRows::addRequested, this, &DeliveryNoteForm::addLine);
    connect(rows(), &LineRows::rowRemoving, this,
            [this](QWidget* content) { std::erase(m_lines, static_cast<DnLineRow*>(content)); });
    connect(rows(), &LineRows::rowsChanged, this, &DeliveryNoteForm::refreshTotals);
    connect(this, &DocumentFormShell::submitRequested, this, &DeliveryNoteForm::submit);

    setLines({DnLine{}});
    // The subscriptions deal with later changes; the direct calls below show whatever the
    // providers hold already.
    m_productsWatch = appState().allProductsProvider.subscribe([this] { showProducts(); });
    m_customersWatch = appState().allCustomersProvider.subscribe([this] { showCustomers(); });
    showProducts();
    showCustomers();
    showLink();
}

DeliveryNoteForm::~DeliveryNoteForm() = default;

// The press is not swallowed: it still goes to the base class, so the field can take focus and
// place its cursor. With the box open, a press does nothing extra.
bool DeliveryNoteForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_search && event->type() == QEvent::MouseButtonPress && !m_resultsOpen)
        tapSearch();
    return DocumentFormShell::eventFilter(watched, event);
}

void DeliveryNoteForm::tapSearch()
{
    if (m_resultsOpen)
        return;
    m_resultsOpen = true;
    showResults();
    // The box is closed only with an empty search text, so this searches "".
    m_search->restart();
}

// Text and generation are taken by value because the coroutine outlives the call that started it.
// If search 3 is still waiting when search 4 starts, reply 3 is thrown away on arrival and only
// reply 4 changes the results.
QCoro::Task<> DeliveryNoteForm::search(QString text, std::uint64_t generation)
{
    // The form can be destroyed during the wait, so after co_await its members are reached only
    // through this guarded pointer, once it has been tested.
    QPointer<DeliveryNoteForm> self(this);
    m_searching = true;
    showResults();
    std::optional<SalesListResponse> found;
    try {
        QueryParams params{{QStringLiteral("page"), QStringLiteral("1")},
                           {QStringLiteral("page_size"), QString::number(kSearchPageSize)}};
        // An empty text sends no search parameter, so the request asks for the first page of sales
        // without a filter.
        if (!text.isEmpty())
            params.emplace_back(QStringLiteral("search"), text);
        QCoro::Task<Json> fetching = ApiClient::get(QStringLiteral("/sales"), appState().auth.token(), std::move(params));
        const Json reply = co_await std::move(fetching);
        found = SalesListResponse::fromJson(reply);
    } catch (...) {
        // Silent: the results found before stay.
    }
    // m_searching is left set on this path: when a newer search exists, the spinner belongs to it
    // and stops with its reply.
    if (!self || generation != self->m_searchGeneration)
        co_return; // the form is gone, or a newer search is on its way
    self->m_searching = false;
    if (found)
        self->m_results = std::move(found->sales);
    self->showResults();
}

// Derives the spinner, box, entries and empty message from m_searching, m_resultsOpen, m_linked
// and m_results. It changes none of them, so it can be called after any update and as often as
// needed.
void DeliveryNoteForm::showResults()
{
    m_searchSpinner->setVisible(m_searching);
    m_resultBox->setVisible(m_resultsOpen && !m_linked);
    std::vector<InvoiceEntry> entries;
    // A closed box is given no entries, even if m_results still holds some.
    if (m_resultsOpen)
        for (const ApiSale& sale : m_results)
            entries.push_back(entryOf(sale));
    const int count = int(entries.size());
    static_cast<InvoiceEntries*>(m_resultEntries)->setEntries(std::move(entries));
    // The box takes its entries' height, up to its limit; beyond it the entries scroll.
    const int height = count > 0 ? count * InvoiceEntryDelegate::entryHeight() + count - 1 : 0;
    // The height adds one separator between neighbours: with entries 50 high, three need 3 * 50 +
    // 2 = 152 and fit, while five need 254 and are held to 220.
    m_resultList->setFixedHeight(std::min(kResultsMaxHeight, height));
    m_resultList->setVisible(count > 0);
    // The message waits until no search is running, so it does not appear while the first reply is
    // still on its way.
    m_noResults->setVisible(m_resultsOpen && m_results.empty() && !m_searching);
}

// A linked invoice must be unlinked before another can be picked; until then further picks are
// ignored. An error left from an earlier attempt is cleared before the new fetch.
void DeliveryNoteForm::selectInvoice(const QString& saleId)
{
    if (m_linked)
        return;
    setError({});
    // Each pick is a session: a slow reply for an earlier pick, or one unlinked, stays unseen.
    load(saleId, m_pick.open());
}

// Fetches the invoice anew by its id instead of using the entry from the search. Nothing in the
// form changes before the reply, so a failed fetch only shows its message and leaves lines,
// customer and notes as they were.
QCoro::Task<> DeliveryNoteForm::load(QString id, FormSession::Id session)
{
    QPointer<DeliveryNoteForm> self(this);
    QCoro::Task<FetchedInvoice> fetching = fetchInvoice(std::move(id));
    const FetchedInvoice fetched = co_await std::move(fetching);
    if (!self || !self->m_pick.isCurrent(session))
        co_return; // the form is gone, or a newer pick (or "Unlink") replaced this one
    if (!fetched.sale) {
        self->setError(kLoadFailed);
        co_return;
    }
    self->link(*fetched.sale);
}

// Replaces the lines, customer and notes with those of the invoice, overwriting what was typed. An
// invoice without a customer clears the customer id. m_linked has to be set before the two show
// calls, since both read it.
void DeliveryNoteForm::link(const ApiSale& invoice)
{
    setLines(linesFrom(invoice));
    m_linked = invoice;
    m_customerId = invoice.customer ? std::optional<QString>(invoice.customer->id) : std::nullopt;
    notes()->setPlainText(deliveryNoteNotesFor(invoice));
    m_resultsOpen = false;
    // The silent setter matters: an ordinary text change would run the handler that opens the
    // result box again.
    m_search->setTextSilently(QString());
    m_results.clear();
    showResults();
    showLink();
}

// Returns the form to one blank line with no customer and no notes, including any edits made since
// linking. The delivery date, shipping method and address stay, because linking never touched
// them.
void DeliveryNoteForm::unlink()
{
    // Closing the session makes load() discard a reply still on its way, which would otherwise
    // link an invoice again after this reset.
    m_pick.close();
    m_linked.reset();
    m_customerId.reset();
    m_customer->setChosenId(std::nullopt);
    m_search->setTextSilently(QString());
    m_resultsOpen = false;
    m_results.clear();
    setLines({DnLine{}});
    notes()->clear();
    showResults();
    showLink();
}

// Shows exactly one of each pair: search or linked invoice, customer list or locked name. The
// texts below the early return read m_linked and so need an invoice, while the unlinked side puts
// the stored customer id back into the combo box.
void DeliveryNoteForm::showLink()
{
    const bool linked = m_linked.has_value();
    m_unlinkedBox->setVisible(!linked);
    m_linkedBox->setVisible(linked);
    m_customer->setVisible(!linked);
    m_lockedBox->setVisible(linked);
    if (!linked) {
        m_customer->setChosenId(m_customerId);
        return;
    }
    const QString name = customerName(m_linked->customer);
    m_linkedTitle->setText(QStringLiteral("Invoice #") + QString::number(m_linked->saleNumber));
    m_linkedLine->setText(name + QStringLiteral(" · ") + format::money(m_linked->total));
    m_lockedName->setText(name);
}

// While the products are loading or have failed without a value, the catalogue is empty and lines
// can still be typed. The vector keeps its address but its contents are replaced, so every row is
// told again.
void DeliveryNoteForm::showProducts()
{
    const auto& value = appState().allProductsProvider.get();
    m_products = value.hasValue() ? value.value() : std::vector<ApiProduct>{};
    for (DnLineRow* row : m_lines)
        row->setCatalog(&m_products);
}

// Without a loaded value the list is offered empty; m_customerId is not changed here.
void DeliveryNoteForm::showCustomers()
{
    const auto& value = appState().allCustomersProvider.get();
    m_customer->setItems(customerItems(value.hasValue() ? value.value() : std::vector<ApiCustomer>{}, std::nullopt));
}

// The row joins m_lines before it enters the layout, so a total calculated in response to addRow()
// already counts it. Its first fill happened before edited() was connected, so that fill alone
// does not update the form's totals.
DnLineRow* DeliveryNoteForm::appendLine(const DnLine& line)
{
    auto* row = new DnLineRow(line);
    row->setCatalog(&m_products);
    connect(row, &DnLineRow::edited, this, &DeliveryNoteForm::refreshTotals);
    m_lines.push_back(row);
    rows()->addRow(row);
    return row;
}

// Discards all present rows, then builds the new ones. The closing refresh is needed because the
// first fill of a row goes unheard, and because an empty list of lines would otherwise leave the
// old totals standing.
void DeliveryNoteForm::setLines(const std::vector<DnLine>& lines)
{
    rows()->clear();
    m_lines.clear();
    for (const DnLine& line : lines)
        appendLine(line);
    refreshTotals();
}

void DeliveryNoteForm::addLine() { appendLine(DnLine{}); }

// Adds everything up from the current rows instead of adjusting a running sum, so edits, removals
// and replaced lines can all use this one path.
void DeliveryNoteForm::refreshTotals()
{
    std::vector<DnLine> lines;
    for (const DnLineRow* row : m_lines)
        lines.push_back(row->line());
    totals()->setRows(quotationTotalsRows(deliveryNoteTotals(lines)));
}

// Takes a snapshot of the widgets with the lines in row order. The invoice id is set only while an
// invoice is linked; the customer id is sent either way. Nothing is checked here: submit() passes
// the draft to deliveryNoteCreateRefusal().
DeliveryNoteDraft DeliveryNoteForm::form() const
{
    DeliveryNoteDraft f;
    f.customerId = m_customerId;
    if (m_linked)
        f.invoiceId = m_linked->id;
    f.deliveryDate = m_date->date();
    f.shippingMethod = m_shipping->text();
    f.deliveryAddress = m_address->text();
    f.notes = notes()->toPlainText();
    for (const DnLineRow* row : m_lines)
        f.lines.push_back(row->line());
    return f;
}

void DeliveryNoteForm::submit()
{
    const DeliveryNoteDraft f = form();
    QPointer<DeliveryNoteForm> self(this);
    // The refusal is worked out from the draft before the call, and the body is left to a
    // function. That function holds f by reference, so it may run only before submit() returns.
    submitDocument({this, submitSlot(), [this](const QString& text) { setError(text); },
                    QStringLiteral("/delivery-notes"), [] { appState().deliveryNotesListProvider.invalidate(); },
                    kDeliveryNoteCreateFailed,
                    [self, onCreated = m_onCreated](const Json& reply) {
                        // The callback was copied into this function and the form is held weakly,
                        // so a reply that comes after the form has closed is still reported, with
                        // a null form.
                        if (onCreated)
                            onCreated(self.data(), createdId(reply));
                    }},
                   deliveryNoteCreateRefusal(f), [&f] { return deliveryNoteCreateBody(f); });
}

} // namespace orv::sales
