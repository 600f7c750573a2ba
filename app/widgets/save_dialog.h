#pragma once
// A small dialog that adds or edits one record: its title, an error banner, the fields a subclass
// adds, then "Cancel" and the save button. Only "Cancel" or a successful save closes it; a click
// beside it does not. A save always runs onSaved; a failure shows inside the dialog, or in the
// red message bar once the dialog is gone.
#include "core/json.h"
#include "widgets/overlay_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <exception>
#include <functional>
#include <optional>

class QLabel;

namespace orv {

class BusySlot;
class FormBanner;
class PrimaryButton;
class TextButton;

class SaveDialog : public OverlayDialog {
    Q_OBJECT
public:
    using FailureText = QString (*)(const std::exception_ptr& failure);

    QString title() const;
    QString errorText() const;
    bool isSaving() const;
    TextButton* cancelButton() const { return m_cancel; }
    PrimaryButton* saveButton() const { return m_save; }

    // Checks the fields and sends the record.
    virtual void submit() = 0;

protected:
    // `stem` names the parts: "<stem>Dialog", "<stem>Cancel", "<stem>Save".
    SaveDialog(QWidget* context, const QString& stem, int width, const QString& title, std::function<void()> onSaved);
    // Ends the panel with "Cancel" and the save button; call after the fields.
    void addActions(const QString& saveLabel);
    void setError(const QString& text);
    void setSaving(bool saving);
    // Posts the body to `collection`, or puts it to the record `id` of it.
    void save(const QString& collection, std::optional<QString> id, Json body, FailureText failureText);

private:
    static QCoro::Task<> send(QPointer<SaveDialog> dialog, QPointer<QWidget> window, QString collection,
                              std::optional<QString> id, Json body, std::function<void()> onSaved,
                              FailureText failureText);

    QString m_stem;
    std::function<void()> m_onSaved;
    QLabel* m_title = nullptr;
    FormBanner* m_error = nullptr;
    TextButton* m_cancel = nullptr;
    PrimaryButton* m_save = nullptr;
    BusySlot* m_saveSlot = nullptr;
};

} // namespace orv
