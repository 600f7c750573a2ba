#pragma once
// One credit note opened from its list: "Back to Credit Notes" over the loading circle, the
// failure, or the cards (the invoice detail's pieces), with the eTIMS block only when verified.
#include "models/sales_documents_models.h"
#include "screens/sales/document_detail_view.h"

#include <optional>

namespace orv::sales {

class CreditNoteDetailView : public DocumentDetailView {
    Q_OBJECT
public:
    explicit CreditNoteDetailView(QWidget* parent = nullptr);

    const std::optional<ApiCreditNote>& note() const { return m_note; }

protected:
    void read(const Json& reply) override { m_note = ApiCreditNote::fromJson(reply); }
    void forget() override { m_note.reset(); }
    QWidget* buildBody(QWidget* parent) override;

private:
    std::optional<ApiCreditNote> m_note;
};

} // namespace orv::sales
