#include "screens/sales/delivery_notes_tab.h"

#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/sales/delivery_note_form.h"
#include "screens/sales/delivery_note_rules.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/sales_badges.h"
#include "screens/sales/document_edit_save.h"
#include "screens/sales/document_list_look.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/badge_chip.h"
#include "widgets/busy_slot.h"
#include "widgets/chips_header.h"
#include "widgets/date_field.h"
#include "widgets/delete_flow.h"
#include "widgets/doc_detail_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/edit_panel.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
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
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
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

} // namespace

DeliveryNotesTab::DeliveryNotesTab(QWidget* parent) : QWidget(parent)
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
    m_cancelEditButton = new SecondaryButton(QStringLiteral("Cancel Edit"), Icon::Close, [this] { cancelEdit(); }, this);
    m_cancelEditButton->setObjectName(QStringLiteral("cancelDeliveryNoteEdit"));
    m_header->addButton(m_cancelEditButton);
    m_cancelButton = new SecondaryButton(QStringLiteral("Cancel"), Icon::Close, [this] { cancelCreate(); }, this);
    m_cancelButton->setObjectName(QStringLiteral("cancelDeliveryNoteForm"));
    m_header->addButton(m_cancelButton);
    m_createButton =
        new PrimaryButton(QStringLiteral("New Delivery Note"), Icon::Add, [this] { openCreate(); }, true, this);
    m_createButton->setObjectName(QStringLiteral("openDeliveryNoteForm"));
    m_header->addButton(m_createButton);
    outer->addWidget(m_header);

    auto* modes = new QWidget(this);
    m_modes = new QStackedLayout(modes);
    m_modes->setContentsMargins(0, 0, 0, 0);
    m_list = new ListPage<DeliveryNotesListResponse, ApiDeliveryNote>(
        documentListSpec(QStringLiteral("deliveryNotes"), deliveryNoteColumns(), m_count, Icon::LocalShipping),
        state.deliveryNotesListProvider, state.deliveryNotesPageProvider, listLook(),
        documentActions<ApiDeliveryNote>([this](const ApiDeliveryNote& n) { viewNote(n); },
                                         [this](const ApiDeliveryNote& n) { startEdit(n); },
                                         [this](const ApiDeliveryNote& n) { confirmDelete(n); }),
        modes);
    m_list->table()->setBadgeFontPx(12);
    m_modes->addWidget(m_list);
    m_createArea = new QScrollArea(modes);
    m_createArea->setObjectName(QStringLiteral("deliveryNoteFormArea"));
    m_createArea->setWidgetResizable(true);
    m_createArea->setFrameShape(QFrame::NoFrame);
    m_modes->addWidget(m_createArea);
    outer->addWidget(modes, 1);

    m_success = new SuccessBanner(this);
    m_success->setObjectName(QStringLiteral("deliveryNotesSuccess"));
    m_list->addAbove(m_success);

    m_edit = new EditPanel(this);
    m_edit->setObjectName(QStringLiteral("deliveryNoteEditPanel"));
    m_edit->setNote(kItemsFixed);
    m_editStatus = new QComboBox(m_edit);
    m_editStatus->setObjectName(QStringLiteral("deliveryNoteEditStatus"));
    m_edit->addField(QStringLiteral("Status"), m_editStatus, 2);
    m_editDate = new DateField(m_edit);
    m_editDate->setObjectName(QStringLiteral("deliveryNoteEditDate"));
    m_editDate->setBounds([this] { return deliveryDateBounds(m_editDate->date()); });
    m_edit->addField(QStringLiteral("Delivery Date"), m_editDate, 2);
    m_editShipping = new QLineEdit(m_edit);
    m_editShipping->setObjectName(QStringLiteral("deliveryNoteEditShipping"));
    m_edit->addField(QStringLiteral("Shipping Method"), m_editShipping, 2);
    m_editAddress = new QLineEdit(m_edit);
    m_editAddress->setObjectName(QStringLiteral("deliveryNoteEditAddress"));
    m_edit->addField(QStringLiteral("Delivery Address"), m_editAddress, 3);
    m_editNotes = new QPlainTextEdit(m_edit);
    m_editNotes->setObjectName(QStringLiteral("deliveryNoteEditNotes"));
    m_editNotes->setTabChangesFocus(true);
    m_editNotes->setFixedHeight(QFontMetrics(m_editNotes->font()).lineSpacing() * 2 + 22);
    m_edit->addField(QStringLiteral("Notes"), m_editNotes, 3);
    m_edit->hide();
    connect(m_edit, &EditPanel::saveRequested, this, &DeliveryNotesTab::submitEdit);
    connect(m_edit, &EditPanel::opened, m_success, &SuccessBanner::formOpened);
    m_list->addAbove(m_edit);

    showHeaderButton();
}

