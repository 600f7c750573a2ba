#pragma once
// "New Credit Note": pick the original invoice among the recent sales (filtered as typed), which
// is fetched anew and copied into credit lines; then the payment method, status and notes, the
// totals and "Create Credit Note". Each form is one opening: a reply for a form that was closed
// or replaced still refreshes the list and reports through onCreated / the message bar, but
// changes no form.
#include "core/json.h"
#include "screens/sales/credit_note_rules.h"
#include "state/subscription.h"
#include "widgets/form_session.h"

#include <QCoro/QCoroTask>
#include <QFrame>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orv {

class BusySlot;
class DecimalLineEdit;
class DocTable;
class FormBanner;
class IdComboBox;
class LineRows;
class StatusToggle;
class TotalsBlock;

namespace sales {

class CreditLineRow;

class CreditNoteForm : public QFrame {
    Q_OBJECT
public:
    // form: the form that sent it, or null once that form is gone.
    // form is null once closed; id is the new note's, when the reply names it.
    using Created = std::function<void(CreditNoteForm* form, const QString& text, const std::optional<QString>& id)>;
    explicit CreditNoteForm(Created onCreated, QWidget* parent = nullptr);
    ~CreditNoteForm() override;

    // Fetches the invoice and fills the form from it; the newest pick wins.
    void pick(const QString& saleId);
    // "Change": back to the picker, filtered by the last query.
    void change();
    void submit();
    CreditNoteDraft form() const;

    bool isLoadingSale() const { return m_loadingSale; }
    const std::optional<ApiSale>& chosenSale() const { return m_sale; }
    const std::vector<QString>& pickerIds() const { return m_pickerIds; }
    int lineCount() const { return int(m_lines.size()); }
    CreditLineRow* line(int i) const { return m_lines[std::size_t(i)]; }

private:
    QCoro::Task<> load(QString id, FormSession::Id session);
    void fill(const ApiSale& sale);
    void clearLines();
    void showPicker();
    void showStep1();
    void showMethods();
    void refreshTotals();
    void setError(const QString& text);

    Created m_onCreated;
    std::optional<ApiSale> m_sale;
    bool m_loadingSale = false;
    FormSession m_pick;
    QString m_query;
    std::vector<QString> m_pickerIds;
    std::vector<CreditLineRow*> m_lines;
    FormBanner* m_error;
    QWidget* m_pickerPage;
    QLineEdit* m_search;
    QWidget* m_pickerLoading;
    DocTable* m_picker;
    QWidget* m_pickerEmptyBox;
    QLabel* m_pickerEmpty;
    QWidget* m_loadingPage;
    QWidget* m_chosenPage;
    QLabel* m_chosenTitle;
    QLabel* m_chosenLine;
    QWidget* m_chosenSteps;
    QWidget* m_noItems;
    QWidget* m_linesTable;
    LineRows* m_rows;
    IdComboBox* m_payment;
    StatusToggle* m_status;
    QPlainTextEdit* m_notes;
    TotalsBlock* m_totals;
    BusySlot* m_submit;
    Subscription m_recentWatch;
    Subscription m_methodsWatch;
};

// One credit line: the product's name, the three number fields and the line total.
class CreditLineRow : public QWidget {
    Q_OBJECT
public:
    CreditLineRow(const CreditLine& line, QWidget* parent = nullptr);

    CreditLine line() const;

    static constexpr int kStretch[5] = {4, 1, 2, 1, 2};

signals:
    void edited();

private:
    CreditLine m_line; // the fixed parts: product, name, tax per unit
    DecimalLineEdit* m_qty;
    DecimalLineEdit* m_price;
    DecimalLineEdit* m_discount;
    QLabel* m_total;
};

} // namespace sales
} // namespace orv
