/*
 * Builds the hand-typed sale form and keeps its widgets, the provider lists behind them and the
 * totals in step. Subscriptions refill the pickers and each line's catalogue, while edits and row
 * changes lead to refreshTotals(), which reads the lines afresh from their fields. On submit,
 * form() takes one snapshot that both the checks and the body builder use; a successful reply
 * empties the form and then shows the confirmation. m_lines mirrors the rows held by the LineRows
 * widget: rows enter it through addLine() and leave it through rowRemoving.
 */
#include "screens/sales/make_sale_tab.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/make_sale_line_row.h"
#include "screens/sales/document_create.h"
#include "screens/sales/document_form_shell.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/debounced_search_field.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/labels.h"
#include "widgets/line_rows.h"
#include "widgets/message_bar.h"
#include "widgets/status_toggle.h"
#include "widgets/totals_block.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

// A list query's rows, or none while it loads or after it failed.
template <class T, class F>
auto rowsOf(const AsyncValue<T>& value, F pick) -> std::decay_t<decltype(pick(value.value()))>
{
    // isLoading() is tested first, so a value still held during a reload is not used either and
    // the list is empty until the reload ends.
    if (value.isLoading() || !value.hasValue())
        return {};
    // The declared return type is decayed, so the caller gets its own list and not a reference
    // into the provider's value.
    return pick(value.value());
}

} // namespace

