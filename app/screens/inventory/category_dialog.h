#pragma once
// Adds or edits one product category: a required name and an optional description, both sent
// trimmed (the description always, so an edit can clear it). Only "Cancel" or a successful save
// closes it; a click beside it does not. A failure shows inside the dialog, or in the red
// message bar once the dialog is gone; a save always runs onSaved.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "widgets/overlay_dialog.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace orv {

class BusySlot;
class FormBanner;
class PrimaryButton;
class TextButton;

namespace categories {
inline const QString kNameRequired = QStringLiteral("Category name is required.");
inline const QString kFailed = QStringLiteral("Failed to save category.");
// The body: "name" and "description", both trimmed, the description always.
Json body(const QString& name, const QString& description);
} // namespace categories

class CategoryDialog : public OverlayDialog {
    Q_OBJECT
public:
    static CategoryDialog* open(QWidget* context, std::optional<ApiCategory> editing, std::function<void()> onSaved);

    QString title() const;
    QLineEdit* nameField() const { return m_name; }
    QPlainTextEdit* descriptionField() const { return m_description; }
    QString errorText() const;
    bool isSaving() const;
    TextButton* cancelButton() const { return m_cancel; }
    PrimaryButton* saveButton() const { return m_save; }

    void submit();

    static constexpr int kWidth = 360;

private:
    CategoryDialog(QWidget* context, std::optional<ApiCategory> editing, std::function<void()> onSaved);
    void setError(const QString& text);
    void setSaving(bool saving);
    static QCoro::Task<> send(QPointer<CategoryDialog> dialog, QPointer<QWidget> window, std::optional<QString> id, Json body,
                              std::function<void()> onSaved);

    std::optional<ApiCategory> m_editing;
    std::function<void()> m_onSaved;
    QLabel* m_title;
    FormBanner* m_error;
    QLineEdit* m_name;
    QPlainTextEdit* m_description;
    TextButton* m_cancel;
    PrimaryButton* m_save;
    BusySlot* m_saveSlot;
};

} // namespace orv
