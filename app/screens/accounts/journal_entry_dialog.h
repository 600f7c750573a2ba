#pragma once
// One journal entry with its lines, fetched afresh when the dialog opens: the date, status,
// source and memo, the lines with their debits and credits, the totals worked out from the
// lines, and "Void Entry" for a posted entry (after a question; the server posts the reversal).
#include "models/accounting_models.h"
#include "state/query.h"
#include "state/subscription.h"
#include "widgets/doc_detail_dialog.h"

#include <QCoro/QCoroTask>

#include <optional>

class QLabel;

namespace orv {

class BusySlot;
class DocTable;

namespace accounts {

class JournalEntryDialog : public DocDetailDialog {
    Q_OBJECT
public:
    JournalEntryDialog(QWidget* context, ApiJournalEntry entry);
    ~JournalEntryDialog() override;

    QCoro::Task<> voidEntry();

    const ApiJournalEntry& entry() const { return m_entry; }
    // The shown detail's parts (null until the detail arrives).
    QString debitTotalText() const;
    QString creditTotalText() const;
    // The "Label: value" lines, as "Label: value".
    QStringList facts() const;
    // "Error: …" while the detail failed, else empty.
    QString errorText() const;
    bool isLoadingDetail() const;

    static constexpr int kWidth = 680;

private:
    void refresh();
    QWidget* detailView(const ApiJournalEntry& entry);

    ApiJournalEntry m_entry;
    std::optional<Query<ApiJournalEntry>> m_query;
    Subscription m_watch;
    QWidget* m_content = nullptr;
    DocTable* m_lines = nullptr;
    BusySlot* m_void = nullptr;
    QLabel* m_debitTotal = nullptr;
    QLabel* m_creditTotal = nullptr;
    QLabel* m_error = nullptr;
};

} // namespace accounts
} // namespace orv