// The widgets are built before the providers are read: the show functions, addLine() and
// refreshTotals() use the member pointers without a null check, and those pointers have no value
// until they are assigned here.
MakeSaleTab::MakeSaleTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("makeSaleTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("makeSaleScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // Made without a parent; setWidget() at the end gives it to the scroll area, once its layout
    // is filled.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("makeSalePage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(16);

    auto* heading = new QHBoxLayout;
    auto* title = plainLabel(QStringLiteral("Make Sale"), theme::font(theme::fontSizeTitle + 2, QFont::Bold),
                             theme::onSurface, page);
    title->setObjectName(QStringLiteral("makeSaleHeading"));
    heading->addWidget(title, 1);
    m_status = new StatusToggle({{kCompleted, QStringLiteral("Completed")},
                                 {kPending, QStringLiteral("Pending")}},
                                page);
    m_status->setObjectName(QStringLiteral("saleStatus"));
    m_status->setValue(kCompleted);
    heading->addWidget(m_status, 0, Qt::AlignVCenter);
    column->addLayout(heading);

    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, page);
    m_error->setObjectName(QStringLiteral("makeSaleError"));
    m_error->hide();
    column->addWidget(m_error);
    m_success = new FormBanner(FormBanner::Kind::Success, QString(), true, page);
    m_success->setObjectName(QStringLiteral("makeSaleSuccess"));
    m_success->hide();
    connect(m_success, &FormBanner::closeRequested, this, [this] { setSuccess({}); });
    column->addWidget(m_success);

    auto* pickers = new QHBoxLayout;
    pickers->setSpacing(16);
    m_customer = new IdComboBox(kWalkInCustomer, page);
    m_customer->setObjectName(QStringLiteral("saleCustomer"));
    m_customer->setChosenId(QString()); // "Walk-in Customer": no customer
    // The box deals in ids, but the draft needs the full record, so it is looked up and copied.
    // The copy stays valid when a reload replaces m_customers. The walk-in entry has an empty id,
    // which the loop rejects, so m_chosenCustomer is left without a value.
    connect(m_customer, &IdComboBox::idChosen, this, [this](const QString& id) {
        m_chosenCustomer.reset();
        for (const ApiCustomer& c : m_customers)
            if (!id.isEmpty() && c.id == id) {
                m_chosenCustomer = c;
                break;
            }
    });
    pickers->addWidget(labelledField(QStringLiteral("Customer (optional)"), m_customer, page), 1);
    m_payment = new IdComboBox(QStringLiteral("Select payment method"), page);
    m_payment->setObjectName(QStringLiteral("salePaymentMethod"));
    pickers->addWidget(labelledField(QStringLiteral("Payment Method *"), m_payment, page), 1);
    column->addLayout(pickers);

    auto* body = new QBoxLayout(QBoxLayout::LeftToRight);
    body->setSpacing(20);
    // Kept, like m_side further down, so that resizeEvent() can turn this row into a column.
    m_body = body;

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("lineItemsCard"));
    card->setProperty("orvRole", QStringLiteral("card"));
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(16, 16, 16, 16);
    cardColumn->setSpacing(10);
    auto* cardHead = new QHBoxLayout;
    cardHead->addWidget(plainLabel(QStringLiteral("Line Items"), theme::font(theme::fontSizeBody + 1, QFont::DemiBold),
                                   theme::onSurface, card),
                        1);
    m_search = new DebouncedSearchField(kSearchDelayMs, QStringLiteral("Search products…"), card);
    m_search->setObjectName(QStringLiteral("productSearch"));
    m_search->setMaximumWidth(260);
    connect(m_search, &DebouncedSearchField::searchRequested, this, [this](const QString& text) { watchProducts(text); });
    cardHead->addWidget(m_search, 1);
    cardColumn->addLayout(cardHead);

    auto* headings = new QHBoxLayout;
    headings->setContentsMargins(0, 0, 0, 0);
    headings->setSpacing(8);
    // The headings take the stretch factors of the line rows themselves, so both divide the width
    // alike. The spacing added after them stands for the remove button's slot at the end of a row;
    // without it the headings would drift to the right of their fields.
    const int* stretch = MakeSaleLineRow::kStretch;
    addLineHeadings(headings,
                    {{QStringLiteral("Product"), stretch[0]}, {QStringLiteral("Qty"), stretch[1]},
                     {QStringLiteral("Unit Price"), stretch[2]}, {QStringLiteral("Discount"), stretch[3]},
                     {QStringLiteral("Total"), stretch[4], 0, 0, Qt::AlignRight}},
                    card, QStringLiteral("lineHeading"));
    headings->addSpacing(LineRows::kRemoveSlotWidth);
    cardColumn->addLayout(headings);

    m_rows = new LineRows(Icon::Close, card);
    m_rows->setObjectName(QStringLiteral("makeSaleLines"));
    connect(m_rows, &LineRows::addRequested, this, &MakeSaleTab::addLine);
    // The pointer must be gone from m_lines before the next refreshTotals() or form(), as both
    // dereference each entry. The static cast holds because addLine() is the one place that puts
    // rows into m_rows, and it adds MakeSaleLineRow objects.
    connect(m_rows, &LineRows::rowRemoving, this, [this](QWidget* content) {
        std::erase(m_lines, static_cast<MakeSaleLineRow*>(content));
    });
    connect(m_rows, &LineRows::rowsChanged, this, &MakeSaleTab::refreshTotals);
    cardColumn->addWidget(m_rows);
    cardColumn->addStretch(1);
    body->addWidget(card, 1, Qt::AlignTop);

    auto* side = new QFrame(page);
    side->setObjectName(QStringLiteral("makeSaleTotals"));
    side->setProperty("orvRole", QStringLiteral("card"));
    side->setFixedWidth(kTotalsWidth);
    auto* sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(20, 20, 20, 20);
    sideColumn->setSpacing(14);
    m_totals = new TotalsBlock(side);
    m_totals->setObjectName(QStringLiteral("saleTotals"));
    m_totals->setFontSize(14);
    sideColumn->addWidget(m_totals);
    m_tendered = new QLineEdit(side);
    m_tendered->setObjectName(QStringLiteral("amountTendered"));
    m_tendered->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(m_tendered, &QLineEdit::textChanged, this, &MakeSaleTab::refreshTotals);
    sideColumn->addWidget(labelledField(QStringLiteral("Amount Tendered (Ksh)"), m_tendered, side));
    m_submit = busySubmit(QStringLiteral("Complete Sale"), Icon::CheckCircle, QStringLiteral("completeSale"),
                          [this] { submit(); }, side);
    sideColumn->addWidget(m_submit);
    body->addWidget(side, 0, Qt::AlignTop);
    m_side = side;
    column->addLayout(body);
    column->addStretch(1);
    scroll->setWidget(page);

    m_customersWatch = appState().allCustomersProvider.subscribe([this] { showCustomers(); });
    m_methodsWatch = appState().paymentMethodsProvider.subscribe([this] { showMethods(); });
    watchProducts(QString());
    // The subscriptions report changes; these direct calls show what the providers already hold,
    // so a list loaded earlier appears at once. addLine() then gives the form its first row.
    showCustomers();
    showMethods();
    addLine();
}

