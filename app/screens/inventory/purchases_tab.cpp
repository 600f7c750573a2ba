#include "screens/inventory/purchases_tab.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/inventory/purchase_form.h"
#include "screens/inventory/purchases_rules.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/doc_table.h"
#include "widgets/inline_form_slot.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/record_send.h"
#include "widgets/search_strip.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

namespace pu = purchases;

namespace {

const QString kNew = QStringLiteral("New Purchase");
constexpr int kEdit = 0;
constexpr int kDelete = 1;

DocRow rowOf(const ApiPurchase& p)
{
    DocCell invoice = DocCell::mono(pu::invoiceText(p.supplierInvoiceNumber), true);
    invoice.color = theme::primary;
    return {
        invoice,
        DocCell::plain(p.vendorName.value_or(format::kMissing), true),
        DocCell::plain(p.paymentMethodName.value_or(format::kMissing)),
        DocCell::figure(pu::dateText(p.purchaseDate)),
        DocCell::money(p.totalAmount, true),
        DocCell::tinted(pu::statusLook(p.status)),
        DocCell::actions({{Icon::Edit, theme::textMuted, QStringLiteral("Edit")},
                          {Icon::Delete, theme::danger, QStringLiteral("Delete")}}),
    };
}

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
    column->setSpacing(0);
    m_strip = new SearchStrip(QStringLiteral("Search purchases…"), kNew, [this] { openCreate(); }, SearchStrip::kDelayMs, this);
    connect(m_strip, &SearchStrip::searchApplied, this, [this](const QString& text) { applySearch(text); });
    m_filter = new QComboBox(m_strip);
    m_filter->setObjectName(QStringLiteral("purchaseStatusFilter"));
    m_filter->setAccessibleName(QStringLiteral("Status"));
    m_filter->addItem(QStringLiteral("All statuses"), QString());
    for (const pu::Status& s : pu::statuses())
        m_filter->addItem(s.label, s.value);
    m_filter->setMinimumWidth(150);
    connect(m_filter, &QComboBox::activated, this,
            [this](int index) { setStatusFilter(m_filter->itemData(index).toString()); });
    m_strip->addTool(m_filter);
    m_strip->setMinimumHeight(m_strip->sizeHint().height()); // the row keeps its height while the button is hidden
    column->addWidget(m_strip);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(20, 8, 20, 16);
    pageColumn->setSpacing(12);
    m_formSlot = new InlineFormSlot(m_strip->addButton(), page);
    pageColumn->addWidget(m_formSlot);

    auto* content = new QWidget(page);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(8);
    m_count = plainLabel(QString(), theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::textMuted, content);
    m_count->setObjectName(QStringLiteral("purchasesCount"));
    contentColumn->addWidget(m_count);
    // Short of width, the purchase date shows under the invoice number.
    DocColumn purchaseDate{QStringLiteral("Purchase Date"), 1.6};
    purchaseDate.foldInto = 0;
    m_table = new DocTable({{QStringLiteral("Invoice #"), 1.3},
                            {QStringLiteral("Supplier"), 2.1},
                            {QStringLiteral("Payment"), 1.3},
                            purchaseDate,
                            {QStringLiteral("Total"), 1.8},
                            {QStringLiteral("Status"), 1.3},
                            {QStringLiteral("Actions"), 0.9}},
                           content);
    m_table->setObjectName(QStringLiteral("purchasesTable"));
    m_table->setFitToRows(true);
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int, int icon) {
        if (row < 0 || std::size_t(row) >= m_rows.size())
            return;
        const ApiPurchase purchase = m_rows[std::size_t(row)];
        if (icon == kEdit)
            openEdit(purchase);
        else if (icon == kDelete)
            deletePurchase(purchase);
    });
    contentColumn->addWidget(m_table);
    m_pager = new Pager(Pager::Form::PageOf, content);
    connect(m_pager, &Pager::pageRequested, this, [this](std::int64_t p) { setPage(p); });
    contentColumn->addWidget(m_pager);

    m_body = new ListStateView(content, page);
    m_body->setFailureIcon(Icon::CloudOff);
    m_body->setEmptyIcon(Icon::Receipt);
    m_body->setEmptyAction(new PrimaryButton(kNew, Icon::Add, [this] { openCreate(); }, true));
    connect(m_body, &ListStateView::retryRequested, this, [] { appState().purchasesFamily.invalidateAll(); });
    pageColumn->addWidget(m_body);
    pageColumn->addStretch(1);
    scroll->setWidget(page);
    column->addWidget(scroll, 1);

    m_suppliersWatch = m_suppliers.subscribe([this] { fillPickLists(); });
    m_methodsWatch = m_methods.subscribe([this] { fillPickLists(); });
    m_productsWatch = m_products.subscribe([this] { fillPickLists(); });
    watch();
}

PurchasesTab::~PurchasesTab() = default;

void PurchasesTab::setPage(std::int64_t page)
{
    if (page == m_page)
        return;
    m_page = page;
    watch();
}

void PurchasesTab::applySearch(const QString& text)
{
    const bool changed = text != m_search || m_page != 1;
    m_search = text;
    m_page = 1;
    m_strip->setAppliedSearch(text);
    if (changed)
        watch();
}

