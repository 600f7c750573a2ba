/*
 * Gives the sectioned base screen the sales tabs and builds the widget for the slug it asks for.
 * The base owns the top bar, the watching of the section and the swapping of bodies.
 */
#include "screens/sales/sales_screen.h"

#include "providers/app_state.h"
#include "screens/sales/credit_notes_tab.h"
#include "screens/sales/delivery_notes_tab.h"
#include "screens/sales/invoices_tab.h"
#include "screens/sales/make_sale_tab.h"
#include "screens/sales/quotations_tab.h"

namespace orv::sales {

const std::vector<SectionTab>& SalesScreen::sectionTabs()
{
    static const std::vector<SectionTab> tabs{
        {QStringLiteral("make-sale"), QStringLiteral("Make Sale")},
        {QStringLiteral("invoices"), QStringLiteral("Invoices")},
        {QStringLiteral("credit-notes"), QStringLiteral("Credit Notes")},
        {QStringLiteral("quotations"), QStringLiteral("Quotations")},
        {QStringLiteral("delivery-notes"), QStringLiteral("Delivery Notes")},
    };
    return tabs;
}

SalesScreen::SalesScreen(QWidget* parent)
    : SectionedScreen(appState().salesSectionProvider, sectionTabs(), QStringLiteral("invoices"), QStringLiteral("Sales"), parent)
{
    setObjectName(QStringLiteral("salesScreen"));
    // While the base constructor runs, virtual calls stop at the base's buildTab(), so its first
    // body is a placeholder. This forced refresh replaces it with the real tab although the slug
    // is the same.
    refresh();
}

QWidget* SalesScreen::buildTab(const SectionTab& tab)
{
    // The slugs must match those in sectionTabs(). Tabs are made without a parent because the
    // base's apply() adopts them.
    if (tab.slug == QLatin1String("invoices"))
        return new sales::InvoicesTab;
    if (tab.slug == QLatin1String("make-sale"))
        return new sales::MakeSaleTab;
    if (tab.slug == QLatin1String("credit-notes"))
        return new sales::CreditNotesTab;
    if (tab.slug == QLatin1String("quotations"))
        return new sales::QuotationsTab;
    if (tab.slug == QLatin1String("delivery-notes"))
        return new sales::DeliveryNotesTab;
    return SectionedScreen::buildTab(tab);
}

} // namespace orv::sales
