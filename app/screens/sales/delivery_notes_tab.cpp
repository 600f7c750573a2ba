#include "screens/sales/delivery_notes_tab.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/sales/delivery_note_form.h"
#include "screens/sales/delivery_note_rules.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/sales_badges.h"
#include "screens/sales/document_list_look.h"
#include "screens/sales/document_tab.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/badge_chip.h"
#include "widgets/chips_header.h"
#include "widgets/date_field.h"
#include "widgets/delete_flow.h"
#include "widgets/doc_detail_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/edit_panel.h"
#include "widgets/labels.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"
#include "widgets/status_chips.h"
#include "widgets/totals_block.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

// A small grey label over a bold value.
QWidget* meta(const QString& label, const QString& value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(plainLabel(label, theme::font(theme::fontSizeCaption), theme::textMuted, box));
    auto* shown = wrappingLabel(value, theme::font(theme::fontSizeBody, QFont::Bold), theme::onSurface, box);
    column->addWidget(shown);
    return box;
}

ListPage<DeliveryNotesListResponse, ApiDeliveryNote>::Look listLook()
{
    return documentLook<DeliveryNotesListResponse, ApiDeliveryNote>(
        [](const DeliveryNotesListResponse& r) { return PagedReply<ApiDeliveryNote>{r.count, r.per, &r.deliveryNotes}; },
        deliveryNoteCountLine, deliveryNoteRow, kDeliveryNoteEmpty);
}

DocumentKind documentKind()
{
    DocumentKind kind;
    kind.singular = QStringLiteral("deliveryNote");
    kind.plural = QStringLiteral("deliveryNotes");
    kind.collection = QStringLiteral("/delivery-notes");
    kind.updateFailed = kDeliveryNoteUpdateFailed;
    // No message after a saved edit: the panel closing is the confirmation.
    kind.invalidate = [] { appState().deliveryNotesListProvider.invalidate(); };
    return kind;
}

} // namespace

DeliveryNotesTab::DeliveryNotesTab(QWidget* parent)
    : DocumentTabOf(documentKind(), parent)
{
    setObjectName(QStringLiteral("deliveryNotesTab"));
    AppState& state = appState();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(16);

    m_chips = new StatusChips(deliveryNoteStatuses(), state.deliveryNotesStatusFilterProvider,
                              state.deliveryNotesPageProvider, this);
    m_header = new ChipsHeader(QStringLiteral("Delivery Notes"), m_chips, this);
    m_count = m_header->countLabel();
    m_count->setObjectName(QStringLiteral("deliveryNotesCount"));
    const DocumentModes::Buttons& buttons = doc()->makeButtons(QStringLiteral("New Delivery Note"), [this] { openCreate(); }, this);
    m_header->addButton(buttons.cancelEdit);
    m_header->addButton(buttons.cancel);
    m_header->addButton(buttons.create);
    doc()->setChips(m_chips);
    outer->addWidget(m_header);

    m_list = new ListPage<DeliveryNotesListResponse, ApiDeliveryNote>(
        documentListSpec(QStringLiteral("deliveryNotes"), deliveryNoteColumns(), m_count, Icon::LocalShipping),
        state.deliveryNotesListProvider, state.deliveryNotesPageProvider, listLook(),
        documentActions<ApiDeliveryNote>([this](const ApiDeliveryNote& n) { viewNote(n); },
                                         [this](const ApiDeliveryNote& n) { startEdit(n); },
                                         [this](const ApiDeliveryNote& n) { confirmDelete(n); }),
        doc()->modes());
    m_list->table()->setBadgeFontPx(12);
    setList(m_list);
    outer->addWidget(doc()->modes(), 1);

    EditPanel* edit = doc()->edit();
    edit->setNote(kItemsFixed);
    m_editStatus = new QComboBox(edit);
    m_editStatus->setObjectName(QStringLiteral("deliveryNoteEditStatus"));
    edit->addField(QStringLiteral("Status"), m_editStatus, 2);
    m_editDate = new DateField(edit);
    m_editDate->setObjectName(QStringLiteral("deliveryNoteEditDate"));
    m_editDate->setBounds([this] { return deliveryDateBounds(m_editDate->date()); });
    edit->addField(QStringLiteral("Delivery Date"), m_editDate, 2);
    m_editShipping = new QLineEdit(edit);
    m_editShipping->setObjectName(QStringLiteral("deliveryNoteEditShipping"));
    edit->addField(QStringLiteral("Shipping Method"), m_editShipping, 2);
    m_editAddress = new QLineEdit(edit);
    m_editAddress->setObjectName(QStringLiteral("deliveryNoteEditAddress"));
    edit->addField(QStringLiteral("Delivery Address"), m_editAddress, 3);
    m_editNotes = doc()->addEditNotes(QStringLiteral("deliveryNoteEditNotes"));
}

