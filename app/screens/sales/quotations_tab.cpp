#include "screens/sales/quotations_tab.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/quotation_rules.h"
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
#include "screens/sales/quotation_form.h"
#include "widgets/secondary_button.h"
#include "widgets/status_chips.h"
#include "widgets/totals_block.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

// Today to 730 days ahead, opening at the day held or 30 days ahead.
DateField::Bounds validityBounds(const std::optional<QDate>& current)
{
    const QDate today = clock::nowLocal().toQDateTime().date();
    return {today, today.addDays(730), current.value_or(today.addDays(30))};
}

QWidget* labelled(const QString& label, const QString& value, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(plainLabel(label, theme::font(theme::fontSizeCaption), theme::textMuted, box));
    column->addWidget(plainLabel(value, theme::font(theme::fontSizeBody, QFont::Bold), theme::onSurface, box));
    return box;
}

ListPage<QuotationsListResponse, ApiQuotation>::Look listLook()
{
    return documentLook<QuotationsListResponse, ApiQuotation>(
        [](const QuotationsListResponse& r) { return PagedReply<ApiQuotation>{r.count, 0, &r.quotations, r.totalPages()}; },
        quotationCountLine, quotationRow, kQuotationEmpty);
}

} // namespace

QuotationsTab::QuotationsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("quotationsTab"));
    AppState& state = appState();
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(16);

    m_chips = new StatusChips(quotationStatuses(), state.quotationsStatusFilterProvider, state.quotationsPageProvider,
                              this);
    auto* header = new ChipsHeader(QStringLiteral("Quotations"), m_chips, this);
    m_count = header->countLabel();
    m_count->setObjectName(QStringLiteral("quotationsCount"));
    m_cancelEditButton = new SecondaryButton(QStringLiteral("Cancel Edit"), Icon::Close, [this] { cancelEdit(); }, this);
    m_cancelEditButton->setObjectName(QStringLiteral("cancelQuotationEdit"));
    header->addButton(m_cancelEditButton);
    m_cancelButton = new SecondaryButton(QStringLiteral("Cancel"), Icon::Close, [this] { cancelCreate(); }, this);
    m_cancelButton->setObjectName(QStringLiteral("cancelQuotationForm"));
    header->addButton(m_cancelButton);
    m_createButton = new PrimaryButton(QStringLiteral("New Quotation"), Icon::Add, [this] { openCreate(); }, true, this);
    m_createButton->setObjectName(QStringLiteral("openQuotationForm"));
    header->addButton(m_createButton);
    outer->addWidget(header);

    auto* modes = new QWidget(this);
    m_modes = new QStackedLayout(modes);
    m_modes->setContentsMargins(0, 0, 0, 0);
    m_list = new ListPage<QuotationsListResponse, ApiQuotation>(
        documentListSpec(QStringLiteral("quotations"), quotationColumns(), m_count, Icon::Description),
        state.quotationsListProvider, state.quotationsPageProvider, listLook(),
        documentActions<ApiQuotation>([this](const ApiQuotation& q) { viewQuotation(q); },
                                      [this](const ApiQuotation& q) { startEdit(q); },
                                      [this](const ApiQuotation& q) { confirmDelete(q); }),
        modes);
    m_list->table()->setBadgeFontPx(12);
    m_modes->addWidget(m_list);
    m_createArea = new QScrollArea(modes);
    m_createArea->setObjectName(QStringLiteral("quotationFormArea"));
    m_createArea->setWidgetResizable(true);
    m_createArea->setFrameShape(QFrame::NoFrame);
    m_modes->addWidget(m_createArea);
    outer->addWidget(modes, 1);

    m_success = new SuccessBanner(this);
    m_success->setObjectName(QStringLiteral("quotationsSuccess"));
    m_list->addAbove(m_success);

    m_edit = new EditPanel(this);
    m_edit->setObjectName(QStringLiteral("quotationEditPanel"));
    m_editStatus = new QComboBox(m_edit);
    m_editStatus->setObjectName(QStringLiteral("quotationEditStatus"));
    m_edit->addField(QStringLiteral("Status"), m_editStatus, 2);
    m_editValidUntil = new DateField(m_edit);
    m_editValidUntil->setObjectName(QStringLiteral("quotationEditValidUntil"));
    m_editValidUntil->setBounds([this] { return validityBounds(m_editValidUntil->date()); });
    m_edit->addField(QStringLiteral("Valid Until"), m_editValidUntil, 2);
    m_editNotes = new QPlainTextEdit(m_edit);
    m_editNotes->setObjectName(QStringLiteral("quotationEditNotes"));
    m_editNotes->setTabChangesFocus(true);
    m_editNotes->setFixedHeight(QFontMetrics(m_editNotes->font()).lineSpacing() * 2 + 22);
    m_edit->addField(QStringLiteral("Notes"), m_editNotes, 3);
    m_edit->hide();
    connect(m_edit, &EditPanel::saveRequested, this, &QuotationsTab::submitEdit);
    connect(m_edit, &EditPanel::opened, m_success, &SuccessBanner::formOpened);
    m_list->addAbove(m_edit);

    showHeaderButton();
}

