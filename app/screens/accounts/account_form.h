#pragma once
// The form above the chart that adds or edits one account: code, type and name; the parent,
// the status (editing only) and a description; "Cancel" and the save button in a busy slot.
// A system account keeps its code and type: both are shown but locked.
#include "models/accounting_models.h"
#include "screens/accounts/chart_rules.h"

#include <QFrame>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace orv {

class BusySlot;
class FormBanner;
class PrimaryButton;
class TextButton;

namespace accounts {

class AccountForm : public QFrame {
    Q_OBJECT
public:
    explicit AccountForm(QWidget* parent = nullptr);

    // Fills the form for a new account (none) or the one edited.
    void open(const std::optional<ApiChartAccount>& editing);
    // The parent pick-list from the full list; the chosen parent stays, listed or not. A form out
    // of sight lists them when it next shows (a chart of thousands is not listed for nothing).
    void setAccounts(const std::vector<ApiChartAccount>& all);

    // Shows "Required" under a blank code or name; true when both are filled.
    bool validate();
    AccountInput input() const;
    const std::optional<ApiChartAccount>& editing() const { return m_editing; }

    void setError(const QString& text);
    QString error() const;
    void setSaving(bool saving);
    bool isSaving() const;

    QLineEdit* codeField() const { return m_code; }
    QLineEdit* nameField() const { return m_name; }

signals:
    void cancelRequested();
    void saveRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listParents();
    void setParentId(const QString& id);

    std::optional<ApiChartAccount> m_editing;
    std::vector<ApiChartAccount> m_all;
    bool m_parentsListed = false; // the pick-list shows m_all
    QString m_parentId;
    QLabel* m_title;
    QWidget* m_lock;
    FormBanner* m_banner;
    QLineEdit* m_code;
    QLineEdit* m_name;
    QLineEdit* m_description;
    QComboBox* m_type;
    QComboBox* m_parent;
    QComboBox* m_status;
    QWidget* m_codeCell;
    QWidget* m_nameCell;
    QWidget* m_statusCell;
    TextButton* m_cancel;
    PrimaryButton* m_save;
    BusySlot* m_saveSlot;
};

} // namespace accounts
} // namespace orv
