#include "screens/sales/credit_notes_tab.h"

#include "providers/app_state.h"
#include "screens/sales/credit_note_detail_view.h"
#include "screens/sales/credit_note_form.h"
#include "screens/sales/credit_note_rules.h"
#include "screens/sales/document_edit_save.h"
#include "screens/sales/document_list_look.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/delete_flow.h"
#include "widgets/edit_panel.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"
#include "widgets/status_toggle.h"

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

ListPage<CreditNotesListResponse, ApiCreditNote>::Look listLook()
{
    return documentLook<CreditNotesListResponse, ApiCreditNote>(
        [](const CreditNotesListResponse& r) { return PagedReply<ApiCreditNote>{r.count, r.per, &r.creditNotes}; },
        creditNoteCountLine, creditNoteRow, kCreditNoteEmpty, QStringLiteral("Error loading"));
}

} // namespace

CreditNotesTab::CreditNotesTab(QWidget* parent) : QWidget(parent)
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
    m_createButton = new PrimaryButton(QStringLiteral("Create Credit Note"), Icon::Add, [this] { openCreate(); }, true, main);
    m_createButton->setObjectName(QStringLiteral("openCreditNoteForm"));
    header->addWidget(m_createButton, 0, Qt::AlignVCenter);
    m_cancelButton = new SecondaryButton(QStringLiteral("Cancel"), Icon::Close, [this] { cancelCreate(); }, main);
    m_cancelButton->setObjectName(QStringLiteral("cancelCreditNoteForm"));
    header->addWidget(m_cancelButton, 0, Qt::AlignVCenter);
    m_cancelEditButton = new SecondaryButton(QStringLiteral("Cancel Edit"), Icon::Close, [this] { cancelEdit(); }, main);
    m_cancelEditButton->setObjectName(QStringLiteral("cancelCreditNoteEdit"));
    header->addWidget(m_cancelEditButton, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto* modes = new QWidget(main);
    m_modes = new QStackedLayout(modes);
    m_modes->setContentsMargins(0, 0, 0, 0);

    AppState& state = appState();
    m_list = new ListPage<CreditNotesListResponse, ApiCreditNote>(
        documentListSpec(QStringLiteral("creditNotes"), creditNoteColumns(), m_count, Icon::Receipt),
        state.creditNotesListProvider, state.creditNotesPageProvider, listLook(),
        documentActions<ApiCreditNote>([this](const ApiCreditNote& n) { viewCreditNote(n.id); },
                                       [this](const ApiCreditNote& n) { startEdit(n); },
                                       [this](const ApiCreditNote& n) { confirmDelete(n); }),
        modes);
    m_list->table()->setBadgeFontPx(12);

    m_success = new SuccessBanner(m_list);
    m_success->setObjectName(QStringLiteral("creditNotesSuccess"));
    m_list->addAbove(m_success);

    m_edit = new EditPanel(m_list);
    m_edit->setObjectName(QStringLiteral("creditNoteEditPanel"));
    m_editStatus = new StatusToggle(editStatuses(), m_edit);
    m_editStatus->setObjectName(QStringLiteral("creditNoteEditStatus"));
    m_edit->addField(QStringLiteral("Status"), m_editStatus, 2);
    m_editNotes = new QPlainTextEdit(m_edit);
    m_editNotes->setObjectName(QStringLiteral("creditNoteEditNotes"));
    m_editNotes->setTabChangesFocus(true);
    m_editNotes->setFixedHeight(QFontMetrics(m_editNotes->font()).lineSpacing() * 2 + 22);
    m_edit->addField(QStringLiteral("Notes"), m_editNotes, 3);
    m_edit->hide();
    connect(m_edit, &EditPanel::saveRequested, this, &CreditNotesTab::submitEdit);
    connect(m_edit, &EditPanel::opened, m_success, &SuccessBanner::formOpened);
    m_list->addAbove(m_edit);
    m_modes->addWidget(m_list);

    m_createArea = new QScrollArea(modes);
    m_createArea->setObjectName(QStringLiteral("creditNoteFormArea"));
    m_createArea->setWidgetResizable(true);
    m_createArea->setFrameShape(QFrame::NoFrame);
    m_modes->addWidget(m_createArea);
    column->addWidget(modes, 1);
    m_views->addWidget(main);

    m_detail = new CreditNoteDetailView(this);
    auto* detailPage = new QWidget(this);
    auto* detailColumn = new QVBoxLayout(detailPage);
    detailColumn->setContentsMargins(24, 20, 24, 0);
    detailColumn->addWidget(m_detail);
    m_views->addWidget(detailPage);
    connect(m_detail, &DocumentDetailView::backRequested, this, &CreditNotesTab::backToList);

    showHeaderButton();
}

