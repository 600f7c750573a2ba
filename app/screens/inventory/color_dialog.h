#pragma once
// Adds or edits one product colour: a required name and a hex code sent as typed (trimmed, never
// checked). A new colour starts at "#0284c7". Only "Cancel" or a successful save closes it; a
// save always runs onSaved, and a failure shows inside the dialog, or in the red message bar
// once the dialog is gone.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "widgets/save_dialog.h"

#include <functional>
#include <optional>

class QLineEdit;

namespace orv::inventory {

class ColorDialog : public SaveDialog {
    Q_OBJECT
public:
    static ColorDialog* open(QWidget* context, std::optional<ApiColor> editing, std::function<void()> onSaved);

    void submit() override;

    static constexpr int kWidth = 340;

private:
    ColorDialog(QWidget* context, std::optional<ApiColor> editing, std::function<void()> onSaved);

    std::optional<ApiColor> m_editing;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_hex = nullptr;
};

} // namespace orv::inventory
