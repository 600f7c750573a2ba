/*
 * Shows purchase orders as a paged list and opens one inline form above it to create or edit an
 * order. The list asks for its data by page, search text and m_status together, so a change of
 * filter has to restart it. m_form is the shared state: it is null while no form is open, and the
 * pick-list watchers, the empty view's button and submit() all test it. Saving runs from submit()
 * through the field checks and the banner checks to save(), which outlives the form and uses the
 * slot's session number to tell whether its reply still belongs to the form on screen.
 */
#include "screens/inventory/purchases_tab.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/inventory/purchase_form.h"
#include "screens/inventory/purchases_rules.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/inline_form_slot.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/record_send.h"
#include "widgets/search_strip.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

namespace orv::inventory {


namespace {

const QString kNew = QStringLiteral("New Purchase");

// The cells stand in the order of setup.columns in the constructor; a column added or moved there
// has to be added or moved here too. The "Actions" column gets no cell from here.
DocRow rowOf(const ApiPurchase& p)
{
    DocCell invoice = DocCell::mono(invoiceText(p.supplierInvoiceNumber), true);
    invoice.color = theme::primary;
    return {
        invoice,
        DocCell::plain(p.vendorName.value_or(format::kMissing), true),
        DocCell::plain(p.paymentMethodName.value_or(format::kMissing)),
        DocCell::figure(purchaseDateText(p.purchaseDate)),
        DocCell::money(p.totalAmount, true),
        DocCell::tinted(statusLook(p.status)),
    };
}

// Works for any element type with an id; label picks the text shown for it. The ids are what the
// form gets back as the choice, so two entries with the same name stay distinct.
template <class T, class F>
std::vector<IdComboBox::Item> itemsOf(const Query<std::vector<T>>& query, F label)
{
    // While a pick-list loads or after it fails the form offers nothing from it.
    std::vector<IdComboBox::Item> items;
    if (const auto* list = query.get().valueOrNull()) {
        items.reserve(list->size());
        for (const T& t : *list)
            items.push_back({t.id, label(t)});
    }
    return items;
}

} // namespace

PurchasesTab::PurchasesTab(QWidget* parent)
    : QWidget(parent), m_suppliers(appState().allSuppliersProvider), m_methods(appState().paymentMethodsProvider),
      m_products(appState().allProductsProvider)
{
    setObjectName(QStringLiteral("purchasesTab"));
    setAccessibleName(QStringLiteral("Purchases"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ListSetup setup;
    setup.name = QStringLiteral("purchases");
    // Short of width, the purchase date shows under the invoice number.
    DocColumn purchaseDate{QStringLiteral("Purchase Date"), 1.6};
    // An index into setup.columns, where 0 is "Invoice #". It is set before the column is copied
    // into the list below, and it has to follow if the invoice column moves.
    purchaseDate.foldInto = 0;
    setup.columns = {{QStringLiteral("Invoice #"), 1.3},
                    {QStringLiteral("Supplier"), 2.1},
                    {QStringLiteral("Payment"), 1.3},
                    purchaseDate,
                    {QStringLiteral("Total"), 1.8},
                    {QStringLiteral("Status"), 1.3},
                    {QStringLiteral("Actions"), 0.9}};
    setup.searchHint = QStringLiteral("Search purchases…");
    setup.addLabel = kNew;
    setup.onAdd = [this] { openCreate(); };
    setup.formSlot = true;
    setup.countOverRows = true;
    setup.emptyIcon = Icon::Receipt;
    setup.failureIcon = Icon::CloudOff;
    ListPage<ApiPurchasesResponse, ApiPurchase>::Look look{
        [](const ApiPurchasesResponse& r) { return PagedReply<ApiPurchase>{r.count, r.per, &r.purchases}; },
        purchaseCountText, [](const QString&) { return QStringLiteral("No purchases yet."); }, rowOf};
    // "New Purchase" is offered only while no form is open, whatever the search.
    look.invitesNow = [this] { return m_form == nullptr; };
    // The status filter is the tab's own part of the key.
    m_list = new ListPage<ApiPurchasesResponse, ApiPurchase>(
        std::move(setup),
        [this](std::int64_t page, const QString& search) {
            // m_status is read at each request rather than captured, so restart() after a new
            // filter asks with the new value.
            return appState().purchasesFamily(PageSearchStatus{int(page), search, m_status});
        },
        [] { appState().purchasesFamily.invalidateAll(); }, std::move(look),
        {{Icon::Edit, theme::textMuted, QStringLiteral("Edit"), [this](const ApiPurchase& p) { openEdit(p); }},
         {Icon::Delete, theme::danger, QStringLiteral("Delete"), [this](const ApiPurchase& p) { deletePurchase(p); }}},
        this);
    m_list->table()->setFitToRows(true);

    SearchStrip* strip = m_list->strip();
    m_filter = new QComboBox(strip);
    m_filter->setObjectName(QStringLiteral("purchaseStatusFilter"));
    m_filter->setAccessibleName(QStringLiteral("Status"));
    m_filter->addItem(QStringLiteral("All statuses"), QString());
    // The label is only shown; the item data is what goes into m_status and from there into the
    // list's key.
    for (const Status& s : statuses())
        m_filter->addItem(s.label, s.value);
    m_filter->setMinimumWidth(150);
    // activated fires for a choice made by the user and not for setCurrentIndex(), so the box can
    // be synchronised inside setStatusFilter() without calling it again.
    connect(m_filter, &QComboBox::activated, this,
            [this](int index) { setStatusFilter(m_filter->itemData(index).toString()); });
    strip->addTool(m_filter);
    strip->setMinimumHeight(strip->sizeHint().height()); // the row keeps its height while the button is hidden
    column->addWidget(m_list);

    // The watches are declared after the queries in the class, so they are destroyed before the
    // queries they watch. An answer that arrives with no form open is dropped by fillPickLists(),
    // and openForm() reads the lists again.
    m_suppliersWatch = m_suppliers.subscribe([this] { fillPickLists(); });
    m_methodsWatch = m_methods.subscribe([this] { fillPickLists(); });
    m_productsWatch = m_products.subscribe([this] { fillPickLists(); });
}

PurchasesTab::~PurchasesTab() = default;

void PurchasesTab::setPage(std::int64_t page) { m_list->setPage(page); }

void PurchasesTab::applySearch(const QString& text) { m_list->applySearch(text); }

// Serves both the drop-down and outside callers, so it also moves the box to the given status. A
// status that the box does not list still becomes the filter, while the box keeps its old entry.
void PurchasesTab::setStatusFilter(const QString& status)
{
    // Compared before m_status is overwritten. Choosing the same status again on page 3 restarts
    // the list, while on page 1 it does nothing.
    const bool changed = status != m_status || m_list->page() != 1;
    m_status = status;
    const int index = m_filter->findData(status);
    if (index >= 0 && index != m_filter->currentIndex())
        m_filter->setCurrentIndex(index);
    if (changed)
        m_list->restart();
}

// Hands over all three lists whichever one changed, so the form needs no knowledge of which query
// answered. It runs on each change and once per opening.
void PurchasesTab::fillPickLists()
{
    if (!m_form)
        return;
    m_form->setSuppliers(itemsOf(m_suppliers, [](const ApiSupplier& s) { return s.name; }));
    m_form->setPaymentMethods(itemsOf(m_methods, [](const ApiPaymentMethod& m) { return m.name; }));
    m_form->setProducts(itemsOf(m_products, [](const ApiProduct& p) { return p.name; }));
}

// No id marks a new purchase; the default Order brings one line with quantity 1 and the status
// "ordered".
void PurchasesTab::openCreate() { openForm(std::nullopt, Order{}); }

void PurchasesTab::openEdit(const ApiPurchase& purchase) { openForm(purchase.id, orderOf(purchase)); }

// The single way to a form, for new and existing purchases alike; editingId stays with the form
// and is handed to save() on submit.
void PurchasesTab::openForm(std::optional<QString> editingId, const Order& order)
{
    // The old form goes first, so its session ends before the new one starts and m_form is not
    // left pointing at it.
    closeForm();
    m_form = new PurchaseForm(std::move(editingId), order, m_list->formSlot());
    connect(m_form, &InlineFormCard::cancelRequested, this, &PurchasesTab::closeForm);
    connect(m_form, &InlineFormCard::saveRequested, this, &PurchasesTab::submit);
    m_list->formSlot()->open(m_form);
    // Needs m_form set. Lists that loaded before this opening would otherwise not reach the form,
    // since the watches report only to an open one.
    fillPickLists();
    m_list->refresh(); // the empty view's button goes while the form is open
    m_form->supplierBox()->setFocus(Qt::OtherFocusReason);
}

// m_form is cleared only once the slot reports that it closed something, and before the refresh,
// because the list asks invitesNow, which reads m_form.
void PurchasesTab::closeForm()
{
    if (!m_list->formSlot()->close())
        return;
    m_form = nullptr;
    m_list->refresh();
}

// The stages run from cheap to final: nothing is sent until the fields pass, refusal() finds
// nothing missing and begin() agrees to start. Each early return leaves the form open with its
// texts.
void PurchasesTab::submit()
{
    if (!m_form || m_form->isSaving())
        return;
    if (!m_form->validate())
        return;
    const Order order = m_form->order();
    if (const std::optional<QString> refused = refusal(order)) {
        m_form->setError(*refused);
        return;
    }
    if (!m_form->begin())
        return;
    m_form->setError(QString());
    // Everything the request needs is copied out here, so save() does not read the form's fields
    // later. The task is not kept: QCoro starts it at once and it runs on after the handle is
    // dropped.
    save(QPointer<PurchasesTab>(this), QPointer<QWidget>(window()), m_list->formSlot()->session(), m_form->editingId(), purchaseBody(order));
}

// Static, with its arguments by value, because the tab can be destroyed while the request is under
// way. The QPointers turn null in that case, and the session tells a replaced form from the
// submitted one.
QCoro::Task<> PurchasesTab::save(QPointer<PurchasesTab> tab, QPointer<QWidget> window, std::uint64_t session,
                                 std::optional<QString> id, Json body)
{
    QCoro::Task<RecordSent> sending = sendRecord(QStringLiteral("/purchases"), std::move(id), std::move(body));
    const std::exception_ptr failure = (co_await std::move(sending)).failure;
    // The pick-lists keep what they loaded: only the list refreshes.
    if (!failure)
        appState().purchasesFamily.invalidateAll();
    // Asked after the wait, since the user may have closed or replaced the form in the meantime.
    // It also covers the use of m_form below, which has no null check of its own.
    const bool same = tab && tab->m_list->formSlot()->isCurrent(session);
    if (!failure) {
        if (same)
            tab->closeForm();
        co_return;
    }
    const QString text = purchaseFailureText(failure);
    if (same) {
        // Ends the busy state before showing the message, so the user can correct the same form
        // and save again.
        tab->m_form->end();
        tab->m_form->setError(text);
    } else if (window) {
        MessageBar::error(window, text);
    }
}

// Takes the purchase by value: the row's record belongs to a list reply that may be replaced while
// the confirmation is open. self guards against the tab itself going away.
QCoro::Task<> PurchasesTab::deletePurchase(ApiPurchase purchase)
{
    QPointer<PurchasesTab> self(this);
    DeleteRequest request;
    request.title = QStringLiteral("Delete Purchase");
    request.sentence = QStringLiteral("Delete invoice ") + invoiceText(purchase.supplierInvoiceNumber) +
                       QStringLiteral("? This cannot be undone.");
    request.prefix = QStringLiteral("/purchases");
    request.id = purchase.id;
    request.serviceMessageAlone = true;
    // The refresh goes through appState() and captures nothing of the tab, so it works even if the
    // tab is gone by then.
    auto deleting =
        deleteWithConfirmation(this, std::move(request), [] { appState().purchasesFamily.invalidateAll(); });
    const bool deleted = co_await std::move(deleting);
    // The form closes only when it holds the purchase just deleted.
    if (deleted && self && self->m_form && self->m_form->editingId() == purchase.id)
        self->closeForm();
}

} // namespace orv::inventory