QuotationsTab::~QuotationsTab() = default;

void QuotationsTab::showHeaderButton()
{
    const bool creating = m_form != nullptr;
    m_chips->setVisible(!creating);
    m_cancelButton->setVisible(creating);
    m_createButton->setVisible(!creating && !m_editing);
    m_cancelEditButton->setVisible(!creating && m_editing.has_value());
}

void QuotationsTab::openCreate()
{
    if (m_form || m_editing)
        return;
    m_success->formOpened();
    QPointer<QuotationsTab> self(this);
    m_form = new QuotationForm([self](QuotationForm* form, const std::optional<QString>& id) {
        if (!self)
            return;
        // A form closed meanwhile still reports its success here.
        if (form && form == self->m_form)
            self->cancelCreate();
        self->m_success->announce(kQuotationCreated, id);
    });
    m_createArea->setWidget(m_form);
    m_modes->setCurrentIndex(1);
    showHeaderButton();
}

void QuotationsTab::cancelCreate()
{
    if (!m_form)
        return;
    // The form goes with its opening, so the next one starts empty; a request it sent ends on its own.
    QuotationForm* form = m_form;
    m_form = nullptr;
    m_modes->setCurrentIndex(0);
    m_createArea->takeWidget();
    form->hide();
    form->deleteLater();
    showHeaderButton();
}

void QuotationsTab::viewQuotation(const ApiQuotation& q)
{
    auto* dialog = new DocDetailDialog(this, 640, 540);
    dialog->setObjectName(QStringLiteral("quotationDetailDialog"));
    QHBoxLayout* head = dialog->headerLayout();
    auto* icon = new IconLabel(Icon::Description, 22, theme::primary, dialog->panel());
    head->insertWidget(0, icon);
    head->insertWidget(1, plainLabel(QStringLiteral("Quotation #") + QString::number(q.quotationNumber),
                                     theme::font(theme::fontSizeTitle, QFont::Bold), theme::onSurface, dialog->panel()));
    head->insertWidget(2, new BadgeChip(q.status, quotationStatusVariant(q.status), 12, dialog->panel()));

    QVBoxLayout* body = dialog->bodyLayout();
    auto* facts = new QHBoxLayout;
    facts->setSpacing(24);
    facts->addWidget(labelled(QStringLiteral("Customer"), customerName(q.customer, kWalkIn), dialog->panel()), 1);
    facts->addWidget(labelled(QStringLiteral("Created"), format::date(sentCreatedAt(q)), dialog->panel()), 1);
    facts->addWidget(labelled(QStringLiteral("Valid Until"), format::date(q.validUntil, q.validUntilText), dialog->panel()), 1);
    body->addLayout(facts);
    if (q.notes && !q.notes->isEmpty()) {
        body->addWidget(plainLabel(QStringLiteral("Notes"), theme::font(theme::fontSizeBody, QFont::DemiBold),
                                   theme::onSurface, dialog->panel()));
        body->addWidget(wrappingLabel(*q.notes, theme::font(theme::fontSizeBody), theme::textMuted, dialog->panel()));
    }
    if (!q.items.empty()) {
        auto* line = new QFrame(dialog->panel());
        line->setFrameShape(QFrame::HLine);
        line->setObjectName(QStringLiteral("divider"));
        body->addWidget(line);
        auto* items = new DocTable(quotationItemColumns(), dialog->panel());
        items->setObjectName(QStringLiteral("quotationItems"));
        items->setFitToRows(true);
        items->setRows(quotationItemRows(q.items));
        body->addWidget(items);
    }
    auto* totals = new TotalsBlock(dialog->panel());
    totals->setObjectName(QStringLiteral("quotationTotals"));
    totals->setFixedWidth(260);
    totals->setRows(quotationTotalsRows(q));
    body->addWidget(totals, 0, Qt::AlignRight);
    dialog->open();
}

