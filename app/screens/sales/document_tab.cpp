#include "screens/sales/document_tab.h"

#include "widgets/delete_flow.h"
#include "widgets/edit_panel.h"

namespace orv::sales {

DocumentTab::DocumentTab(DocumentKind kind, QWidget* parent) : QWidget(parent)
{
    m_doc = new DocumentModes(std::move(kind), this);
    connect(m_doc, &DocumentModes::editClosed, this, [this] { editClosed(); });
}

void DocumentTab::setList(ListPageBase* list)
{
    m_doc->setList(list);
    connect(m_doc->edit(), &EditPanel::saveRequested, this, &DocumentTab::submitEdit);
}

void DocumentTab::openCreate()
{
    m_doc->openCreate([this] { return makeForm(); });
}

void DocumentTab::cancelCreate() { m_doc->cancelCreate(); }

void DocumentTab::cancelEdit() { m_doc->cancelEdit(); }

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
    co_await std::move(deleting);
}

} // namespace orv::sales
