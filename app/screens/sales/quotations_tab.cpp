#include "screens/sales/quotations_tab.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/quotation_rules.h"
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
#include <QStackedLayout>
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

DocumentKind documentKind()
{
    DocumentKind kind;
    kind.singular = QStringLiteral("quotation");
    kind.plural = QStringLiteral("quotations");
    kind.collection = QStringLiteral("/quotations");
    kind.updateFailed = kQuotationUpdateFailed;
    kind.updated = kUpdated;
    kind.invalidate = [] { appState().quotationsListProvider.invalidate(); };
    return kind;
}

} // namespace

QuotationsTab::QuotationsTab(QWidget* parent)
    : DocumentTabOf(documentKind(), parent)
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
    const DocumentModes::Buttons& buttons = doc()->makeButtons(QStringLiteral("New Quotation"), [this] { openCreate(); }, this);
    header->addButton(buttons.cancelEdit);
    header->addButton(buttons.cancel);
    header->addButton(buttons.create);
    doc()->setChips(m_chips);
    outer->addWidget(header);

    m_list = new ListPage<QuotationsListResponse, ApiQuotation>(
        documentListSpec(QStringLiteral("quotations"), quotationColumns(), m_count, Icon::Description),
        state.quotationsListProvider, state.quotationsPageProvider, listLook(),
        documentActions<ApiQuotation>([this](const ApiQuotation& q) { viewQuotation(q); },
                                      [this](const ApiQuotation& q) { startEdit(q); },
                                      [this](const ApiQuotation& q) { confirmDelete(q); }),
        doc()->modes());
    m_list->table()->setBadgeFontPx(12);
    setList(m_list);
    outer->addWidget(doc()->modes(), 1);

    EditPanel* edit = doc()->edit();
    m_editStatus = new QComboBox(edit);
    m_editStatus->setObjectName(QStringLiteral("quotationEditStatus"));
    edit->addField(QStringLiteral("Status"), m_editStatus, 2);
    m_editValidUntil = new DateField(edit);
    m_editValidUntil->setObjectName(QStringLiteral("quotationEditValidUntil"));
    m_editValidUntil->setBounds([this] { return validityBounds(m_editValidUntil->date()); });
    edit->addField(QStringLiteral("Valid Until"), m_editValidUntil, 2);
    m_editNotes = doc()->addEditNotes(QStringLiteral("quotationEditNotes"));
}

QuotationsTab::~QuotationsTab() = default;

QWidget* QuotationsTab::makeForm()
{
    QPointer<QuotationsTab> self(this);
    return new QuotationForm([self](QuotationForm* form, const std::optional<QString>& id) {
        if (self)
            self->doc()->created(form, kQuotationCreated, id);
    });
}

QuotationForm* QuotationsTab::form() const { return static_cast<QuotationForm*>(doc()->form()); }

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

QString QuotationsTab::fillEdit(const ApiQuotation& q)
{
    fillStatusBox(m_editStatus, quotationStatuses(), q.status);
    m_editValidUntil->setDate(heldDay(q.validUntil));
    m_editNotes->setPlainText(q.notes.value_or(QString()));
    return QStringLiteral("Edit Quotation #") + QString::number(q.quotationNumber);
}


Json QuotationsTab::editBody() const
{
    return quotationEditBody(m_editStatus->currentData().toString(), m_editNotes->toPlainText(), m_editValidUntil->date());
}

QuotationsTab::Question QuotationsTab::deleteQuestion(const ApiQuotation& q) const
{
    return {quotationDeleteTitle(q), quotationDeleteSentence()};
}

} // namespace orv::sales
