#pragma once
// A sales document tab: its list with the create form in place of it and the edit panel over it
// (DocumentModes). A kind's tab makes its form and its edit body; opening, cancelling and saving
// are the same for every kind.
#include "core/json.h"
#include "screens/sales/document_modes.h"
#include "widgets/list_page.h"

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>
#include <vector>

namespace orv {

namespace sales {

class DocumentTab : public QWidget {
    Q_OBJECT
public:
    // Puts the kind's form in place of the list, unless a form or an edit is open.
    void openCreate();
    void cancelCreate();
    void cancelEdit();
    // Saves the open edit with the body of the panel's fields, unless a save is running.
    void submitEdit();

protected:
    DocumentTab(DocumentKind kind, QWidget* parent);

    DocumentModes* doc() const { return m_doc; }
    // Puts the list in, with the success banner and the edit panel over it.
    void setList(ListPageBase* list);

    virtual QWidget* makeForm() = 0;
    virtual Json editBody() const = 0;
    // The edit panel closed, saved or cancelled.
    virtual void editClosed() = 0;
    // Asks whether to delete the document, deletes it, and reloads the list.
    QCoro::Task<> confirmDeleteOf(QString id, QString title, QString sentence);

private:
    DocumentModes* m_doc;
};

// The tab of one kind: the document the edit panel holds and the rows of the page shown.
template <class Response, class Item>
class DocumentTabOf : public DocumentTab {
public:
    const std::optional<Item>& editing() const { return m_editing; }
    const std::vector<Item>& shown() const { return m_list->rows(); }

    void startEdit(const Item& item)
    {
        m_editing = item;
        const QString heading = fillEdit(item);
        doc()->startEdit(item.id, heading);
    }

    QCoro::Task<> confirmDelete(const Item& item)
    {
        const Question question = deleteQuestion(item);
        return confirmDeleteOf(item.id, question.title, question.sentence);
    }

protected:
    struct Question {
        QString title;
        QString sentence;
    };

    using DocumentTab::DocumentTab;
    // Fills the edit panel's fields from item; the panel's heading.
    virtual QString fillEdit(const Item& item) = 0;
    virtual Question deleteQuestion(const Item& item) const = 0;
    void editClosed() override { m_editing.reset(); }

    std::optional<Item> m_editing;
    ListPage<Response, Item>* m_list = nullptr;
};

} // namespace sales
} // namespace orv
