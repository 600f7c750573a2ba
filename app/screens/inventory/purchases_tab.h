#pragma once
// The purchases tab: purchase orders fifteen to a page with a debounced search and a status
// filter, and an inline form above them that creates or edits one. The form and the list scroll
// together under a fixed tool row. Each opening of the form is its own session: a reply for a
// form closed or replaced meanwhile still refreshes the list, and shows its failure in the red
// message bar.
#include "models/catalogue_models.h"
#include "models/inventory_models.h"
#include "state/query.h"
#include "state/subscription.h"
#include "widgets/list_page.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;

namespace orv::inventory {

class PurchaseForm;
struct Order;

class PurchasesTab : public QWidget {
    Q_OBJECT
public:
    explicit PurchasesTab(QWidget* parent = nullptr);
    ~PurchasesTab() override;

    std::int64_t page() const { return m_list->page(); }
    QString appliedSearch() const { return m_list->search(); }
    QString statusFilter() const { return m_status; }
    void setPage(std::int64_t page);
    void applySearch(const QString& text);
    void setStatusFilter(const QString& status);

    // The inline form. Opening one while another is open replaces it.
    bool isFormOpen() const { return m_form != nullptr; }
    void openCreate();
    void openEdit(const ApiPurchase& purchase);
    void closeForm();
    void submit();
    PurchaseForm* form() const { return m_form; }

    QCoro::Task<> deletePurchase(ApiPurchase purchase);

private:
    void fillPickLists();
    void openForm(std::optional<QString> editingId, const Order& order);
    static QCoro::Task<> save(QPointer<PurchasesTab> tab, QPointer<QWidget> window, std::uint64_t session,
                              std::optional<QString> id, Json body);

    QString m_status;
    ListPage<ApiPurchasesResponse, ApiPurchase>* m_list;
    QComboBox* m_filter;
    Query<std::vector<ApiSupplier>> m_suppliers;
    Query<std::vector<ApiPaymentMethod>> m_methods;
    Query<std::vector<ApiProduct>> m_products;
    Subscription m_suppliersWatch;
    Subscription m_methodsWatch;
    Subscription m_productsWatch;

    PurchaseForm* m_form = nullptr;
};

} // namespace orv::inventory
