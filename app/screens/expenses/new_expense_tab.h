#pragma once
// "Record New Expense": a type and the account that paid, the amount, merchant, date and a note.
// Each pick-list shows a thin bar while it loads and its failure in its place; the form checks
// its fields only on "Record Expense". A reply after the tab is gone still refreshes the lists
// and reports in the message bar.
#include "core/json.h"
#include "state/subscription.h"

#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace orv {

class BusySlot;
class DateField;
class FormBanner;
class IdComboBox;
class TextButton;

namespace expenses {

class NewExpenseTab : public QWidget {
    Q_OBJECT
public:
    explicit NewExpenseTab(QWidget* parent = nullptr);
    ~NewExpenseTab() override;

    void submit();

    // What stands in a pick-list's place.
    enum class PickState { List, Loading, Error };
    PickState typeState() const;
    PickState accountState() const;
    QString typeErrorText() const;
    QString accountErrorText() const;

    bool isSaving() const;

private:
    void refreshTypes();
    void refreshAccounts();
    void setError(const QString& text);
    void setSaving(bool saving);
    QCoro::Task<> send(Json body);

    QStackedWidget* m_typeStack;
    QStackedWidget* m_accountStack;
    QLabel* m_typeError;
    QLabel* m_accountError;
    IdComboBox* m_type;
    IdComboBox* m_account;
    QLineEdit* m_amount;
    QLineEdit* m_merchant;
    QPlainTextEdit* m_description;
    DateField* m_date;
    QWidget* m_typeCell;
    QWidget* m_accountCell;
    QWidget* m_amountCell;
    FormBanner* m_error;
    BusySlot* m_save;
    TextButton* m_cancel;
    Subscription m_typesWatch;
    Subscription m_accountsWatch;
};

// A pick-list's place: the list, a thin green bar while it loads, or "Error: " and the failure.
QStackedWidget* pickPlace(QWidget* list, QLabel** error, QWidget* parent);

} // namespace expenses
} // namespace orv
