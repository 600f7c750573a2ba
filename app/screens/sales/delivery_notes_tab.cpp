/*
 * Describes the delivery notes tab to the shared document tab: where its data comes from, how a
 * note is shown, edited and deleted, and how a new one is created. deliveryNoteDocument gathers
 * this in one descriptor, which the tab's constructor hands to its base class. The filter, page
 * and list query live in the app state, and a saved edit invalidates that list. Texts, cells and
 * bodies come from the delivery note rules, so this code mainly joins them to widgets.
 */
#include "screens/sales/delivery_notes_tab.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/sales/delivery_note_form.h"
#include "screens/sales/delivery_note_rules.h"
#include "screens/sales/document_dialog.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/sales_badges.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/date_field.h"
#include "widgets/edit_panel.h"
#include "widgets/labels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

// A small grey label over a bold value.
QWidget* meta(const QString& label, const QString& value, QWidget* parent)
{
    // The layout and both labels belong to box, and box to the parent, so deleting the parent
    // frees the whole pair.
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(plainLabel(label, theme::font(theme::fontSizeCaption), theme::textMuted, box));
    // Wraps, because addresses and notes can be longer than the column is wide.
    auto* shown = wrappingLabel(value, theme::font(theme::fontSizeBody, QFont::Bold), theme::onSurface, box);
    column->addWidget(shown);
    return box;
}

// Fills the shared dialog with a note's heading, items and totals, and adds the facts particular
// to delivery notes through a callback that writes into the dialog's body. Both the row action and
// viewNote come through here.
void openNoteDialog(QWidget* parent, const ApiDeliveryNote& n)
{
    DocumentDialogContent shown;
    shown.name = QStringLiteral("deliveryNoteDetailDialog");
    shown.itemsName = QStringLiteral("deliveryNoteItems");
    shown.totalsName = QStringLiteral("deliveryNoteTotals");
    shown.width = 700;
    shown.maxBodyHeight = 560;
    shown.icon = Icon::LocalShipping;
    shown.title = QStringLiteral("Delivery Note #") + QString::number(n.deliveryNoteNumber);
    shown.badge = statusLabel(n.status);
    shown.variant = deliveryNoteStatusVariant(n.status);
    shown.itemColumns = deliveryNoteItemColumns();
    shown.itemRows = deliveryNoteItemRows(n.items);
    shown.totals = deliveryNoteTotalsRows(n);
    // The callback holds n by reference, not a copy, so it may run only while the caller's note is
    // alive.
    openDocumentDialog(parent, shown, [&n](QVBoxLayout* body, QWidget* panel) {
        auto* facts = new QHBoxLayout;
        facts->setSpacing(24);
        facts->addWidget(meta(QStringLiteral("Customer"), customerName(n.customer, kNoCustomerName), panel), 1);
        facts->addWidget(meta(QStringLiteral("Created"), format::date(sentCreatedAt(n)), panel), 1);
        facts->addWidget(meta(QStringLiteral("Delivery Date"), format::date(n.deliveryDate, n.deliveryDateText), panel), 1);
        // Three facts share the row equally; a note tied to an invoice adds a fourth of the same
        // width.
        if (n.invoice)
            facts->addWidget(meta(QStringLiteral("Invoice"), QStringLiteral("#") + QString::number(n.invoice->saleNumber),
                                  panel),
                             1);
        body->addLayout(facts);
        // Present counts, even when empty: the label then stands over nothing.
        if (n.shippingMethod || n.deliveryAddress) {
            auto* shipping = new QHBoxLayout;
            shipping->setSpacing(24);
            if (n.shippingMethod)
                shipping->addWidget(meta(QStringLiteral("Shipping Method"), *n.shippingMethod, panel), 1);
            // With both present the address gets two thirds of the stretch and the method one
            // third; alone, either takes the whole row.
            if (n.deliveryAddress)
                shipping->addWidget(meta(QStringLiteral("Delivery Address"), *n.deliveryAddress, panel), 2);
            body->addLayout(shipping);
        }
        // Here, unlike the shipping facts above, an empty text counts as absent and gets no label.
        if (n.notes && !n.notes->isEmpty())
            body->addWidget(meta(QStringLiteral("Notes"), *n.notes, panel));
    });
}