QString QuotationsTab::editStatus() const { return m_editStatus->currentData().toString(); }

void QuotationsTab::startEdit(const ApiQuotation& q)
{
    // Each edit is a session of its own: a save still running for another quotation stays with it.
    m_editSession.open();
    m_editing = q;
    m_editStatus->clear();
    bool known = false;
    for (const StatusToggle::Segment& s : quotationStatuses()) {
        m_editStatus->addItem(s.label, s.value);
        known = known || s.value == q.status;
    }
    // A stored status outside the five is offered as it is, so saving sends it back unchanged.
    if (!known)
        m_editStatus->addItem(q.status, q.status);
    m_editStatus->setCurrentIndex(m_editStatus->findData(q.status));
    m_editValidUntil->setDate(heldDay(q.validUntil));
    m_editNotes->setPlainText(q.notes.value_or(QString()));
    m_edit->open(QStringLiteral("Edit Quotation #") + QString::number(q.quotationNumber));
    showHeaderButton();
}

void QuotationsTab::cancelEdit()
{
    m_editSession.close();
    m_editing.reset();
    m_edit->setError({});
    m_edit->saveSlot()->end();
    m_edit->hide();
    showHeaderButton();
}

void QuotationsTab::submitEdit()
{
    if (!m_editing || !m_edit->saveSlot()->begin())
        return;
    m_edit->setError({});
    save(m_editing->id, quotationEditBody(editStatus(), m_editNotes->toPlainText(), m_editValidUntil->date()),
         m_editSession.current());
}

QCoro::Task<> QuotationsTab::save(QString id, Json body, std::uint64_t session)
{
    QPointer<QuotationsTab> self(this);
    QPointer<QWidget> window(this->window());
    QCoro::Task<std::optional<QString>> saving =
        putDocumentEdit(QStringLiteral("/quotations"), id, std::move(body), kQuotationUpdateFailed);
    const std::optional<QString> failure = co_await std::move(saving);
    if (!failure)
        appState().quotationsListProvider.invalidate();
    const bool current = self && self->m_editSession.isCurrent(session);
    if (!failure) {
        if (self) {
            if (current)
                self->cancelEdit();
            self->m_success->announce(kUpdated, id);
        }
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

QCoro::Task<> QuotationsTab::confirmDelete(ApiQuotation q)
{
    DeleteRequest request;
    request.title = quotationDeleteTitle(q);
    request.sentence = quotationDeleteSentence();
    request.prefix = QStringLiteral("/quotations");
    request.id = q.id;
    std::function<void()> onDeleted = [] { appState().quotationsListProvider.invalidate(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    co_await std::move(deleting);
}

} // namespace orv::sales