void MakeSaleTab::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A narrow window puts the totals under the lines instead of cutting them off.
    const bool narrow = width() < kSideBySideWidth;
    // At 959 pixels the two cards stack and the totals card, fixed at 380, goes to the right edge;
    // at 960 they stand side by side and top alignment is enough.
    m_body->setDirection(narrow ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    m_body->setAlignment(m_side, narrow ? Qt::AlignRight | Qt::AlignTop : Qt::AlignTop);
}

void MakeSaleTab::watchProducts(const QString& search)
{
    // Stored before anything is shown, because showProducts() rebuilds the query key from it and
    // would otherwise read the former search's result.
    m_productQuery = search;
    Query<ProductsListResponse> query = appState().productsFamily(PageSearch{1, search});
    // The new key first, so a query shared with the old one is not dropped in between.
    Subscription next = query.subscribe([this] { showProducts(); });
    m_productsWatch = std::move(next);
    // Shown without waiting for the callback. If the new search is still loading, rowsOf() gives
    // nothing and the lines lose the former search's products instead of offering them under the
    // new text.
    showProducts();
}

// Each line is handed the address of m_products, which stays the same while the contents are
// replaced. The repeated setProducts() call is what tells a line that the list has changed.
// Pointers or references to single products do not survive the assignment.
void MakeSaleTab::showProducts()
{
    m_products = rowsOf(appState().productsFamily(PageSearch{1, m_productQuery}).get(),
                        [](const ProductsListResponse& r) { return r.products; });
    for (MakeSaleLineRow* line : m_lines)
        line->setProducts(&m_products);
}

// m_chosenCustomer is not touched here, so form() still carries the chosen customer while a reload
// leaves the list empty for a time.
void MakeSaleTab::showCustomers()
{
    m_customers = rowsOf(appState().allCustomersProvider.get(), [](const std::vector<ApiCustomer>& c) { return c; });
    m_customer->setItems(customerItems(m_customers, kWalkInCustomer));
}

// Unlike the customer box, this one gets no entry that stands for "none"; until a method is
// picked, the draft has no payment method and the checks refuse it.
void MakeSaleTab::showMethods()
{
    const auto methods =
        rowsOf(appState().paymentMethodsProvider.get(), [](const std::vector<ApiPaymentMethod>& m) { return m; });
    std::vector<IdComboBox::Item> items;
    for (const ApiPaymentMethod& m : methods)
        items.push_back({m.id, m.name});
    m_payment->setItems(items);
}

// The row is connected and listed in m_lines before addRow(), so a refreshTotals() set off by
// rowsChanged already counts it.
void MakeSaleTab::addLine()
{
    auto* line = new MakeSaleLineRow;
    line->setProducts(&m_products);
    connect(line, &MakeSaleLineRow::edited, this, &MakeSaleTab::refreshTotals);
    m_lines.push_back(line);
    m_rows->addRow(line);
}

// The result is detached from the widgets: typing after the call does not alter it. Number fields
// are passed on as text, because the rules do the parsing and must be able to tell an empty
// tendered field from an invalid one.
SaleDraft MakeSaleTab::form() const
{
    SaleDraft f;
    f.lines.reserve(m_lines.size());
    for (const MakeSaleLineRow* line : m_lines)
        f.lines.push_back(line->line());
    f.customer = m_chosenCustomer;
    f.paymentMethodId = m_payment->chosenId();
    f.status = m_status->value();
    f.tenderedText = m_tendered->text();
    return f;
}

