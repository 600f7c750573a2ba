#pragma once
// "Edit Expense": the type, amount, merchant, date and note of one recorded expense. The account
// that paid it is shown, not edited. Each opening is one session: a reply for an earlier one
// still refreshes the list and reports in the message bar, but changes no form.
#include "core/json.h"
#include "models/accounting_models.h"
#include "state/subscription.h"
#include "widgets/form_session.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace orv {

class BusySlot;
class DateField;
class FormBanner;
class IdComboBox;
class TapButton;
class TextButton;

namespace expenses {

class ExpenseEditForm : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseEditForm(QWidget* parent = nullptr);

    // Starts a session on expense: its values in the fields, no messages.
    void start(const ApiExpense& expense);
    // Ends the session: its reply then reports in the message bar.
    void finish();
    void submit();

    QString typeId() const { return m_typeId; }
    bool isSaving() const;
    bool typeListShown() const;

signals:
    void closeRequested();
    // An update this form sent was accepted while its session was still open, shown or not.
    void saved();

private:
    void refreshTypes();
    void setError(const QString& text);
    void setSaving(bool saving);
    QCoro::Task<> send(QString id, Json body, std::uint64_t session);

    FormSession m_session;
    QString m_id;
    QString m_typeId;
    QString m_typeName;
    // The date as the server sent it, sent back while the field shows the day it started with.
    QString m_receivedDate;
    QStackedWidget* m_typeStack;
    QLabel* m_typeError;
    IdComboBox* m_type;
    QLineEdit* m_amount;
    QLineEdit* m_merchant;
    QPlainTextEdit* m_description;
    DateField* m_date;
    QLabel* m_accountText;
    QWidget* m_typeCell;
    QWidget* m_amountCell;
    FormBanner* m_error;
    BusySlot* m_save;
    TextButton* m_cancel;
    TapButton* m_back;
    Subscription m_typesWatch;
};

} // namespace expenses
} // namespace orv
