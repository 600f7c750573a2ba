/*
 * Creates a credit note from an earlier invoice in three steps: pick the invoice, edit the lines
 * to credit, then set payment and details. pick() starts load(), which fetches the sale and passes
 * it to fill(); fill() makes the line rows and opens steps 2 and 3, and change() undoes this.
 * m_loadingSale and m_sale decide what showStep1() shows. Edits and removals lead to
 * refreshTotals(), while submit() takes a snapshot through form() and sends it.
 */
#include "screens/sales/credit_note_form.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/sales/document_create.h"
#include "screens/sales/document_form_shell.h"
#include "screens/sales/make_sale_rules.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/accessibility.h"
#include "widgets/busy_slot.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/doc_table.h"
#include "widgets/elided_text.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/labels.h"
#include "widgets/line_rows.h"
#include "widgets/spinner.h"
#include "widgets/status_toggle.h"
#include "widgets/text_button.h"
#include "widgets/totals_block.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

QLabel* stepLabel(const QString& text, QWidget* parent)
{
    auto* l = plainLabel(text, theme::font(theme::fontSizeSmall, QFont::DemiBold), theme::textMuted, parent);
    l->setObjectName(QStringLiteral("stepLabel"));
    return l;
}

QFrame* divider(QWidget* parent)
{
    // A plain line frame is drawn in the WindowText colour, so that role carries the border
    // colour.
    auto* rule = new QFrame(parent);
    rule->setObjectName(QStringLiteral("formDivider"));
    rule->setFrameShape(QFrame::HLine);
    rule->setFixedHeight(1);
    QPalette pal = rule->palette();
    pal.setColor(QPalette::WindowText, theme::border);
    rule->setPalette(pal);
    return rule;
}

QWidget* centred(QWidget* inner, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 12, 0, 12);
    l->addWidget(inner, 0, Qt::AlignCenter);
    return box;
}

// The last column has no heading and holds the arrow. Order and number must match the cells made
// in showPicker().
std::vector<DocColumn> pickerColumns()
{
    return {{QStringLiteral("Invoice #"), 1.2}, {QStringLiteral("Customer"), 2.6}, {QStringLiteral("Date"), 1.4},
            {QStringLiteral("Total"), 1.4, Qt::AlignRight}, {QString(), 0, Qt::AlignLeft, 36}};
}

} // namespace