// Recomputes everything from the field texts, with no running sums that could drift. One line of 2
// at 100 with a discount of 10 gives subtotal 200, discount 10 and total 190. At a rate of 16 the
// tax row shows 190 - 190 / 1.16, about 26.21, which is already inside the 190.
void MakeSaleTab::refreshTotals()
{
    std::vector<SaleLine> lines;
    lines.reserve(m_lines.size());
    for (const MakeSaleLineRow* line : m_lines)
        lines.push_back(line->line());
    const SaleTotals t = saleTotals(lines);
    m_totals->setRows({{QStringLiteral("Subtotal"), format::money(t.subtotal)},
                       {QStringLiteral("Discount"), QStringLiteral("- ") + format::money(t.discount)},
                       {QStringLiteral("Tax (VAT)"), format::money(t.tax)},
                       {QStringLiteral("Total"), format::money(t.total), theme::primary, true, true}});
}

// The text decides the visibility, so an empty string is the way to clear the banner; setSuccess()
// follows the same rule.
void MakeSaleTab::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void MakeSaleTab::setSuccess(const QString& text)
{
    m_success->setText(text);
    m_success->setVisible(!text.isEmpty());
}

void MakeSaleTab::submit()
{
    // Taken once, so the checks and the posted body describe the same sale.
    const SaleDraft f = form();
    QPointer<MakeSaleTab> self(this);
    // The reply may come after the tab or its window has been destroyed, and a QPointer then reads
    // as null. The window is looked up now because a destroyed tab can no longer be asked for it.
    QPointer<QWidget> window(this->window());
    // A refusal of the checks leaves a success banner still open where it is; a sale sent clears it.
    const auto show = [this](const QString& error) {
        setError(error);
        if (error.isEmpty())
            setSuccess({});
    };
    // The refusal is worked out before the call, while the body is passed as a function. That
    // function refers to the local f, so it may run only until submit() returns; the reply handler
    // outlives the call and therefore captures its pointers by value.
    submitDocument({this, m_submit, show, QStringLiteral("/sales"),
                    // The new sale belongs in the invoice list whether or not this tab is still there.
                    [] { appState().salesListProvider.invalidate(); }, kFailed,
                    [self, window](const Json& reply) {
                        const QString text = successText(reply);
                        // With the tab gone, the confirmation moves to the window's message bar,
                        // or is dropped if the window went too. The return keeps the code below
                        // from using a null tab.
                        if (!self) {
                            if (window)
                                MessageBar::success(window, text);
                            return;
                        }
                        // resetForm() leaves both banners alone, so the confirmation stands above
                        // a form ready for the next sale.
                        self->resetForm();
                        self->setSuccess(text);
                    }},
                   saleRefusal(f), [&f] { return saleBody(f); });
}

void MakeSaleTab::resetForm()
{
    // The status and the product search stay as they were.
    while (m_rows->rowCount() > 1)
        m_rows->removeRow(m_rows->row(m_rows->rowCount() - 1));
    // The last row is replaced, not blanked, so the new one starts with a fresh row's defaults.
    // The new row is added first so that the list does not pass through zero rows: A, B, C becomes
    // A, then A, D, then D.
    if (m_rows->rowCount() == 1) {
        QWidget* last = m_rows->row(0);
        addLine();
        m_rows->removeRow(last);
    }
    m_chosenCustomer.reset();
    // An empty id selects the walk-in entry, whereas nullopt on the payment box means that nothing
    // is chosen, so a method must be picked again for the next sale.
    m_customer->setChosenId(QString());
    m_payment->setChosenId(std::nullopt);
    m_tendered->clear();
    refreshTotals();
}

} // namespace orv::sales
