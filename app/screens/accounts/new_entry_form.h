#pragma once
// "New Journal Entry": the entry date, an optional memo and two or more lines, each debiting or
// crediting one account. Posting checks the fields, then that the complete lines balance, and
// sends them. The form keeps what was typed when it is hidden; reset() starts a fresh entry.
// A reply after reset() or after the form is gone still refreshes the list and reports in the
// message bar, but changes no form.
#include "models/accounting_models.h"
#include "screens/accounts/journal_rules.h"
#include "widgets/form_session.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <cstdint>
#include <functional>
#include <vector>

class QComboBox;
class QLineEdit;

namespace orv {

class BusySlot;
class DateField;
class FormBanner;
class IdComboBox;
class LineRows;
class TextButton;

namespace accounts {

// One line: account, debit or credit, amount and description, each with room for its message.
class EntryLineRow : public QWidget {
    Q_OBJECT
public:
    explicit EntryLineRow(QWidget* parent = nullptr);

    EntryFormLine line() const;
    void setAccounts(const std::vector<ApiChartAccount>& accounts);
    // Shows each field's message; true when all pass.
    bool validate();


    static constexpr int kTypeWidth = 100;

private:
    IdComboBox* m_account;
    QComboBox* m_type;
    QLineEdit* m_amount;
    QLineEdit* m_description;
    QWidget* m_accountCell;
    QWidget* m_amountCell;
};

class NewEntryForm : public QFrame {
    Q_OBJECT
public:
    explicit NewEntryForm(QWidget* parent = nullptr);
    ~NewEntryForm() override;

    // Today's date, an empty memo, two fresh lines, no messages.
    void reset();
    void setAccounts(std::vector<ApiChartAccount> accounts);
    void addLine();
    void submit();

    int lineCount() const;
    EntryLineRow* line(int i) const;
    LineRows* rows() const { return m_rows; }
    bool isSaving() const;

signals:
    void cancelRequested();
    // A post this form sent was accepted, while its session was still open.
    void posted();

private:
    QCoro::Task<> send(Json body, std::uint64_t session);
    void setError(const QString& text);
    void setSaving(bool saving);

    std::vector<ApiChartAccount> m_accounts;
    FormSession m_session;
    FormBanner* m_error;
    DateField* m_date;
    QWidget* m_dateCell;
    QLineEdit* m_memo;
    LineRows* m_rows;
    TextButton* m_cancel;
    BusySlot* m_post;
};

} // namespace accounts
} // namespace orv
