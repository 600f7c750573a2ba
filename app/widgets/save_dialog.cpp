/*
 * Carries one save from the button press to its answer. The save button calls submit(), which a
 * subclass implements and which hands the checked record to save(). That marks the dialog busy and
 * starts send(), a coroutine that waits for the request and then closes the dialog, shows the
 * failure in it, or falls back to the message bar. addActions() creates the buttons and the busy
 * slot, so it has to run before isSaving(), setSaving() or save().
 */
#include "widgets/save_dialog.h"

#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/record_send.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace orv {

SaveDialog::SaveDialog(QWidget* context, const QString& stem, int width, const QString& title,
                       std::function<void()> onSaved)
    : OverlayDialog(context), m_stem(stem), m_onSaved(std::move(onSaved))
{
    setObjectName(stem + QStringLiteral("Dialog"));
    setPanelWidth(width);
    setClosesOnOutsideClick(false);
    QVBoxLayout* column = panelLayout();
    m_title = plainLabel(title, theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, panel());
    column->addWidget(m_title);
    column->addSpacing(14);

    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, panel());
    m_error->hide();
    column->addWidget(m_error);
}

void SaveDialog::addActions(const QString& saveLabel)
{
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { reject(); }, panel());
    m_cancel->setObjectName(m_stem + QStringLiteral("Cancel"));
    actions->addWidget(m_cancel);
    m_save = new PrimaryButton(saveLabel, Icon::Blank, [this] { submit(); }, true);
    m_save->setObjectName(m_stem + QStringLiteral("Save"));
    m_saveSlot = new BusySlot(m_save, PrimaryButton::Busy::SpinnerForLabel, panel());
    actions->addWidget(m_saveSlot);
    panelLayout()->addLayout(actions);
}

QString SaveDialog::title() const { return m_title->text(); }

// Asks isHidden(), not isVisible(), so a banner that was set is reported even while the dialog
// itself is not on screen.
QString SaveDialog::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

bool SaveDialog::isSaving() const { return m_saveSlot->isBusy(); }

void SaveDialog::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void SaveDialog::setSaving(bool saving)
{
    if (saving)
        m_saveSlot->begin();
    else
        m_saveSlot->end();
    m_cancel->setEnabled(!saving);
    setHeld(saving);
}

// Going busy comes first, then the error of an earlier attempt is cleared. m_onSaved is copied
// into the coroutine, because the dialog may be gone when the answer arrives.
void SaveDialog::save(const QString& collection, std::optional<QString> id, Json body, FailureText failureText)
{
    setSaving(true);
    setError(QString());
    send(QPointer<SaveDialog>(this), QPointer<QWidget>(parentWidget()), collection, std::move(id), std::move(body),
         m_onSaved, failureText);
}

// Static, with every argument taken by value: the coroutine's frame owns what it needs and touches
// no member through a dialog that may have been deleted.
QCoro::Task<> SaveDialog::send(QPointer<SaveDialog> dialog, QPointer<QWidget> window, QString collection,
                               std::optional<QString> id, Json body, std::function<void()> onSaved,
                               FailureText failureText)
{
    QCoro::Task<RecordSent> sending = sendRecord(std::move(collection), std::move(id), std::move(body));
    const std::exception_ptr failure = (co_await std::move(sending)).failure;
    // Looked up after the wait, since the dialog may have been answered or destroyed during it.
    const bool open = dialog && !dialog->isAnswered();
    if (!failure) {
        // Runs whether or not the dialog is still open, because the record was stored either way.
        // Calling an empty std::function would throw, hence the test.
        if (onSaved)
            onSaved();
        if (open)
            dialog->accept();
        co_return;
    }
    const QString text = failureText(failure);
    if (open) {
        // Ends the busy state so that the user can correct the fields and try again.
        dialog->setSaving(false);
        dialog->setError(text);
    } else if (window) {
        MessageBar::error(window, text);
    }
}

} // namespace orv
