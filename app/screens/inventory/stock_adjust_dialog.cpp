/*
 * Builds a small form for one product's stock change, checks it through adjustBody() and posts the
 * result. submit() turns the fields into either a JSON body or a refusal text; only a body
 * switches the dialog to its saving state and reaches post(). The busy flag lives in m_applySlot,
 * and isSaving() reads it to block a second submit. post() is a static coroutine holding its own
 * copies, so it can finish its work after the dialog has been answered or deleted.
 */
#include "screens/inventory/stock_adjust_dialog.h"

#include "screens/inventory/stock_adjust_rules.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/record_send.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace orv::inventory {


// The base class's open() is called by its qualified name because this static open() hides it.
// Selecting the default "1" lets the first digit typed replace it: typing 5 gives 5, not 15.
StockAdjustDialog* StockAdjustDialog::open(QWidget* context, const ApiProduct& product, std::function<void()> onApplied)
{
    auto* dialog = new StockAdjustDialog(context, product, std::move(onApplied));
    dialog->OverlayDialog::open();
    dialog->m_quantity->setFocus(Qt::OtherFocusReason);
    dialog->m_quantity->selectAll();
    return dialog;
}

// Keeps a copy of the product, so the dialog does not depend on the list row it came from. The
// stock figure shown is the one from the moment of opening.
StockAdjustDialog::StockAdjustDialog(QWidget* context, const ApiProduct& product, std::function<void()> onApplied)
    : OverlayDialog(context), m_product(product), m_onApplied(std::move(onApplied))
{
    setObjectName(QStringLiteral("stockAdjustDialog"));
    setPanelWidth(kWidth);
    QVBoxLayout* column = panelLayout();

    auto* title = plainLabel(QStringLiteral("Adjust Stock"), theme::font(theme::fontSizeTitle, QFont::Bold),
                             theme::onSurface, panel());
    column->addWidget(title);
    column->addSpacing(2);
    auto* name = plainLabel(product.name, theme::font(theme::fontSizeCaption), theme::textMuted, panel());
    name->setObjectName(QStringLiteral("stockProductName"));
    name->setWordWrap(true);
    column->addWidget(name);
    column->addSpacing(16);

    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, panel());
    m_error->setObjectName(QStringLiteral("stockError"));
    m_error->hide();
    column->addWidget(m_error);
    // The error box keeps its gap above "Current Stock" while it shows.
    m_errorGap = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Starts at height 0: a layout skips a hidden banner but not a spacer, so a fixed gap would
    // leave a hole while there is no error. setError() resizes it.
    column->addSpacerItem(m_errorGap);

    m_current = plainLabel(QStringLiteral("Current Stock: ") + QString::number(product.stock),
                           theme::font(theme::fontSizeBody, QFont::DemiBold), theme::onSurface, panel());
    m_current->setObjectName(QStringLiteral("stockCurrent"));
    column->addWidget(m_current);
    column->addSpacing(14);

    m_type = new QComboBox(panel());
    m_type->setObjectName(QStringLiteral("stockType"));
    // The value goes in as item data, which type() reads back; the menu text is only for display.
    for (const auto& t : adjustTypes())
        m_type->addItem(t.menuText, t.value);
    m_type->setCurrentIndex(0);
    column->addWidget(labelledField(QStringLiteral("Adjustment Type"), m_type, panel()));
    column->addSpacing(12);

    m_quantity = new QLineEdit(kDefaultQuantity, panel());
    m_quantity->setObjectName(QStringLiteral("stockQuantity"));
    // Digits only: anything else is refused as it is typed (or pasted).
    m_quantity->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_quantity));
    m_quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    QWidget* quantityBox = labelledField(adjustQuantityLabel(kAddition), m_quantity, panel());
    // Looked up by object name inside the labelled box; if it is not found the pointer is null,
    // and its users check for that.
    m_quantityLabel = quantityBox->findChild<QLabel*>(QStringLiteral("fieldLabel"));
    column->addWidget(quantityBox);
    column->addSpacing(12);
    // A correction sets the stock instead of changing it, so the label switches from "Quantity" to
    // "Set Stock To" with the choice.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        if (m_quantityLabel)
            m_quantityLabel->setText(adjustQuantityLabel(type()));
    });

    m_notes = new QLineEdit(panel());
    m_notes->setObjectName(QStringLiteral("stockNotes"));
    column->addWidget(labelledField(QStringLiteral("Notes (optional)"), m_notes, panel()));
    column->addSpacing(20);
    // Return in either text field acts like "Apply". A repeated press during saving ends at the
    // isSaving() check in submit().
    connect(m_quantity, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_notes, &QLineEdit::returnPressed, this, [this] { submit(); });

    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { reject(); }, panel());
    m_cancel->setObjectName(QStringLiteral("stockCancel"));
    actions->addWidget(m_cancel);
    m_apply = new PrimaryButton(QStringLiteral("Apply"), Icon::Check, [this] { submit(); }, true);
    m_apply->setObjectName(QStringLiteral("stockApply"));
    m_applySlot = new BusySlot(m_apply, panel());
    actions->addWidget(m_applySlot);
    column->addLayout(actions);
}

