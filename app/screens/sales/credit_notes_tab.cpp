#include "screens/sales/credit_notes_tab.h"

#include "providers/app_state.h"
#include "screens/sales/credit_note_detail_view.h"
#include "screens/sales/credit_note_form.h"
#include "screens/sales/credit_note_rules.h"
#include "screens/sales/document_list_look.h"
#include "screens/sales/document_tab.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/edit_panel.h"
#include "widgets/labels.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"
#include "widgets/status_toggle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

ListPage<CreditNotesListResponse, ApiCreditNote>::Look listLook()
{
    return documentLook<CreditNotesListResponse, ApiCreditNote>(
        [](const CreditNotesListResponse& r) { return PagedReply<ApiCreditNote>{r.count, r.per, &r.creditNotes}; },
        creditNoteCountLine, creditNoteRow, kCreditNoteEmpty, QStringLiteral("Error loading"));
}

DocumentKind documentKind()
{
    DocumentKind kind;
    kind.singular = QStringLiteral("creditNote");
    kind.plural = QStringLiteral("creditNotes");
    kind.collection = QStringLiteral("/credit-notes");
    kind.updateFailed = kCreditNoteUpdateFailed;
    kind.invalidate = [] { appState().creditNotesListProvider.invalidate(); };
    return kind;
}

} // namespace

CreditNotesTab::CreditNotesTab(QWidget* parent)
    : DocumentTabOf(documentKind(), parent)
{
    setObjectName(QStringLiteral("creditNotesTab"));
    m_views = new QStackedLayout(this);
    m_views->setContentsMargins(0, 0, 0, 0);

    auto* main = new QWidget(this);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* heading = plainLabel(QStringLiteral("Credit Notes"), theme::font(theme::fontSizeTitle + 2, QFont::Bold),
                               theme::onSurface, main);
    heading->setObjectName(QStringLiteral("creditNotesHeading"));
    titles->addWidget(heading);
    m_count = plainLabel(QStringLiteral("Loading…"), theme::font(theme::fontSizeCaption), theme::textMuted, main);
    m_count->setObjectName(QStringLiteral("creditNotesCount"));
    titles->addWidget(m_count);
    header->addLayout(titles, 1);
    const DocumentModes::Buttons& buttons =
        doc()->makeButtons(QStringLiteral("Create Credit Note"), [this] { openCreate(); }, main);
    header->addWidget(buttons.create, 0, Qt::AlignVCenter);
    header->addWidget(buttons.cancel, 0, Qt::AlignVCenter);
    header->addWidget(buttons.cancelEdit, 0, Qt::AlignVCenter);
    column->addLayout(header);

    AppState& state = appState();
    m_list = new ListPage<CreditNotesListResponse, ApiCreditNote>(
        documentListSpec(QStringLiteral("creditNotes"), creditNoteColumns(), m_count, Icon::Receipt),
        state.creditNotesListProvider, state.creditNotesPageProvider, listLook(),
        documentActions<ApiCreditNote>([this](const ApiCreditNote& n) { viewCreditNote(n.id); },
                                       [this](const ApiCreditNote& n) { startEdit(n); },
                                       [this](const ApiCreditNote& n) { confirmDelete(n); }),
        doc()->modes());
    m_list->table()->setBadgeFontPx(12);
    setList(m_list);

    EditPanel* edit = doc()->edit();
    m_editStatus = new StatusToggle(editStatuses(), edit);
    m_editStatus->setObjectName(QStringLiteral("creditNoteEditStatus"));
    edit->addField(QStringLiteral("Status"), m_editStatus, 2);
    m_editNotes = doc()->addEditNotes(QStringLiteral("creditNoteEditNotes"));
    column->addWidget(doc()->modes(), 1);
    m_views->addWidget(main);

    m_detail = new CreditNoteDetailView(this);
    auto* detailPage = new QWidget(this);
    auto* detailColumn = new QVBoxLayout(detailPage);
    detailColumn->setContentsMargins(24, 20, 24, 0);
    detailColumn->addWidget(m_detail);
    m_views->addWidget(detailPage);
    connect(m_detail, &DocumentDetailView::backRequested, this, &CreditNotesTab::backToList);
}

CreditNotesTab::~CreditNotesTab() = default;

CreditNotesTab::Mode CreditNotesTab::mode() const
{
    if (m_views->currentIndex() == 1)
        return Mode::Detail;
    return doc()->creating() ? Mode::Create : Mode::List;
}

void CreditNotesTab::viewCreditNote(const QString& id)
{
    QPointer<CreditNotesTab> self(this);
    QTimer::singleShot(0, this, [self, id] {
        if (!self || !self->isVisible())
            return;
        self->m_views->setCurrentIndex(1);
        self->m_detail->open(id);
    });
}

void CreditNotesTab::backToList()
{
    // The success banner, the edit panel and the list are as they were.
    m_views->setCurrentIndex(0);
    m_list->refresh();
}

QString CreditNotesTab::fillEdit(const ApiCreditNote& note)
{
    m_editStatus->setValue(note.status);
    m_editNotes->setPlainText(note.notes.value_or(QString()));
    return QStringLiteral("Edit Credit Note #") + QString::number(note.saleNumber);
}


Json CreditNotesTab::editBody() const
{
    // A status outside the toggle's three is sent back as it came.
    return creditNoteEditBody(m_editStatus->value(), m_editNotes->toPlainText());
}

CreditNotesTab::Question CreditNotesTab::deleteQuestion(const ApiCreditNote& note) const
{
    return {creditNoteDeleteTitle(), creditNoteDeleteSentence(note)};
}

QWidget* CreditNotesTab::makeForm()
{
    QPointer<CreditNotesTab> self(this);
    return new CreditNoteForm([self](CreditNoteForm* form, const QString& text, const std::optional<QString>& id) {
        if (self)
            self->doc()->created(form, text, id);
    });
}

CreditNoteForm* CreditNotesTab::form() const { return static_cast<CreditNoteForm*>(doc()->form()); }

} // namespace orv::sales
