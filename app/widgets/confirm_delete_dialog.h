#pragma once
// The question before a delete: a bold title, a sentence ending in "This cannot be undone.",
// "Cancel" (no) and a red "Delete" (yes). Any other way of closing it answers no.
#include "widgets/overlay_dialog.h"

#include <QCoro/QCoroTask>

namespace orv {

class TextButton;

class ConfirmDeleteDialog : public OverlayDialog {
    Q_OBJECT
public:
    // Opens the question over context's window; answer gets the reply once.
    // action names the red button ("Void" for a reversal that deletes nothing).
    static ConfirmDeleteDialog* ask(QWidget* context, const QString& title, const QString& sentence,
                                    std::function<void(bool)> answer,
                                    const QString& action = QStringLiteral("Delete"));
    // The same, awaited: true only for the red action.
    static QCoro::Task<bool> confirm(QWidget* context, QString title, QString sentence,
                                     QString action = QStringLiteral("Delete"));

    TextButton* cancelButton() const { return m_cancel; }
    TextButton* deleteButton() const { return m_delete; }

    static inline const QColor kDeleteRed{0xDC, 0x26, 0x26};

private:
    ConfirmDeleteDialog(QWidget* context, const QString& title, const QString& sentence);

    TextButton* m_cancel;
    TextButton* m_delete;
};

} // namespace orv
