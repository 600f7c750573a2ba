/*
 * Builds the frame shared by the sales document tabs and passes the work on to DocumentModes,
 * which handles the list, the create form and the edit panel. The constructor stacks the heading
 * and those modes as view 0. The derived tab must then call setList, because saving an edit is
 * connected there and not in the constructor. The derived class supplies the body to save and the
 * clean-up once an edit closes.
 */
#include "screens/sales/document_tab.h"

#include "widgets/chips_header.h"
#include "widgets/delete_flow.h"
#include "widgets/edit_panel.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"
#include "widgets/status_chips.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::sales {

DocumentTab::DocumentTab(DocumentKind kind, const DocumentHead& head, StateCell<int>& page,
                         std::function<QWidget*(FormDone)> makeForm, QWidget* parent)
    : QWidget(parent), m_makeForm(std::move(makeForm))
{
    setObjectName(head.tabName);
    m_doc = new DocumentModes(std::move(kind), this);
    // editClosed is pure virtual in this class, so the signal must not fire before the derived
    // constructor has run.
    connect(m_doc, &DocumentModes::editClosed, this, [this] { editClosed(); });
    m_views = new QStackedLayout(this);
    m_views->setContentsMargins(0, 0, 0, 0);
    auto* main = new QWidget(this);
    m_column = new QVBoxLayout(main);
    m_column->setContentsMargins(24, 20, 24, 16);
    m_column->setSpacing(16);

    StatusChips* chips = nullptr;
    // The filter is dereferenced here, so chips need both segments and a filter; otherwise chips
    // stays null and the header is built without them.
    if (!head.chips.empty() && head.chipFilter)
        chips = new StatusChips(head.chips, *head.chipFilter, page, main);
    m_header = new ChipsHeader(head.title, chips, main);
    if (!head.headingName.isEmpty())
        m_header->titleLabel()->setObjectName(head.headingName);
    m_header->countLabel()->setObjectName(head.countName);
    const DocumentModes::Buttons& buttons = m_doc->makeButtons(head.createLabel, [this] { openCreate(); }, main);
    m_header->addButton(buttons.cancelEdit);
    m_header->addButton(buttons.cancel);
    m_header->addButton(buttons.create);
    if (chips)
        m_doc->setChips(chips);
    m_column->addWidget(m_header);
    m_column->addWidget(m_doc->modes(), 1);
    m_views->addWidget(main);
}

QLabel* DocumentTab::countLabel() const { return m_header->countLabel(); }

void DocumentTab::setList(ListPageBase* list)
{
    m_doc->setList(list);
    connect(m_doc->edit(), &EditPanel::saveRequested, this, &DocumentTab::submitEdit);
}

void DocumentTab::openCreate()
{
    QPointer<DocumentTab> self(this);
    // The form may report after the tab is gone, so its callback holds the guarded pointer and not
    // this.
    m_doc->openCreate([this, self] {
        return m_makeForm([self](QWidget* form, const QString& text, const std::optional<QString>& id) {
            if (self)
                self->m_doc->created(form, text, id);
        });
    });
}

void DocumentTab::cancelCreate() { m_doc->cancelCreate(); }

void DocumentTab::cancelEdit() { m_doc->cancelEdit(); }

// The body is read from the fields first, before DocumentModes decides whether to save.
void DocumentTab::submitEdit() { m_doc->submitEdit(editBody()); }

QCoro::Task<> DocumentTab::confirmDeleteOf(QString id, QString title, QString sentence)
{
    DeleteRequest request;
    request.title = std::move(title);
    request.sentence = std::move(sentence);
    request.prefix = m_doc->kind().collection;
    request.id = std::move(id);
    std::function<void()> onDeleted = m_doc->kind().invalidate;
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    // The bool result is dropped: the reload hangs on onDeleted, and no member is used after the
    // wait.
    co_await std::move(deleting);
}

} // namespace orv::sales
