/*
 * Switches a tab between its list and a create form, and runs the edit panel above the list. Two
 * pieces of state decide everything: a non-null m_form means creating, an open m_editSession means
 * editing, and showButtons derives the header from them after each change. setList must run before
 * a form or an edit is opened, as it creates the area, banner and panel they use. Saving is a
 * coroutine that can outlast both the edit and this object, so it checks for both when it resumes.
 */
#include "screens/sales/document_modes.h"

#include "screens/sales/document_edit_save.h"
#include "theme/icons.h"
#include "widgets/busy_slot.h"
#include "widgets/cell_types.h"
#include "widgets/edit_panel.h"
#include "widgets/list_page.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"
#include "widgets/success_banner.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedLayout>

namespace orv::sales {

DocumentModes::DocumentModes(DocumentKind kind, QWidget* tab) : QObject(tab), m_kind(std::move(kind)), m_tab(tab)
{
    m_modesBox = new QWidget(tab);
    m_modes = new QStackedLayout(m_modesBox);
    m_modes->setContentsMargins(0, 0, 0, 0);
}

void DocumentModes::setList(ListPageBase* list)
{
    // The order fixes the page numbers: the list is 0 and the form area 1, which openCreate and
    // cancelCreate rely on.
    m_modes->addWidget(list);
    m_createArea = new QScrollArea(m_modesBox);
    m_createArea->setObjectName(m_kind.singular + QStringLiteral("FormArea"));
    m_createArea->setWidgetResizable(true);
    m_createArea->setFrameShape(QFrame::NoFrame);
    m_modes->addWidget(m_createArea);

    m_success = new SuccessBanner(list);
    m_success->setObjectName(m_kind.plural + QStringLiteral("Success"));
    list->addAbove(m_success);
    m_edit = new EditPanel(list);
    m_edit->setObjectName(m_kind.singular + QStringLiteral("EditPanel"));
    m_edit->hide();
    // Opening an edit tells the banner through this signal; openCreate tells it by a direct call.
    connect(m_edit, &EditPanel::opened, m_success, &SuccessBanner::formOpened);
    list->addAbove(m_edit);
}

const DocumentModes::Buttons& DocumentModes::makeButtons(const QString& createLabel, std::function<void()> onCreate,
                                                        QWidget* parent)
{
    QString kind = m_kind.singular;
    // Needs a non-empty singular.
    kind[0] = kind[0].toUpper();
    m_buttons.create = new PrimaryButton(createLabel, Icon::Add, std::move(onCreate), true, parent);
    m_buttons.create->setObjectName(QStringLiteral("open") + kind + QStringLiteral("Form"));
    m_buttons.cancel = new SecondaryButton(QStringLiteral("Cancel"), Icon::Close, [this] { cancelCreate(); }, parent);
    m_buttons.cancel->setObjectName(QStringLiteral("cancel") + kind + QStringLiteral("Form"));
    m_buttons.cancelEdit =
        new SecondaryButton(QStringLiteral("Cancel Edit"), Icon::Close, [this] { cancelEdit(); }, parent);
    m_buttons.cancelEdit->setObjectName(QStringLiteral("cancel") + kind + QStringLiteral("Edit"));
    showButtons();
    return m_buttons;
}

void DocumentModes::setChips(QWidget* chips)
{
    m_chips = chips;
    showButtons();
}

// Call it after setList, because the field is added to the edit panel made there.
QPlainTextEdit* DocumentModes::addEditNotes(const QString& objectName)
{
    auto* notes = new QPlainTextEdit(m_edit);
    notes->setObjectName(objectName);
    notes->setTabChangesFocus(true);
    notes->setFixedHeight(QFontMetrics(notes->font()).lineSpacing() * 2 + 22);
    m_edit->addField(QStringLiteral("Notes"), notes, 3);
    return notes;
}

// The null checks let setChips and makeButtons come in either order, or setChips not at all, since
// each calls this.
void DocumentModes::showButtons()
{
    const bool creatingNow = creating();
    if (m_chips)
        m_chips->setVisible(!creatingNow);
    if (m_buttons.cancel)
        m_buttons.cancel->setVisible(creatingNow);
    if (m_buttons.create)
        m_buttons.create->setVisible(!creatingNow && !editing());
    if (m_buttons.cancelEdit)
        m_buttons.cancelEdit->setVisible(!creatingNow && editing());
}

void DocumentModes::openCreate(const std::function<QWidget*()>& makeForm)
{
    if (m_form || editing())
        return;
    m_success->formOpened();
    // Made only after the check above, so a refused opening builds no form.
    m_form = makeForm();
    m_createArea->setWidget(m_form);
    m_modes->setCurrentIndex(1);
    showButtons();
}

void DocumentModes::cancelCreate()
{
    if (!m_form)
        return;
    // The form goes with its opening, so the next one starts empty; a request it sent ends on its own.
    QWidget* form = m_form;
    m_form = nullptr;
    m_modes->setCurrentIndex(0);
    // takeWidget gives the form back from the scroll area, which would otherwise own and delete
    // it. deleteLater then waits for the event loop, as this can be running inside a call from the
    // form itself.
    m_createArea->takeWidget();
    form->hide();
    form->deleteLater();
    showButtons();
}

void DocumentModes::created(QWidget* form, const QString& text, const std::optional<QString>& id)
{
    // A form closed meanwhile still reports its success here.
    if (form && form == m_form)
        cancelCreate();
    m_success->announce(text, id);
}

// Starting on another document while one is open replaces the session directly, without
// cancelEdit, so editClosed is not emitted for the first.
void DocumentModes::startEdit(const QString& id, const QString& heading)
{
    // Each edit is a session of its own: a save still running for another document stays with it.
    m_editSession.open();
    m_editId = id;
    m_edit->open(heading);
    showButtons();
}

void DocumentModes::cancelEdit()
{
    // Closing the session does not stop a running save; it only makes that save find itself no
    // longer current and leave the panel alone. editClosed comes last, when editing() is already
    // false.
    m_editSession.close();
    m_editId.clear();
    m_edit->setError({});
    m_edit->saveSlot()->end();
    m_edit->hide();
    showButtons();
    emit editClosed();
}

void DocumentModes::submitEdit(Json body)
{
    // editing() is tested first, so the slot never turns busy without an open edit.
    if (!editing() || !m_edit->saveSlot()->begin())
        return;
    m_edit->setError({});
    // Dropping the returned task does not cancel it: a QCoro task starts at once and runs on by
    // itself.
    save(m_editId, std::move(body), m_editSession.current());
}

QCoro::Task<> DocumentModes::save(QString id, Json body, FormSession::Id session)
{
    // The tab may be deleted during the wait, so this object and the window are held by guarded
    // pointers, and the kind is copied to keep its texts and invalidate usable without them.
    QPointer<DocumentModes> self(this);
    QPointer<QWidget> window(m_tab->window());
    const DocumentKind kind = m_kind;
    QCoro::Task<std::optional<QString>> saving = putDocumentEdit(kind.collection, id, std::move(body), kind.updateFailed);
    const std::optional<QString> failure = co_await std::move(saving);
    // Runs for every successful save, even when the edit was cancelled or this object is gone.
    // self is looked at only afterwards.
    if (!failure && kind.invalidate)
        kind.invalidate();
    // If document A is saving when the user cancels and opens B, A is not current: its success
    // leaves B's panel open, and its failure goes to the message bar.
    const bool current = self && self->m_editSession.isCurrent(session);
    if (!failure) {
        if (self) {
            if (current)
                self->cancelEdit();
            if (!kind.updated.isEmpty())
                self->m_success->announce(kind.updated, id);
        }
        co_return;
    }
    if (!current) {
        if (window)
            MessageBar::error(window, *failure);
        co_return;
    }
    // Reaching here means current was true, so self is not null. Ending the busy state lets the
    // user correct the input and save again.
    self->m_edit->saveSlot()->end();
    self->m_edit->setError(*failure);
}

void fillStatusBox(QComboBox* box, const std::vector<StatusSegment>& segments, const QString& current)
{
    box->clear();
    bool known = false;
    for (const StatusSegment& s : segments) {
        box->addItem(s.label, s.value);
        known = known || s.value == current;
    }
    // With segments "draft" and "sent" and a current "archived", a third entry is added whose
    // label and value are both "archived", and index 2 is chosen.
    if (!known)
        box->addItem(current, current);
    box->setCurrentIndex(box->findData(current));
}

} // namespace orv::sales
