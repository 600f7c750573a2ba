/*
 * Fills the document detail frame for one sale by handing the stored sale and the link opener to
 * the shared card builder.
 */
#include "screens/sales/sale_detail_view.h"

#include "screens/sales/sale_detail_cards.h"

namespace orv::sales {

SaleDetailView::SaleDetailView(QWidget* parent)
    : DocumentDetailView(QStringLiteral("Back to Invoices"), QStringLiteral("/sales"), parent)
{
    setObjectName(QStringLiteral("saleDetailView"));
    backButton()->setObjectName(QStringLiteral("backToInvoices"));
}

QWidget* SaleDetailView::buildBody(QWidget* parent)
{
    // Dereferences m_sale, so read() must have stored a sale first.
    return saleDetailBody(*m_sale, &DocumentDetailView::openVerificationLink, parent);
}

} // namespace orv::sales