// With no current item the data is an empty text, which counts as an addition.
QString StockAdjustDialog::type() const { return adjustTypeOrDefault(m_type->currentData().toString()); }

QString StockAdjustDialog::quantityLabel() const { return m_quantityLabel ? m_quantityLabel->text() : QString(); }

QString StockAdjustDialog::currentStockText() const { return m_current->text(); }

// isHidden() reports the banner's own hidden flag, so the text can also be read while the dialog
// as a whole is not on screen; isVisible() would say no there.
QString StockAdjustDialog::errorText() const { return m_error->isHidden() ? QString() : m_error->text(); }

bool StockAdjustDialog::isSaving() const { return m_applySlot->isBusy(); }

// One call keeps the banner and its gap in step: a text shows the box with 14 pixels below it, an
// empty text hides it and brings the gap back to 0.
void StockAdjustDialog::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
    m_errorGap->changeSize(0, text.isEmpty() ? 0 : kErrorGap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // A spacer's changeSize() does not tell the layout; without this the old gap would stay until
    // something else caused a new layout.
    panelLayout()->invalidate();
}

// Both directions pass through here, so the button, "Cancel" and the dialog's held state change
// together.
void StockAdjustDialog::setSaving(bool saving)
{
    if (saving)
        m_applySlot->begin();
    else
        m_applySlot->end();
    m_cancel->setEnabled(!saving);
    setHeld(saving);
}

void StockAdjustDialog::submit()
{
    if (isSaving())
        return;
    const auto body = adjustBody({m_product.id, type(), m_quantity->text(), m_notes->text()});
    // The variant holds either the body or the reason against it. A quantity of 0, for example,
    // ends here with the message in the banner and nothing sent.
    if (const QString* refusal = std::get_if<QString>(&body)) {
        setError(*refusal);
        return;
    }
    // Set before the request starts, so a second press finds isSaving() true. The banner of an
    // earlier attempt is cleared with it.
    setSaving(true);
    setError(QString());
    // onApplied is handed over as a copy, because the member goes with the dialog while the
    // request may still be running.
    post(QPointer<StockAdjustDialog>(this), QPointer<QWidget>(parentWidget()), std::get<Json>(body), m_onApplied);
}

// Uses only its arguments after the wait. The dialog pointer may be null by then, and the window
// pointer is the fallback place for a failure message.
QCoro::Task<> StockAdjustDialog::post(QPointer<StockAdjustDialog> dialog, QPointer<QWidget> window, Json body,
                                      std::function<void()> onApplied)
{
    QCoro::Task<RecordSent> sending = sendRecord(QStringLiteral("/stock"), std::nullopt, std::move(body));
    const std::exception_ptr failure = (co_await std::move(sending)).failure;
    // A dialog answered meanwhile (closed by the user) is gone, even before Qt deletes it.
    const bool open = dialog && !dialog->isAnswered();
    if (!failure) {
        // The change is made: the list refreshes whether or not the dialog is still there.
        if (onApplied)
            onApplied();
        // Reached with open false when the user has already answered the dialog; accepting it
        // again would answer it twice.
        if (open)
            dialog->accept();
        co_return;
    }
    const QString text = adjustFailureText(failure);
    if (open) {
        // Gives back the buttons first, then shows the text; the fields keep their contents for
        // another try.
        dialog->setSaving(false);
        dialog->setError(text);
    } else if (window) {
        MessageBar::error(window, text);
    }
}

} // namespace orv::inventory
