#pragma once
// Adds or edits one product category: a required name and an optional description, both sent
// trimmed (the description always, so an edit can clear it). Only "Cancel" or a successful save
// closes it; a click beside it does not. A failure shows inside the dialog, or in the red
// message bar once the dialog is gone; a save always runs onSaved.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "widgets/save_dialog.h"

#include <functional>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace orv::inventory {

inline const QString kCategoryNameRequired = QStringLiteral("Category name is required.");
inline const QString kCategoryFailed = QStringLiteral("Failed to save category.");
// The body: "name" and "description", both trimmed, the description always.
Json categoryBody(const QString& name, const QString& description);

class CategoryDialog : public SaveDialog {
    Q_OBJECT
public:
    static CategoryDialog* open(QWidget* context, std::optional<ApiCategory> editing, std::function<void()> onSaved);

    void submit() override;

    static constexpr int kWidth = 360;

private:
    CategoryDialog(QWidget* context, std::optional<ApiCategory> editing, std::function<void()> onSaved);

    std::optional<ApiCategory> m_editing;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_description = nullptr;
};

} // namespace orv::inventory