DeliveryNotesTab::~DeliveryNotesTab() = default;

QWidget* DeliveryNotesTab::makeForm()
{
    QPointer<DeliveryNotesTab> self(this);
    return new DeliveryNoteForm([self](DeliveryNoteForm* form, const std::optional<QString>& id) {
        if (self)
            self->doc()->created(form, kDeliveryNoteCreated, id);
    });
}

DeliveryNoteForm* DeliveryNotesTab::form() const { return static_cast<DeliveryNoteForm*>(doc()->form()); }

void DeliveryNotesTab::viewNote(const ApiDeliveryNote& n)
{
    auto* dialog = new DocDetailDialog(this, 700, 560);
    dialog->setObjectName(QStringLiteral("deliveryNoteDetailDialog"));
    QWidget* panel = dialog->panel();
    QHBoxLayout* head = dialog->headerLayout();
    head->insertWidget(0, new IconLabel(Icon::LocalShipping, 22, theme::primary, panel));
    head->insertWidget(1, plainLabel(QStringLiteral("Delivery Note #") + QString::number(n.deliveryNoteNumber),
                                     theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, panel));
    head->insertWidget(2, new BadgeChip(statusLabel(n.status), deliveryNoteStatusVariant(n.status), 12, panel));

    QVBoxLayout* body = dialog->bodyLayout();
    auto* facts = new QHBoxLayout;
    facts->setSpacing(24);
    facts->addWidget(meta(QStringLiteral("Customer"), customerName(n.customer, kNoCustomerName), panel), 1);
    facts->addWidget(meta(QStringLiteral("Created"), format::date(sentCreatedAt(n)), panel), 1);
    facts->addWidget(meta(QStringLiteral("Delivery Date"), format::date(n.deliveryDate, n.deliveryDateText), panel), 1);
    if (n.invoice)
        facts->addWidget(meta(QStringLiteral("Invoice"), QStringLiteral("#") + QString::number(n.invoice->saleNumber), panel), 1);
    body->addLayout(facts);
    // Present counts, even when empty: the label then stands over nothing.
    if (n.shippingMethod || n.deliveryAddress) {
        auto* shipping = new QHBoxLayout;
        shipping->setSpacing(24);
        if (n.shippingMethod)
            shipping->addWidget(meta(QStringLiteral("Shipping Method"), *n.shippingMethod, panel), 1);
        if (n.deliveryAddress)
            shipping->addWidget(meta(QStringLiteral("Delivery Address"), *n.deliveryAddress, panel), 2);
        body->addLayout(shipping);
    }
    if (n.notes && !n.notes->isEmpty())
        body->addWidget(meta(QStringLiteral("Notes"), *n.notes, panel));
    if (!n.items.empty()) {
        auto* line = new QFrame(panel);
        line->setFrameShape(QFrame::HLine);
        line->setObjectName(QStringLiteral("divider"));
        body->addWidget(line);
        auto* items = new DocTable(deliveryNoteItemColumns(), panel);
        items->setObjectName(QStringLiteral("deliveryNoteItems"));
        items->setFitToRows(true);
        items->setRows(deliveryNoteItemRows(n.items));
        body->addWidget(items);
    }
    auto* totals = new TotalsBlock(panel);
    totals->setObjectName(QStringLiteral("deliveryNoteTotals"));
    totals->setFixedWidth(260);
    totals->setRows(deliveryNoteTotalsRows(n));
    body->addWidget(totals, 0, Qt::AlignRight);
    dialog->open();
}

QString DeliveryNotesTab::fillEdit(const ApiDeliveryNote& n)
{
    fillStatusBox(m_editStatus, deliveryNoteStatuses(), n.status);
    m_editDate->setDate(heldDay(n.deliveryDate));
    m_editShipping->setText(n.shippingMethod.value_or(QString()));
    m_editAddress->setText(n.deliveryAddress.value_or(QString()));
    m_editNotes->setPlainText(n.notes.value_or(QString()));
    return QStringLiteral("Edit Delivery Note #") + QString::number(n.deliveryNoteNumber);
}


Json DeliveryNotesTab::editBody() const
{
    return deliveryNoteEditBody(m_editStatus->currentData().toString(), m_editDate->date(), m_editShipping->text(),
                                               m_editAddress->text(), m_editNotes->toPlainText());
}

DeliveryNotesTab::Question DeliveryNotesTab::deleteQuestion(const ApiDeliveryNote& n) const
{
    return {deliveryNoteDeleteTitle(n), deliveryNoteDeleteSentence()};
}

} // namespace orv::sales
