#pragma once
// The organisation's default customer, payment method and paper size. The settings query alone
// decides between the spinner, its failure and the form; the choices are filled once, when the
// settings and both pick-lists are at hand, and later refreshes never overwrite them. Saving
// waits for that fill. A save writes all three keys at once and ends in a green or red banner;
// one that ends after the panel closed reports in the window's message bar.
#include "screens/settings/default_settings_rules.h"
#include "state/subscription.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace orv {

class BusySlot;
class ListStateView;
class TapButton;
class TextButton;

namespace settings {

class PickerField;

class DefaultSettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit DefaultSettingsPanel(QWidget* parent = nullptr);

    static inline const QString kTitle = QStringLiteral("Default Settings");

    bool isInitialised() const { return m_initialised; }
    bool isSaving() const;
    bool canSave() const { return m_initialised; }
    const settings::DefaultChoices& choices() const { return m_choices; }
    const std::optional<QString>& successMessage() const { return m_success; }
    const std::optional<QString>& errorMessage() const { return m_error; }

    // What the controls do.
    void save();
    void openCustomerPicker();
    void openMethodPicker();
    void chooseCustomer(std::optional<ApiCustomer> customer);
    void chooseMethod(std::optional<ApiPaymentMethod> method);
    void choosePaper(int index);

private:
    void refresh();
    void retrySettings();
    void retryLists();
    void showChoices();
    void updateSaveState();
    void setMessages(std::optional<QString> success, std::optional<QString> error);
    QWidget* section(const QString& name, const QString& title, const QString& description, QWidget* content);
    QCoro::Task<> runSave();

    std::shared_ptr<settings::SettingsByKey> m_known = std::make_shared<settings::SettingsByKey>();
    settings::DefaultChoices m_choices;
    bool m_initialised = false;
    std::optional<QString> m_success;
    std::optional<QString> m_error;

    ListStateView* m_states;
    QScrollArea* m_scroll;
    QWidget* m_page;
    QVBoxLayout* m_banners;
    PickerField* m_customerField;
    QVBoxLayout* m_customerCard;
    PickerField* m_methodField;
    QVBoxLayout* m_methodCard;
    QComboBox* m_paper;
    QLabel* m_paperCurrent;
    TapButton* m_saveButton;
    BusySlot* m_slot;
    QLabel* m_savingText;
    QLabel* m_saveLine;
    TextButton* m_listsRetry;
    Subscription m_settingsWatch;
    Subscription m_customersWatch;
    Subscription m_methodsWatch;
};

} // namespace settings
} // namespace orv
