/*
 * Describes credit notes to a shared document tab and adds a page that shows one note in full.
 * creditNoteDocument() gathers the data sources, texts and callbacks for listing, editing,
 * deleting and creating, and the constructor hands the result to the base class. Opening a row
 * goes from the descriptor's view callback to viewCreditNote(), which raises the detail page, and
 * backToList() lowers it again. The index of the current page in views() is the only record of
 * whether a detail is open.
 */
#include "screens/sales/credit_notes_tab.h"

#include "providers/app_state.h"
#include "screens/sales/credit_note_detail_view.h"
#include "screens/sales/credit_note_form.h"
#include "screens/sales/credit_note_rules.h"
#include "state/async_value.h"
#include "widgets/edit_panel.h"
#include "widgets/status_toggle.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

// The two returned functions share the input widgets by copied pointer: the first fills them from
// a note and gives the panel its heading, the second reads them back into a request body. They can
// be called only while the edit panel's widgets exist.
EditFields<ApiCreditNote> editFields(DocumentModes& doc)
{
    EditPanel* edit = doc.edit();
    auto* status = new StatusToggle(editStatuses(), edit);
    status->setObjectName(QStringLiteral("creditNoteEditStatus"));
    edit->addField(QStringLiteral("Status"), status, 2);
    QPlainTextEdit* notes = doc.addEditNotes(QStringLiteral("creditNoteEditNotes"));
    return {[=](const ApiCreditNote& note) {
                status->setValue(note.status);
                notes->setPlainText(note.notes.value_or(QString()));
                return QStringLiteral("Edit Credit Note #") + QString::number(note.saleNumber);
            },
            // A status outside the toggle's three is sent back as it came.
            [=] { return creditNoteEditBody(status->value(), notes->toPlainText()); }};
}

DocumentDescriptor<CreditNotesListResponse, ApiCreditNote> creditNoteDocument()
{
    AppState& state = appState();
    DocumentDescriptor<CreditNotesListResponse, ApiCreditNote> d;
    d.kind.singular = QStringLiteral("creditNote");
    d.kind.plural = QStringLiteral("creditNotes");
    d.kind.collection = QStringLiteral("/credit-notes");
    d.kind.updateFailed = kCreditNoteUpdateFailed;
    d.kind.invalidate = [] { appState().creditNotesListProvider.invalidate(); };
    d.head = {QStringLiteral("creditNotesTab"), QStringLiteral("Credit Notes"), QStringLiteral("creditNotesHeading"),
              QStringLiteral("creditNotesCount"), QStringLiteral("Create Credit Note")};
    d.query = state.creditNotesListProvider;
    d.page = &state.creditNotesPageProvider;
    d.columns = creditNoteColumns();
    d.emptyIcon = Icon::Receipt;
    d.look = documentLook<CreditNotesListResponse, ApiCreditNote>(
        [](const CreditNotesListResponse& r) { return PagedReply<ApiCreditNote>{r.count, r.per, &r.creditNotes}; },
        creditNoteCountLine, creditNoteRow, kCreditNoteEmpty, QStringLiteral("Error loading"));
    // The downcast holds because this descriptor is private to the file and is passed on only by
    // the CreditNotesTab constructor.
    d.view = [](DocumentTab& tab, const ApiCreditNote& n) { static_cast<CreditNotesTab&>(tab).viewCreditNote(n.id); };
    d.edit = editFields;
    d.deleteQuestion = [](const ApiCreditNote& n) {
        return DeleteQuestion{creditNoteDeleteTitle(), creditNoteDeleteSentence(n)};
    };
    d.makeForm = [](FormDone done) -> QWidget* {
        return new CreditNoteForm([done](CreditNoteForm* form, const QString& text, const std::optional<QString>& id) {
            done(form, text, id);
        });
    };
    return d;
}

} // namespace

CreditNotesTab::CreditNotesTab(QWidget* parent) : DocumentTabOf(creditNoteDocument(), parent)
{
    m_detail = new CreditNoteDetailView(this);
    auto* detailPage = new QWidget(this);
    auto* detailColumn = new QVBoxLayout(detailPage);
    detailColumn->setContentsMargins(24, 20, 24, 0);
    detailColumn->addWidget(m_detail);
    // This page has to be the second one in the stack, since mode() and viewCreditNote() address
    // it as index 1 and backToList() takes index 0 for the rest.
    views()->addWidget(detailPage);
    connect(m_detail, &DocumentDetailView::backRequested, this, &CreditNotesTab::backToList);
}

CreditNotesTab::Mode CreditNotesTab::mode() const
{
    // The detail page is tested first, so it wins even while creating() is true beneath it.
    if (views()->currentIndex() == 1)
        return Mode::Detail;
    return doc()->creating() ? Mode::Create : Mode::List;
}

void CreditNotesTab::viewCreditNote(const QString& id)
{
    QPointer<CreditNotesTab> self(this);
    // The id is copied because the caller's reference may be gone when the timer fires. A tab that
    // has been hidden by then ignores the request.
    QTimer::singleShot(0, this, [self, id] {
        if (!self || !self->isVisible())
            return;
        self->views()->setCurrentIndex(1);
        self->m_detail->open(id);
    });
}

void CreditNotesTab::backToList()
{
    // The success banner, the edit panel and the list are as they were.
    views()->setCurrentIndex(0);
    list()->refresh();
}

} // namespace orv::sales