CreditNotesTab::~CreditNotesTab() = default;

CreditNotesTab::Mode CreditNotesTab::mode() const
{
    if (m_views->currentIndex() == 1)
        return Mode::Detail;
    return m_form ? Mode::Create : Mode::List;
}

void CreditNotesTab::showHeaderButton()
{
    const bool creating = m_form != nullptr;
    m_cancelButton->setVisible(creating);
    m_createButton->setVisible(!creating && !m_editing);
    m_cancelEditButton->setVisible(!creating && m_editing.has_value());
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

void CreditNotesTab::startEdit(const ApiCreditNote& note)
{
    // Each edit is a session of its own: a save still running for another note stays with it.
    m_editSession.open();
    m_editing = note;
    m_editStatus->setValue(note.status);
    m_editNotes->setPlainText(note.notes.value_or(QString()));
    m_edit->open(QStringLiteral("Edit Credit Note #") + QString::number(note.saleNumber));
    showHeaderButton();
}

void CreditNotesTab::cancelEdit()
{
    m_editSession.close();
    m_editing.reset();
    m_edit->setError({});
    m_edit->saveSlot()->end();
    m_edit->hide();
    showHeaderButton();
}

void CreditNotesTab::submitEdit()
{
    if (!m_editing || !m_edit->saveSlot()->begin())
        return;
    m_edit->setError({});
    // A status outside the toggle's three is sent back as it came.
    save(m_editing->id, creditNoteEditBody(m_editStatus->value(), m_editNotes->toPlainText()), m_editSession.current());
}

QCoro::Task<> CreditNotesTab::save(QString id, Json body, std::uint64_t session)
{
    QPointer<CreditNotesTab> self(this);
    QPointer<QWidget> window(this->window());
    QCoro::Task<std::optional<QString>> saving =
        putDocumentEdit(QStringLiteral("/credit-notes"), std::move(id), std::move(body), kCreditNoteUpdateFailed);
    const std::optional<QString> failure = co_await std::move(saving);
    if (!failure)
        appState().creditNotesListProvider.invalidate();
    const bool current = self && self->m_editSession.isCurrent(session);
    if (!failure) {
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

QCoro::Task<> CreditNotesTab::confirmDelete(ApiCreditNote note)
{
    DeleteRequest request;
    request.title = creditNoteDeleteTitle();
    request.sentence = creditNoteDeleteSentence(note);
    request.prefix = QStringLiteral("/credit-notes");
    request.id = note.id;
    // Kept in locals: temporaries inside a co_await expression are not safe with every compiler.
    std::function<void()> onDeleted = [] { appState().creditNotesListProvider.invalidate(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    co_await std::move(deleting);
}

void CreditNotesTab::openCreate()
{
    if (m_form || m_editing)
        return;
    m_success->formOpened();
    QPointer<CreditNotesTab> self(this);
    m_form = new CreditNoteForm([self](CreditNoteForm* form, const QString& text, const std::optional<QString>& id) {
        if (self)
            self->created(form, text, id);
    });
    m_createArea->setWidget(m_form);
    m_modes->setCurrentIndex(1);
    showHeaderButton();
}

void CreditNotesTab::cancelCreate()
{
    if (!m_form)
        return;
    // The form goes with its opening; a request it sent ends on its own.
    CreditNoteForm* form = m_form;
    m_form = nullptr;
    m_modes->setCurrentIndex(0);
    m_createArea->takeWidget();
    form->hide();
    form->deleteLater();
    showHeaderButton();
}

void CreditNotesTab::created(CreditNoteForm* form, const QString& text, const std::optional<QString>& id)
{
    m_success->announce(text, id);
    if (form && form == m_form)
        cancelCreate();
}

} // namespace orv::sales
