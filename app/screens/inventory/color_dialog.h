#pragma once
// Adds or edits one product colour: a required name and a hex code sent as typed (trimmed, never
// checked). A new colour starts at "#0284c7". Only "Cancel" or a successful save closes it; a
// save always runs onSaved, and a failure shows inside the dialog, or in the red message bar
// once the dialog is gone.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "widgets/overlay_dialog.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

namespace orv {

class BusySlot;
class FormBanner;
class PrimaryButton;
class TextButton;

class ColorDialog : public OverlayDialog {
    Q_OBJECT
public:
    static ColorDialog* open(QWidget* context, std::optional<ApiColor> editing, std::function<void()> onSaved);

    QString title() const;
    QLineEdit* nameField() const { return m_name; }
    QLineEdit* hexField() const { return m_hex; }
    QString errorText() const;
    bool isSaving() const;
    TextButton* cancelButton() const { return m_cancel; }

    void submit();

    static constexpr int kWidth = 340;

private:
    ColorDialog(QWidget* context, std::optional<ApiColor> editing, std::function<void()> onSaved);
    void setError(const QString& text);
    void setSaving(bool saving);
    static QCoro::Task<> send(QPointer<ColorDialog> dialog, QPointer<QWidget> window, std::optional<QString> id,
                              Json body, std::function<void()> onSaved);

    std::optional<ApiColor> m_editing;
    std::function<void()> m_onSaved;
    QLabel* m_title;
    FormBanner* m_error;
    QLineEdit* m_name;
    QLineEdit* m_hex;
    TextButton* m_cancel;
    PrimaryButton* m_save;
    BusySlot* m_saveSlot;
};

} // namespace orv