DeliveryNotesTab::~DeliveryNotesTab() = default;

void DeliveryNotesTab::showHeaderButton()
{
    const bool creating = m_form != nullptr;
    m_chips->setVisible(!creating);
    m_cancelButton->setVisible(creating);
    m_createButton->setVisible(!creating && !m_editing);
    m_cancelEditButton->setVisible(!creating && m_editing.has_value());
}

void DeliveryNotesTab::openCreate()
{
    if (m_form || m_editing)
        return;
    m_success->formOpened();
    QPointer<DeliveryNotesTab> self(this);
    m_form = new DeliveryNoteForm([self](DeliveryNoteForm* form, const std::optional<QString>& id) {
        if (!self)
            return;
        // A form closed meanwhile still reports its success here.
        if (form && form == self->m_form)
            self->cancelCreate();
        self->m_success->announce(kDeliveryNoteCreated, id);
    });
    m_createArea->setWidget(m_form);
    m_modes->setCurrentIndex(1);
    showHeaderButton();
}

void DeliveryNotesTab::cancelCreate()
{
    if (!m_form)
        return;
    // The form goes with its opening, so the next one starts empty; a request it sent ends on its own.
    DeliveryNoteForm* form = m_form;
    m_form = nullptr;
    m_modes->setCurrentIndex(0);
    m_createArea->takeWidget();
    form->hide();
    form->deleteLater();
    showHeaderButton();
}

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

QString DeliveryNotesTab::editStatus() const { return m_editStatus->currentData().toString(); }

void DeliveryNotesTab::startEdit(const ApiDeliveryNote& n)
{
    // Each edit is a session of its own: a save still running for another note stays with it.
    m_editSession.open();
    m_editing = n;
    m_editStatus->clear();
    bool known = false;
    for (const StatusToggle::Segment& s : deliveryNoteStatuses()) {
        m_editStatus->addItem(s.label, s.value);
        known = known || s.value == n.status;
    }
    // A stored status outside the four is offered as it is, so saving sends it back unchanged.
    if (!known)
        m_editStatus->addItem(n.status, n.status);
    m_editStatus->setCurrentIndex(m_editStatus->findData(n.status));
    m_editDate->setDate(heldDay(n.deliveryDate));
    m_editShipping->setText(n.shippingMethod.value_or(QString()));
    m_editAddress->setText(n.deliveryAddress.value_or(QString()));
    m_editNotes->setPlainText(n.notes.value_or(QString()));
    m_edit->open(QStringLiteral("Edit Delivery Note #") + QString::number(n.deliveryNoteNumber));
    showHeaderButton();
}

void DeliveryNotesTab::cancelEdit()
{
    m_editSession.close();
    m_editing.reset();
    m_edit->setError({});
    m_edit->saveSlot()->end();
    m_edit->hide();
    showHeaderButton();
}

void DeliveryNotesTab::submitEdit()
{
    if (!m_editing || !m_edit->saveSlot()->begin())
        return;
    m_edit->setError({});
    save(m_editing->id,
         deliveryNoteEditBody(editStatus(), m_editDate->date(), m_editShipping->text(), m_editAddress->text(),
                                  m_editNotes->toPlainText()),
         m_editSession.current());
}

QCoro::Task<> DeliveryNotesTab::save(QString id, Json body, std::uint64_t session)
{
    QPointer<DeliveryNotesTab> self(this);
    QPointer<QWidget> window(this->window());
    QCoro::Task<std::optional<QString>> saving =
        putDocumentEdit(QStringLiteral("/delivery-notes"), std::move(id), std::move(body), kDeliveryNoteUpdateFailed);
    const std::optional<QString> failure = co_await std::move(saving);
    if (!failure)
        appState().deliveryNotesListProvider.invalidate();
    const bool current = self && self->m_editSession.isCurrent(session);
    if (!failure) {
        // No message: the panel closing is the confirmation.
        if (current)
            self->cancelEdit();
        co_return;
    }
    const QString text = *failure;
    if (!current) {
        if (window)
            MessageBar::error(window, text);
        co_return;
    }
    self->m_edit->saveSlot()->end();
    self->m_edit->setError(text);
}

QCoro::Task<> DeliveryNotesTab::confirmDelete(ApiDeliveryNote n)
{
    DeleteRequest request;
    request.title = deliveryNoteDeleteTitle(n);
    request.sentence = deliveryNoteDeleteSentence();
    request.prefix = QStringLiteral("/delivery-notes");
    request.id = n.id;
    std::function<void()> onDeleted = [] { appState().deliveryNotesListProvider.invalidate(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    co_await std::move(deleting);
}

} // namespace orv::sales