// Shows one invoice line with editable quantity, price and discount. The line it came from is kept
// in m_line, while the edited texts live in the fields and are joined to it again by line().
CreditLineRow::CreditLineRow(const CreditLine& line, QWidget* parent) : QWidget(parent), m_line(line)
{
    setObjectName(QStringLiteral("creditLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* name = new ElidedText(line.name, theme::font(theme::fontSizeCaption, QFont::Medium), theme::onSurface, this);
    name->setObjectName(QStringLiteral("creditLineName"));
    row->addWidget(name, kStretch[0]);
    const auto number = [this](const QString& text, const QString& objectName, const QString& label) {
        auto* field = new DecimalLineEdit(text, this);
        field->setObjectName(objectName);
        field->setAccessibleName(label);
        field->setMinimumWidth(64);
        AppTheme::setFieldLook(field, FieldLook::Compact);
        // Connected after the field has its first text, so filling it does not run this handler.
        // That matters because the handler reads the three fields and writes m_total, which are
        // not all there until the constructor ends.
        connect(field, &QLineEdit::textChanged, this, [this] {
            m_total->setText(format::money(this->line().lineTotal()));
            emit edited();
        });
        return field;
    };
    m_qty = number(line.qtyText, QStringLiteral("creditQty"), QStringLiteral("Qty"));
    m_price = number(line.priceText, QStringLiteral("creditPrice"), QStringLiteral("Unit Price"));
    m_discount = number(line.discountText, QStringLiteral("creditDiscount"), QStringLiteral("Discount"));
    row->addWidget(m_qty, kStretch[1]);
    row->addWidget(m_price, kStretch[2]);
    row->addWidget(m_discount, kStretch[3]);
    m_total = plainLabel(format::money(line.lineTotal()), theme::font(theme::fontSizeCaption + 1, QFont::Bold),
                         theme::primary, this);
    m_total->setObjectName(QStringLiteral("creditLineTotal"));
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_total->setMinimumWidth(60);
    row->addWidget(m_total, kStretch[4]);
}

CreditLine CreditLineRow::line() const
{
    // Starts from the original line so that what has no field of its own is carried along; the
    // three texts are then replaced by what stands in the fields.
    CreditLine l = m_line;
    l.qtyText = m_qty->text();
    l.priceText = m_price->text();
    l.discountText = m_discount->text();
    return l;
}

// Builds the pages of step 1 and the later steps up front, then subscribes to recent sales and
// payment methods, and last shows the state. The order matters: showPicker(), showMethods() and
// showStep1() use widgets without checking that they exist.
CreditNoteForm::CreditNoteForm(Created onCreated, QWidget* parent) : QFrame(parent), m_onCreated(std::move(onCreated))
{
    setObjectName(QStringLiteral("creditNoteForm"));
    setProperty("orvRole", QStringLiteral("formCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);
    column->addWidget(plainLabel(QStringLiteral("New Credit Note"), theme::font(theme::fontSizeTitle, QFont::Bold),
                                 theme::onSurface, this));
    m_error = new FormBanner(FormBanner::Kind::Error, QString(), true, this);
    m_error->setObjectName(QStringLiteral("creditNoteError"));
    m_error->hide();
    // Closing the banner goes through setError(), so its text is cleared along with it.
    connect(m_error, &FormBanner::closeRequested, this, [this] { setError({}); });
    column->addWidget(m_error);

    // Step 1: the picker, the loading circle or the chosen invoice.
    column->addWidget(stepLabel(QStringLiteral("STEP 1 \u2014 SELECT ORIGINAL INVOICE"), this));
    // Pages shown one at a time, each at its own height.
    auto* step1 = new QWidget(this);
    auto* step1Column = new QVBoxLayout(step1);
    step1Column->setContentsMargins(0, 0, 0, 0);

    m_pickerPage = new QWidget(step1);
    auto* pickerColumn = new QVBoxLayout(m_pickerPage);
    pickerColumn->setContentsMargins(0, 0, 0, 0);
    pickerColumn->setSpacing(8);
    m_search = new QLineEdit(m_pickerPage);
    m_search->setObjectName(QStringLiteral("invoicePickerSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search invoice # or customer…"));
    m_search->setAccessibleName(m_search->placeholderText());
    accessibility::setDecorative(
        m_search->addAction(icons::icon(Icon::Search, theme::textMuted, 18), QLineEdit::LeadingPosition));
    AppTheme::setFieldLook(m_search, FieldLook::Form);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_query = text; // at once: the picker filters rows already loaded
        showPicker();
    });
    pickerColumn->addWidget(m_search);
    // Holds the spinner, the table and the empty box; showPicker() leaves one of the three
    // visible.
    auto* pickerArea = new QWidget(m_pickerPage);
    auto* pickerAreaColumn = new QVBoxLayout(pickerArea);
    pickerAreaColumn->setContentsMargins(0, 0, 0, 0);
    m_pickerLoading = centred(new Spinner(pickerArea), pickerArea);
    pickerAreaColumn->addWidget(m_pickerLoading);
    m_picker = new DocTable(pickerColumns(), pickerArea);
    m_picker->setObjectName(QStringLiteral("invoicePicker"));
    m_picker->setRowsClickable(true);
    m_picker->setMaximumHeight(240);
    m_picker->view()->horizontalHeader()->hide(); // a list box of invoices: no heading row
    connect(m_picker, &DocTable::rowClicked, this, [this](int row) {
        // A row is turned into a sale through m_pickerIds, which showPicker() fills in the same
        // order as the table. The check keeps an index outside that list from being read.
        if (row >= 0 && row < int(m_pickerIds.size()))
            pick(m_pickerIds[std::size_t(row)]);
    });
    pickerAreaColumn->addWidget(m_picker);
    auto* emptyBox = new QFrame(pickerArea);
    m_pickerEmptyBox = emptyBox;
    emptyBox->setProperty("orvRole", QStringLiteral("paleBox"));
    auto* emptyColumn = new QVBoxLayout(emptyBox);
    m_pickerEmpty = plainLabel(QStringLiteral("No invoices found."), theme::font(theme::fontSizeCaption), theme::textMuted, emptyBox);
    m_pickerEmpty->setObjectName(QStringLiteral("invoicePickerEmpty"));
    m_pickerEmpty->setAlignment(Qt::AlignCenter);
    emptyColumn->setContentsMargins(12, 24, 12, 24);
    emptyColumn->addWidget(m_pickerEmpty);
    pickerAreaColumn->addWidget(emptyBox);
    pickerColumn->addWidget(pickerArea);
    step1Column->addWidget(m_pickerPage);

    m_loadingPage = centred(new Spinner(step1), step1);
    step1Column->addWidget(m_loadingPage);

    auto* changeButton = new TextButton(QStringLiteral("Change"), Icon::Blank, theme::primary, [this] { change(); });
    changeButton->setObjectName(QStringLiteral("changeInvoice"));
    const InvoiceBox chosenBox = invoiceBox(QStringLiteral("chosenInvoice"), theme::onSurface, changeButton, step1);
    QFrame* chosen = chosenBox.box;
    m_chosenTitle = chosenBox.title;
    m_chosenLine = chosenBox.line;
    m_chosenPage = chosen;
    step1Column->addWidget(chosen);
    column->addWidget(step1);

    // Steps 2 and 3, only once an invoice is chosen.
    m_chosenSteps = new QWidget(this);
    auto* steps = new QVBoxLayout(m_chosenSteps);
    steps->setContentsMargins(0, 0, 0, 0);
    steps->setSpacing(14);
    steps->addWidget(divider(m_chosenSteps));
    steps->addWidget(stepLabel(QStringLiteral("STEP 2 \u2014 ITEMS TO CREDIT"), m_chosenSteps));
    auto* linesArea = new QWidget(m_chosenSteps);
    auto* linesColumn = new QVBoxLayout(linesArea);
    linesColumn->setContentsMargins(0, 0, 0, 0);
    auto* noItems = new QFrame(linesArea);
    m_noItems = noItems;
    noItems->setProperty("orvRole", QStringLiteral("paleBox"));
    auto* noItemsColumn = new QVBoxLayout(noItems);
    noItemsColumn->setContentsMargins(12, 20, 12, 20);
    auto* noItemsText = plainLabel(QStringLiteral("No items on the selected invoice."), theme::font(theme::fontSizeCaption),
                                   theme::textMuted, noItems);
    noItemsText->setObjectName(QStringLiteral("noCreditItems"));
    noItemsText->setAlignment(Qt::AlignCenter);
    noItemsColumn->addWidget(noItemsText);
    linesColumn->addWidget(noItems);
    auto* table = new QFrame(linesArea);
    m_linesTable = table;
    table->setObjectName(QStringLiteral("creditLines"));
    table->setProperty("orvRole", QStringLiteral("paleBox"));
    auto* tableColumn = new QVBoxLayout(table);
    tableColumn->setContentsMargins(12, 10, 12, 10);
    tableColumn->setSpacing(8);
    auto* headings = new QHBoxLayout;
    headings->setSpacing(8);
    // Headings and line rows use the same stretch factors and the same spacing of 8, which keeps
    // each heading above its field.
    const int* stretch = CreditLineRow::kStretch;
    addLineHeadings(headings,
                    {{QStringLiteral("Product"), stretch[0]}, {QStringLiteral("Qty"), stretch[1]},
                     {QStringLiteral("Unit Price"), stretch[2]}, {QStringLiteral("Discount"), stretch[3]},
                     {QStringLiteral("Total"), stretch[4], 0, 0, Qt::AlignRight}},
                    table);
    // Reserves the width of the remove button beside the rows; without it the headings would
    // spread wider than the fields.
    headings->addSpacing(LineRows::kRemoveSlotWidth);
    tableColumn->addLayout(headings);
    m_rows = new LineRows(Icon::RemoveCircleOutline, table);
    m_rows->addButton()->hide(); // the lines come from the invoice; none can be added
    connect(m_rows, &LineRows::rowRemoving, this, [this](QWidget* content) {
        // The row is about to go, so its pointer must leave m_lines before refreshTotals() or
        // form() reads it. The cast holds because fill() adds nothing but CreditLineRow widgets.
        std::erase(m_lines, static_cast<CreditLineRow*>(content));
    });
    connect(m_rows, &LineRows::rowsChanged, this, &CreditNoteForm::refreshTotals);
    tableColumn->addWidget(m_rows);
    linesColumn->addWidget(table);
    steps->addWidget(linesArea);

    steps->addWidget(divider(m_chosenSteps));
    steps->addWidget(stepLabel(QStringLiteral("STEP 3 \u2014 PAYMENT & DETAILS"), m_chosenSteps));
    auto* step3 = new QHBoxLayout;
    step3->setSpacing(24);
    auto* left = new QVBoxLayout;
    left->setSpacing(12);
    m_payment = new IdComboBox(QStringLiteral("Select payment method"), m_chosenSteps);
    m_payment->setObjectName(QStringLiteral("creditPaymentMethod"));
    left->addWidget(labelledField(QStringLiteral("Payment Method *"), m_payment, m_chosenSteps));
    m_status = new StatusToggle({{QStringLiteral("COMPLETED"), QStringLiteral("Completed")},
                                 {QStringLiteral("PENDING"), QStringLiteral("Pending")}},
                                m_chosenSteps);
    m_status->setObjectName(QStringLiteral("creditStatus"));
    // Must be one of the values given to the toggle above.
    m_status->setValue(QStringLiteral("COMPLETED"));
    left->addWidget(m_status, 0, Qt::AlignLeft);
    m_notes = new QPlainTextEdit(m_chosenSteps);
    m_notes->setObjectName(QStringLiteral("creditNotes"));
    // Tab moves on to the next field instead of typing a tab into the notes.
    m_notes->setTabChangesFocus(true);
    // Room for three lines of text plus 24 px: a line spacing of 16 gives 72.
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 3 + 24);
    left->addWidget(labelledField(QStringLiteral("Notes"), m_notes, m_chosenSteps));
    step3->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    right->setSpacing(14);
    m_totals = new TotalsBlock(m_chosenSteps);
    m_totals->setObjectName(QStringLiteral("creditTotals"));
    right->addWidget(m_totals);
    m_submit = busySubmit(QStringLiteral("Create Credit Note"), Icon::CheckCircle, QStringLiteral("createCreditNote"),
                          [this] { submit(); }, m_chosenSteps);
    right->addWidget(m_submit);
    right->addStretch(1);
    auto* rightBox = new QWidget(m_chosenSteps);
    rightBox->setFixedWidth(280);
    rightBox->setLayout(right);
    right->setContentsMargins(0, 0, 0, 0);
    step3->addWidget(rightBox, 0, Qt::AlignTop);
    steps->addLayout(step3);
    column->addWidget(m_chosenSteps);
    column->addStretch(1);

    // Kept in members so that the lists follow their providers while the form lives. A change in
    // recent sales refills the picker even when its page is hidden.
    m_recentWatch = appState().recentSalesProvider.subscribe([this] { showPicker(); });
    m_methodsWatch = appState().paymentMethodsProvider.subscribe([this] { showMethods(); });
    showMethods();
    showStep1();
}

CreditNoteForm::~CreditNoteForm() = default;

// Derives visibility from two facts, so exactly one page of step 1 shows. While loading it is the
// spinner, whatever m_sale holds; otherwise the chosen invoice if there is a sale, or the picker
// if not. Steps 2 and 3 follow the chosen invoice. Call it after any change to m_loadingSale or
// m_sale.
void CreditNoteForm::showStep1()
{
    m_loadingPage->setVisible(m_loadingSale);
    m_chosenPage->setVisible(!m_loadingSale && m_sale.has_value());
    m_pickerPage->setVisible(!m_loadingSale && !m_sale);
    m_chosenSteps->setVisible(!m_loadingSale && m_sale.has_value());
    if (!m_loadingSale && !m_sale)
        showPicker();
}

// Refills the picker from the recent sales that match m_query. It runs on typing, on a provider
// change and when the picker page comes up, so it rebuilds everything and relies on nothing from
// the last run.
void CreditNoteForm::showPicker()
{
    const AsyncValue<std::vector<ApiSale>>& recent = appState().recentSalesProvider.get();
    m_pickerLoading->setVisible(recent.isLoading());
    // The ids of the last fill may stay here, since the hidden table cannot be clicked.
    if (recent.isLoading()) {
        m_picker->hide();
        m_pickerEmptyBox->hide();
        return;
    }
    // Recent sales that cannot be loaded leave the box empty; the form has no retry of its own.
    const std::vector<ApiSale> rows =
        recent.hasValue() ? pickerRows(recent.value(), m_query) : std::vector<ApiSale>{};
    // Ids and cells are filled in one pass, so row n of the table is m_pickerIds[n]. Sorting or
    // skipping in one of them alone would open the wrong invoice.
    m_pickerIds.clear();
    std::vector<DocRow> cells;
    cells.reserve(rows.size());
    for (const ApiSale& s : rows) {
        m_pickerIds.push_back(s.id);
        cells.push_back({DocCell::mono(QStringLiteral("#") + QString::number(s.saleNumber), true),
                         DocCell::plain(customerName(s.customer)), DocCell::muted(format::date(sentCreatedAt(s))),
                         DocCell::money(s.total, true), DocCell::actions({{Icon::ChevronRight, theme::textMuted, QString()}})});
    }
    m_picker->setRows(std::move(cells));
    m_picker->setVisible(!rows.empty());
    // An empty list and a search without matches show the same box.
    m_pickerEmptyBox->setVisible(rows.empty());
}

void CreditNoteForm::showMethods()
{
    const AsyncValue<std::vector<ApiPaymentMethod>>& methods = appState().paymentMethodsProvider.get();
    std::vector<IdComboBox::Item> items;
    // While loading, or after a failure, the box gets an empty list; the subscription fills it
    // once the methods arrive.
    if (!methods.isLoading() && methods.hasValue())
        for (const ApiPaymentMethod& m : methods.value())
            items.push_back({m.id, m.name});
    m_payment->setItems(items);
}

// An empty text hides the banner, so setError({}) is the way to clear it.
void CreditNoteForm::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void CreditNoteForm::pick(const QString& saleId)
{
    // Raised before showStep1(), which then swaps the picker for the spinner and so prevents a
    // second pick during the load.
    m_loadingSale = true;
    setError({});
    showStep1();
    // Each pick is a session: a slow reply for an earlier pick, or one taken back, stays unseen.
    load(saleId, m_pick.open());
}

// The id is taken by value because a coroutine's reference parameters may dangle once it has been
// suspended, and the picker's ids can be refilled meanwhile. The caller drops the returned task: a
// QCoro task starts at once and runs on without it.
QCoro::Task<> CreditNoteForm::load(QString id, FormSession::Id session)
{
    // Turns null when the form is destroyed. After the wait, members are reached through self,
    // never through this.
    QPointer<CreditNoteForm> self(this);
    QCoro::Task<FetchedInvoice> fetching = fetchInvoice(std::move(id));
    const FetchedInvoice fetched = co_await std::move(fetching);
    if (!self || !self->m_pick.isCurrent(session))
        co_return; // the form is gone, or a newer pick (or "Change") replaced this one
    // Lowered after the session check, so a stale reply cannot end the spinner of a newer pick.
    self->m_loadingSale = false;
    // No sale is stored on failure, so showStep1() returns to the picker with the reason in the
    // banner above it.
    if (!fetched.sale) {
        self->setError(kLoadFailedPrefix + fetched.failure);
        self->showStep1();
        co_return;
    }
    self->fill(*fetched.sale);
}

// Takes over the fetched sale: stores it, rebuilds the line rows, prefills payment and notes, then
// updates the totals. showStep1() comes last, so the steps appear already filled.
void CreditNoteForm::fill(const ApiSale& sale)
{
    m_sale = sale;
    // Rows of an earlier invoice must go first, or they would be credited along with the new ones.
    clearLines();
    for (const ApiSaleItem& item : sale.items) {
        // Created without a parent; addRow() puts it in place. m_lines keeps a second, non-owning
        // pointer for reading the values back.
        auto* row = new CreditLineRow(creditLineFrom(item));
        connect(row, &CreditLineRow::edited, this, &CreditNoteForm::refreshTotals);
        m_lines.push_back(row);
        m_rows->addRow(row);
    }
    // The message and the table exclude each other. This is set once per invoice, so removing the
    // last row by hand does not bring up the message.
    m_noItems->setVisible(m_lines.empty());
    m_linesTable->setVisible(!m_lines.empty());
    // Preselects the way the invoice was paid. A sale without one leaves the box untouched, which
    // after change() means nothing chosen.
    if (sale.paymentMethodId)
        m_payment->setChosenId(*sale.paymentMethodId);
    m_notes->setPlainText(creditNoteNotesFor(sale));
    m_chosenTitle->setText(invoiceTitle(sale));
    m_chosenLine->setText(format::date(sentCreatedAt(sale)) + QStringLiteral("  \u2022  ") + format::money(sale.total));
    // Called directly so that the totals are right for an invoice without items as well.
    refreshTotals();
    showStep1();
}

// m_lines holds plain pointers to the rows placed in m_rows, so both are emptied together; a
// pointer left behind would later be read by form() or refreshTotals().
void CreditNoteForm::clearLines()
{
    m_rows->clear();
    m_lines.clear();
}

// Goes back to the picker and drops what came from the invoice: sale, lines, payment method and
// notes. The status and the search text stay as the user left them.
void CreditNoteForm::change()
{
    // Ends the session, so a reply still on its way fails the check in load() and cannot fill the
    // form again.
    m_pick.close();
    m_loadingSale = false;
    m_sale.reset();
    clearLines();
    m_payment->setChosenId(std::nullopt);
    m_notes->clear();
    showStep1();
}

// Collects the current input into a draft. Lines come in the order of the rows, without those
// removed, and their numbers are still the texts as typed. Before an invoice is picked the sale is
// empty and there are no lines.
CreditNoteDraft CreditNoteForm::form() const
{
    CreditNoteDraft f;
    f.sale = m_sale;
    for (const CreditLineRow* row : m_lines)
        f.lines.push_back(row->line());
    f.paymentMethodId = m_payment->chosenId();
    f.status = m_status->value();
    f.notes = m_notes->toPlainText();
    return f;
}

// Recomputes the whole block from the rows' current texts, so it can be called after any change.
// With no rows it still runs, on an empty list.
void CreditNoteForm::refreshTotals()
{
    std::vector<CreditLine> lines;
    for (const CreditLineRow* row : m_lines)
        lines.push_back(row->line());
    const CreditTotals t = creditNoteTotals(lines);
    std::vector<TotalsRow> rows{{QStringLiteral("Subtotal"), format::money(t.subtotal)}};
    // Discount and tax get a row when above zero; subtotal and total are shown regardless. A
    // discount of 50 with no tax gives three rows: Subtotal, Discount and Total.
    if (t.discount > 0)
        rows.push_back({QStringLiteral("Discount"), QStringLiteral("\u2212 ") + format::money(t.discount)});
    if (t.tax > 0)
        rows.push_back({QStringLiteral("Tax"), format::money(t.tax)});
    rows.push_back({QStringLiteral("Total"), format::money(t.total), theme::secondary, true, true});
    m_totals->setRows(std::move(rows));
}

// Sends a snapshot of the form, so later typing does not alter what this call checks and sends.
// creditNoteCreateRefusal() judges that same draft. The body builder refers to f, a local, and is
// thus usable only until submit() returns.
void CreditNoteForm::submit()
{
    const CreditNoteDraft f = form();
    // The form may be closed before the reply comes. The success handler therefore holds this
    // pointer, null by then, and its own copy of the callback instead of reading members.
    QPointer<CreditNoteForm> self(this);
    submitDocument({this, m_submit, [this](const QString& text) { setError(text); }, QStringLiteral("/credit-notes"),
                    [] { appState().creditNotesListProvider.invalidate(); }, kCreditNoteCreateFailed,
                    [self, onCreated = m_onCreated](const Json& reply) {
                        // The callback may be empty, and calling an empty std::function throws.
                        // When it is set, it must accept a null form.
                        if (onCreated)
                            onCreated(self.data(), createdText(reply), createdId(reply));
                    }},
                   creditNoteCreateRefusal(f), [&f] { return creditNoteCreateBody(f); });
}

} // namespace orv::sales