// Builds the edit widgets once and returns two functions over them: the first loads a note into
// the fields and returns the panel's title, the second reads the fields back into the PUT body.
// Both capture the widget pointers by value, so they must not be called after the panel is gone.
EditFields<ApiDeliveryNote> editFields(DocumentModes& doc)
{
    EditPanel* edit = doc.edit();
    // Tells the user why no lines can be edited here; deliveryNoteEditBody sends none either.
    edit->setNote(kItemsFixed);
    auto* status = new QComboBox(edit);
    status->setObjectName(QStringLiteral("deliveryNoteEditStatus"));
    edit->addField(QStringLiteral("Status"), status, 2);
    auto* date = new DateField(edit);
    date->setObjectName(QStringLiteral("deliveryNoteEditDate"));
    // Given as a function and not as fixed limits, so that the bounds are worked out from the date
    // the field holds when they are asked for.
    date->setBounds([date] { return deliveryDateBounds(date->date()); });
    edit->addField(QStringLiteral("Delivery Date"), date, 2);
    auto* shipping = new QLineEdit(edit);
    shipping->setObjectName(QStringLiteral("deliveryNoteEditShipping"));
    edit->addField(QStringLiteral("Shipping Method"), shipping, 2);
    auto* address = new QLineEdit(edit);
    address->setObjectName(QStringLiteral("deliveryNoteEditAddress"));
    edit->addField(QStringLiteral("Delivery Address"), address, 3);
    QPlainTextEdit* notes = doc.addEditNotes(QStringLiteral("deliveryNoteEditNotes"));
    return {[=](const ApiDeliveryNote& n) {
                // The note's own status is passed along with the known ones, so that the box can
                // start on it.
                fillStatusBox(status, deliveryNoteStatuses(), n.status);
                date->setDate(heldDay(n.deliveryDate));
                // An absent text is set as empty. Skipping it would leave the previous note's text
                // in the field, and the next save would send it.
                shipping->setText(n.shippingMethod.value_or(QString()));
                address->setText(n.deliveryAddress.value_or(QString()));
                notes->setPlainText(n.notes.value_or(QString()));
                return QStringLiteral("Edit Delivery Note #") + QString::number(n.deliveryNoteNumber);
            },
            [=] {
                // Reads the entry's data and not its visible text, since the service takes
                // "in_transit" and not "In Transit".
                return deliveryNoteEditBody(status->currentData().toString(), date->date(), shipping->text(),
                                            address->text(), notes->toPlainText());
            }};
}

// The descriptor keeps pointers to the status filter and page providers inside the app state, so
// that state has to outlive the tab.
DocumentDescriptor<DeliveryNotesListResponse, ApiDeliveryNote> deliveryNoteDocument()
{
    AppState& state = appState();
    DocumentDescriptor<DeliveryNotesListResponse, ApiDeliveryNote> d;
    d.kind.singular = QStringLiteral("deliveryNote");
    d.kind.plural = QStringLiteral("deliveryNotes");
    d.kind.collection = QStringLiteral("/delivery-notes");
    d.kind.updateFailed = kDeliveryNoteUpdateFailed;
    // No message after a saved edit: the panel closing is the confirmation.
    d.kind.invalidate = [] { appState().deliveryNotesListProvider.invalidate(); };
    d.head = {QStringLiteral("deliveryNotesTab"), QStringLiteral("Delivery Notes"), QString(),
              QStringLiteral("deliveryNotesCount"), QStringLiteral("New Delivery Note"), deliveryNoteStatuses(),
              &state.deliveryNotesStatusFilterProvider};
    d.query = state.deliveryNotesListProvider;
    d.page = &state.deliveryNotesPageProvider;
    d.columns = deliveryNoteColumns();
    d.emptyIcon = Icon::LocalShipping;
    // PagedReply points at the notes inside the reply and does not copy them, so it is usable only
    // as long as that reply exists.
    d.look = documentLook<DeliveryNotesListResponse, ApiDeliveryNote>(
        [](const DeliveryNotesListResponse& r) { return PagedReply<ApiDeliveryNote>{r.count, r.per, &r.deliveryNotes}; },
        deliveryNoteCountLine, deliveryNoteRow, kDeliveryNoteEmpty);
    d.view = [](DocumentTab& tab, const ApiDeliveryNote& n) { openNoteDialog(&tab, n); };
    d.edit = editFields;
    d.deleteQuestion = [](const ApiDeliveryNote& n) {
        return DeleteQuestion{deliveryNoteDeleteTitle(n), deliveryNoteDeleteSentence()};
    };
    // Adapts the form's callback (form, id) to the tab's, which also expects the success message.
    // done is copied into the callback because it is called long after this function has returned.
    // The form gets no parent here, so the caller has to take it over.
    d.makeForm = [](FormDone done) -> QWidget* {
        return new DeliveryNoteForm(
            [done](DeliveryNoteForm* form, const std::optional<QString>& id) { done(form, kDeliveryNoteCreated, id); });
    };
    return d;
}

} // namespace

// The descriptor is built once per tab, at construction.
DeliveryNotesTab::DeliveryNotesTab(QWidget* parent) : DocumentTabOf(deliveryNoteDocument(), parent) {}

// Opens the same dialog as the row action, for callers that already hold a note.
void DeliveryNotesTab::viewNote(const ApiDeliveryNote& n) { openNoteDialog(this, n); }

} // namespace orv::sales
