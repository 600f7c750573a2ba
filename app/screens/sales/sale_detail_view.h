#pragma once
// One sale opened from the invoice list: "Back to Invoices" over the loading circle, the failure
// (no cache fallback) or the invoice's cards.
#include "models/sales_documents_models.h"
#include "screens/sales/document_detail_view.h"

#include <optional>

namespace orv::sales {

class SaleDetailView : public DocumentDetailView {
    Q_OBJECT
public:
    explicit SaleDetailView(QWidget* parent = nullptr);

    QString saleId() const { return documentId(); }
    const std::optional<ApiSale>& sale() const { return m_sale; }

protected:
    void read(const Json& reply) override { m_sale = ApiSale::fromJson(reply); }
    void forget() override { m_sale.reset(); }
    QWidget* buildBody(QWidget* parent) override;

private:
    std::optional<ApiSale> m_sale;
};

} // namespace orv::sales
