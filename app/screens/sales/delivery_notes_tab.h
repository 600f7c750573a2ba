#pragma once
// The Delivery Notes tab: the document tab over the delivery-note descriptor (the list under its
// status chips, the edit panel of status, delivery date, shipping method, address and notes, the
// creation form), with one note in a dialog.
#include "models/sales_documents_models.h"
#include "screens/sales/document_tab.h"

namespace orv::sales {

class DeliveryNoteForm;

class DeliveryNotesTab : public DocumentTabOf<DeliveryNotesListResponse, ApiDeliveryNote, DeliveryNoteForm> {
    Q_OBJECT
public:
    explicit DeliveryNotesTab(QWidget* parent = nullptr);

    void viewNote(const ApiDeliveryNote& note);
};

} // namespace orv::sales
