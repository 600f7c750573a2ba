#pragma once
// The Quotations tab: the document tab over the quotation descriptor (the list under its status
// chips, the edit panel of status, validity date and notes, the creation form), with one
// quotation's detail in a dialog.
#include "models/sales_documents_models.h"
#include "screens/sales/document_tab.h"

namespace orv::sales {

class QuotationForm;

class QuotationsTab : public DocumentTabOf<QuotationsListResponse, ApiQuotation, QuotationForm> {
    Q_OBJECT
public:
    explicit QuotationsTab(QWidget* parent = nullptr);

    void viewQuotation(const ApiQuotation& quotation);
};

} // namespace orv::sales