void PurchasesTab::setStatusFilter(const QString& status)
{
    const bool changed = status != m_status || m_page != 1;
    m_status = status;
    m_page = 1;
    const int index = m_filter->findData(status);
    if (index >= 0 && index != m_filter->currentIndex())
        m_filter->setCurrentIndex(index);
    if (changed)
        watch();
}

void PurchasesTab::watch()
{
    Query<ApiPurchasesResponse> query = appState().purchasesFamily(PageSearchStatus{int(m_page), m_search, m_status});
    Subscription next = query.subscribe([this] { refresh(); });
    m_query = query;
    m_subscription = std::move(next);
    refresh();
}

void PurchasesTab::refresh()
{
    if (!m_query)
        return;
    const auto& value = m_query->get();
    m_count->hide();
    if (value.hasError()) {
        m_rows.clear();
        m_body->showError(value.errorMessage());
        return;
    }
    const ApiPurchasesResponse* reply = value.valueOrNull();
    if (!reply) {
        m_body->showLoading();
        return;
    }
    const std::int64_t pages = pageCount(reply->count, reply->per);
    if (const auto back = pageAfterEmptyReply(m_page, std::int64_t(reply->purchases.size()), pages)) {
        setPage(*back);
        return;
    }
    m_rows = reply->purchases;
    if (m_rows.empty()) {
        // "New Purchase" is offered only while no form is open.
        m_body->showEmpty(QStringLiteral("No purchases yet."), !m_form);
        return;
    }
    m_count->setText(pu::countText(reply->count));
    m_count->show();
    std::vector<DocRow> rows;
    rows.reserve(m_rows.size());
    for (const auto& p : m_rows)
        rows.push_back(rowOf(p));
    m_table->setRows(std::move(rows));
    m_pager->setPages(m_page, pages);
    m_body->showContent();
}

void PurchasesTab::fillPickLists()
{
    if (!m_form)
        return;
    m_form->setSuppliers(itemsOf(m_suppliers, [](const ApiSupplier& s) { return s.name; }));
    m_form->setPaymentMethods(itemsOf(m_methods, [](const ApiPaymentMethod& m) { return m.name; }));
    m_form->setProducts(itemsOf(m_products, [](const ApiProduct& p) { return p.name; }));
}

void PurchasesTab::openCreate() { openForm(std::nullopt, pu::Order{}); }

void PurchasesTab::openEdit(const ApiPurchase& purchase) { openForm(purchase.id, pu::orderOf(purchase)); }

void PurchasesTab::openForm(std::optional<QString> editingId, const pu::Order& order)
{
    closeForm();
    m_form = new PurchaseForm(std::move(editingId), order, m_formSlot);
    connect(m_form, &InlineFormCard::cancelRequested, this, &PurchasesTab::closeForm);
    connect(m_form, &InlineFormCard::saveRequested, this, &PurchasesTab::submit);
    m_formSlot->open(m_form);
    fillPickLists();
    refresh(); // the empty view's button goes while the form is open
    m_form->supplierBox()->setFocus(Qt::OtherFocusReason);
}

void PurchasesTab::closeForm()
{
    if (!m_formSlot->close())
        return;
    m_form = nullptr;
    refresh();
}

void PurchasesTab::submit()
{
    if (!m_form || m_form->isSaving())
        return;
    if (!m_form->validate())
        return;
    const pu::Order order = m_form->order();
    if (const std::optional<QString> refused = pu::refusal(order)) {
        m_form->setError(*refused);
        return;
    }
    if (!m_form->begin())
        return;
    m_form->setError(QString());
    save(QPointer<PurchasesTab>(this), QPointer<QWidget>(window()), m_formSlot->session(), m_form->editingId(), pu::body(order));
}

QCoro::Task<> PurchasesTab::save(QPointer<PurchasesTab> tab, QPointer<QWidget> window, std::uint64_t session,
                                 std::optional<QString> id, Json body)
{
    QCoro::Task<RecordSent> sending = sendRecord(QStringLiteral("/purchases"), std::move(id), std::move(body));
    const std::exception_ptr failure = (co_await std::move(sending)).failure;
    // The pick-lists keep what they loaded: only the list refreshes.
    if (!failure)
        appState().purchasesFamily.invalidateAll();
    const bool same = tab && tab->m_formSlot->isCurrent(session);
    if (!failure) {
        if (same)
            tab->closeForm();
        co_return;
    }
    const QString text = pu::failureText(failure);
    if (same) {
        tab->m_form->end();
        tab->m_form->setError(text);
    } else if (window) {
        MessageBar::error(window, text);
    }
}

QCoro::Task<> PurchasesTab::deletePurchase(ApiPurchase purchase)
{
    QPointer<PurchasesTab> self(this);
    DeleteRequest request;
    request.title = QStringLiteral("Delete Purchase");
    request.sentence = QStringLiteral("Delete invoice ") + pu::invoiceText(purchase.supplierInvoiceNumber) +
                       QStringLiteral("? This cannot be undone.");
    request.prefix = QStringLiteral("/purchases");
    request.id = purchase.id;
    request.serviceMessageAlone = true;
    auto deleting =
        deleteWithConfirmation(this, std::move(request), [] { appState().purchasesFamily.invalidateAll(); });
    const bool deleted = co_await std::move(deleting);
    // The form closes only when it holds the purchase just deleted.
    if (deleted && self && self->m_form && self->m_form->editingId() == purchase.id)
        self->closeForm();
}

} // namespace orv
