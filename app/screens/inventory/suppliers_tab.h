#pragma once
// The suppliers tab: the organisation's suppliers fifteen to a page with a debounced search, and
// an inline form above them that adds or edits one. The form and the list scroll together under
// a fixed tool row. Each opening of the form is its own session: a reply for a form closed or
// replaced meanwhile still refreshes the lists, and shows its failure in the red message bar.
#include "models/inventory_models.h"
#include "widgets/list_page.h"
#include "widgets/record_form.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orv {

class InlineFormCard;

namespace inventory {

class SuppliersTab : public QWidget {
    Q_OBJECT
public:
    explicit SuppliersTab(QWidget* parent = nullptr);
    ~SuppliersTab() override;

    std::int64_t page() const { return m_list->page(); }
    QString appliedSearch() const { return m_list->search(); }
    void setPage(std::int64_t page);
    void applySearch(const QString& text);

    // The inline form. Opening one while another is open replaces it.
    bool isFormOpen() const { return m_record.isOpen(); }
    void openCreate();
    void openEdit(const ApiSupplier& supplier);
    void closeForm();
    void submit();
    InlineFormCard* form() const { return m_record.card(); }
    std::optional<QString> editingId() const { return m_record.editingId(); }

    QCoro::Task<> deleteSupplier(ApiSupplier supplier);

private:
    void openForm(std::optional<ApiSupplier> editing);

    ListPage<ApiSuppliersResponse, ApiSupplier>* m_list;
    RecordForm<ApiSupplier> m_record;
    QLineEdit* m_name = nullptr;
    QWidget* m_nameBox = nullptr;
    QLineEdit* m_pin = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_phone = nullptr;
    QPlainTextEdit* m_notes = nullptr;
};

} // namespace inventory
} // namespace orv
