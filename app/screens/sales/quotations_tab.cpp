/*
 * Describes quotations to the generic document tab, which is handed everything particular to them
 * as data and callbacks. quotationDocument ties together the list provider, page and status filter
 * from the shared app state, the columns and cells from the rules, the edit fields, the delete
 * question and the creation form. The tab builds this descriptor once, in its constructor, and the
 * callbacks run later. The detail dialog opens both from the descriptor's view callback and from
 * viewQuotation.
 */
#include "screens/sales/quotations_tab.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/sales/document_dialog.h"
#include "screens/sales/invoice_rules.h"
#include "screens/sales/quotation_form.h"
#include "screens/sales/quotation_rules.h"
#include "screens/sales/sales_badges.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/date_field.h"
#include "widgets/edit_panel.h"
#include "widgets/labels.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

// Today to 730 days ahead, opening at the day held or 30 days ahead.
DateField::Bounds validityBounds(const std::optional<QDate>& current)
{
    // The bounds start from the local calendar day, so the earliest day offered is the user's own
    // today, not the UTC one.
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

// Sets the standard parts of the dialog as plain data and adds the facts and notes through the
// callback. That callback holds q by reference, so q must stay alive until it has run.
void openQuotationDialog(QWidget* parent, const ApiQuotation& q)
{
    DocumentDialogContent shown;
    shown.name = QStringLiteral("quotationDetailDialog");
    shown.itemsName = QStringLiteral("quotationItems");
    shown.totalsName = QStringLiteral("quotationTotals");
    shown.width = 640;
    shown.maxBodyHeight = 540;
    shown.icon = Icon::Description;
    shown.title = QStringLiteral("Quotation #") + QString::number(q.quotationNumber);
    shown.badge = q.status;
    shown.variant = quotationStatusVariant(q.status);
    shown.itemColumns = quotationItemColumns();
    shown.itemRows = quotationItemRows(q.items);
    shown.totals = quotationTotalsRows(q);
    openDocumentDialog(parent, shown, [&q](QVBoxLayout* body, QWidget* panel) {
        auto* facts = new QHBoxLayout;
        facts->setSpacing(24);
        facts->addWidget(labelled(QStringLiteral("Customer"), customerName(q.customer, kWalkIn), panel), 1);
        facts->addWidget(labelled(QStringLiteral("Created"), format::date(sentCreatedAt(q)), panel), 1);
        facts->addWidget(labelled(QStringLiteral("Valid Until"), format::date(q.validUntil, q.validUntilText), panel), 1);
        body->addLayout(facts);
        // Absent and empty notes are treated alike, so the heading never stands over nothing.
        if (q.notes && !q.notes->isEmpty()) {
            body->addWidget(plainLabel(QStringLiteral("Notes"), theme::font(theme::fontSizeBody, QFont::DemiBold),
                                       theme::onSurface, panel));
            body->addWidget(wrappingLabel(*q.notes, theme::font(theme::fontSizeBody), theme::textMuted, panel));
        }
    });
}

// Builds the edit widgets once and returns two functions over them: the first loads a quotation
// and gives the panel's title, the second reads the widgets back into the PUT body.
EditFields<ApiQuotation> editFields(DocumentModes& doc)
{
    EditPanel* edit = doc.edit();
    auto* status = new QComboBox(edit);
    status->setObjectName(QStringLiteral("quotationEditStatus"));
    edit->addField(QStringLiteral("Status"), status, 2);
    auto* validUntil = new DateField(edit);
    validUntil->setObjectName(QStringLiteral("quotationEditValidUntil"));
    // Given as a function, so today and the day held are read at each call and not frozen when the
    // field is built.
    validUntil->setBounds([validUntil] { return validityBounds(validUntil->date()); });
    edit->addField(QStringLiteral("Valid Until"), validUntil, 2);
    QPlainTextEdit* notes = doc.addEditNotes(QStringLiteral("quotationEditNotes"));
    // Captures by value copy the widget pointers, since the locals are gone once this returns; the
    // widgets themselves must outlive both functions. Each load sets all three fields, with empty
    // text for missing notes, so nothing of the previously edited quotation remains.
    return {[=](const ApiQuotation& q) {
                fillStatusBox(status, quotationStatuses(), q.status);
                validUntil->setDate(heldDay(q.validUntil));
                notes->setPlainText(q.notes.value_or(QString()));
                return QStringLiteral("Edit Quotation #") + QString::number(q.quotationNumber);
            },
            [=] { return quotationEditBody(status->currentData().toString(), notes->toPlainText(), validUntil->date()); }};
}

// The filter and page providers are stored as addresses into the app state, which therefore has to
// outlive the descriptor.
DocumentDescriptor<QuotationsListResponse, ApiQuotation> quotationDocument()
{
    AppState& state = appState();
    DocumentDescriptor<QuotationsListResponse, ApiQuotation> d;
    d.kind.singular = QStringLiteral("quotation");
    d.kind.plural = QStringLiteral("quotations");
    d.kind.collection = QStringLiteral("/quotations");
    d.kind.updateFailed = kQuotationUpdateFailed;
    d.kind.updated = kUpdated;
    d.kind.invalidate = [] { appState().quotationsListProvider.invalidate(); };
    d.head = {QStringLiteral("quotationsTab"), QStringLiteral("Quotations"), QString(), QStringLiteral("quotationsCount"),
              QStringLiteral("New Quotation"), quotationStatuses(), &state.quotationsStatusFilterProvider};
    d.query = state.quotationsListProvider;
    d.page = &state.quotationsPageProvider;
    d.columns = quotationColumns();
    d.emptyIcon = Icon::Description;
    // The paged reply points at the response's own quotations instead of copying them, so it is
    // valid only as long as that response.
    d.look = documentLook<QuotationsListResponse, ApiQuotation>(
        [](const QuotationsListResponse& r) { return PagedReply<ApiQuotation>{r.count, 0, &r.quotations, r.totalPages()}; },
        quotationCountLine, quotationRow, kQuotationEmpty);
    d.view = [](DocumentTab& tab, const ApiQuotation& q) { openQuotationDialog(&tab, q); };
    d.edit = editFields;
    d.deleteQuestion = [](const ApiQuotation& q) {
        return DeleteQuestion{quotationDeleteTitle(q), quotationDeleteSentence()};
    };
    // Adapts the form's two-argument callback to the tab's: the success message is put between the
    // form and the new id. The form may arrive as null when it was closed before the reply, and is
    // passed on as it is.
    d.makeForm = [](FormDone done) -> QWidget* {
        return new QuotationForm(
            [done](QuotationForm* form, const std::optional<QString>& id) { done(form, kQuotationCreated, id); });
    };
    return d;
}

} // namespace

QuotationsTab::QuotationsTab(QWidget* parent) : DocumentTabOf(quotationDocument(), parent) {}

void QuotationsTab::viewQuotation(const ApiQuotation& q) { openQuotationDialog(this, q); }

} // namespace orv::sales
