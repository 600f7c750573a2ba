#pragma once
// The one tab of every sales document kind: the heading with its count (and the status chips where
// the kind filters by them) over the list, with the create form in place of the list and the edit
// panel over it (DocumentModes). A kind hands in its descriptor: its query, columns and row cells,
// chips, detail, edit fields and create form. Opening, cancelling, saving and deleting are the same
// for every kind.
#include "core/json.h"
#include "screens/sales/document_list_look.h"
#include "screens/sales/document_modes.h"
#include "state/query.h"
#include "state/state_cell.h"
#include "widgets/cell_types.h"
#include "widgets/doc_table.h"
#include "widgets/list_page.h"
#include "widgets/success_banner.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace orv {

class ChipsHeader;

namespace sales {

// The tab's heading: the names, the title, the create button's label, and the status chips over
// a filter and the list's page where the kind has them.
struct DocumentHead {
    QString tabName;     // "quotationsTab"
    QString title;       // "Quotations"
    QString headingName; // the title's object name, where the kind gives one
    QString countName;   // "quotationsCount"
    QString createLabel; // "New Quotation"
    std::vector<StatusSegment> chips; // none: no chips
    StateCell<std::optional<QString>>* chipFilter = nullptr;
};

// What a form reports on success: itself (null once gone), the text to announce, the new id.
using FormDone = std::function<void(QWidget* form, const QString& text, const std::optional<QString>& id)>;

// The edit panel's fields of a kind, as the descriptor put them in.
template <class Item>
struct EditFields {
    std::function<QString(const Item&)> fill; // fills the fields from item; the panel's heading
    std::function<Json()> body;                // the PUT body of the fields as they stand
};

struct DeleteQuestion {
    QString title;
    QString sentence;
};

class DocumentTab;

// What one kind of sales document brings to the tab.
template <class Response, class Item>
struct DocumentDescriptor {
    DocumentKind kind;
    DocumentHead head;
    std::optional<Query<Response>> query; // a query has no empty state
    StateCell<int>* page = nullptr;
    std::vector<DocColumn> columns;
    Icon emptyIcon = Icon::Blank;
    typename ListPage<Response, Item>::Look look;
    // One document in full, from a row's View.
    std::function<void(DocumentTab& tab, const Item&)> view;
    // Puts the fields into the edit panel.
    std::function<EditFields<Item>(DocumentModes& doc)> edit;
    std::function<DeleteQuestion(const Item&)> deleteQuestion;
    std::function<QWidget*(FormDone done)> makeForm;
};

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
    // page: the list's page, which a tap on a chip sends back to 1.
    DocumentTab(DocumentKind kind, const DocumentHead& head, StateCell<int>& page,
                std::function<QWidget*(FormDone)> makeForm, QWidget* parent);

    DocumentModes* doc() const { return m_doc; }
    // Puts the list in, with the success banner and the edit panel over it.
    void setList(ListPageBase* list);
    QLabel* countLabel() const;
    // A view of the kind's own in place of the heading and list (index 1 on).
    QStackedLayout* views() const { return m_views; }

    virtual Json editBody() const = 0;
    // The edit panel closed, saved or cancelled.
    virtual void editClosed() = 0;
    // Asks whether to delete the document, deletes it, and reloads the list.
    QCoro::Task<> confirmDeleteOf(QString id, QString title, QString sentence);

private:
    DocumentModes* m_doc;
    std::function<QWidget*(FormDone)> m_makeForm;
    QStackedLayout* m_views;
    QVBoxLayout* m_column;
    ChipsHeader* m_header;
};

// The tab of one kind: the document the edit panel holds and the rows of the page shown.
template <class Response, class Item, class Form>
class DocumentTabOf : public DocumentTab {
public:
    const std::optional<Item>& editing() const { return m_editing; }
    const std::vector<Item>& shown() const { return m_list->rows(); }
    Form* form() const { return static_cast<Form*>(doc()->form()); }

    void startEdit(const Item& item)
    {
        m_editing = item;
        const QString heading = m_fields.fill(item);
        doc()->startEdit(item.id, heading);
    }

    QCoro::Task<> confirmDelete(const Item& item)
    {
        const DeleteQuestion question = m_deleteQuestion(item);
        return confirmDeleteOf(item.id, question.title, question.sentence);
    }

protected:
    DocumentTabOf(DocumentDescriptor<Response, Item> d, QWidget* parent)
        : DocumentTab(d.kind, d.head, *d.page, d.makeForm, parent), m_deleteQuestion(std::move(d.deleteQuestion))
    {
        auto view = std::move(d.view);
        m_list = new ListPage<Response, Item>(
            documentListSpec(d.kind.plural, std::move(d.columns), countLabel(), d.emptyIcon), std::move(*d.query),
            *d.page, std::move(d.look),
            documentActions<Item>([this, view](const Item& item) { view(*this, item); },
                                  [this](const Item& item) { startEdit(item); },
                                  [this](const Item& item) { confirmDelete(item); }),
            doc()->modes());
        m_list->table()->setBadgeFontPx(12);
        setList(m_list);
        m_fields = d.edit(*doc());
    }

    ListPage<Response, Item>* list() const { return m_list; }

private:
    Json editBody() const override { return m_fields.body(); }
    void editClosed() override { m_editing.reset(); }

    std::optional<Item> m_editing;
    ListPage<Response, Item>* m_list = nullptr;
    EditFields<Item> m_fields;
    std::function<DeleteQuestion(const Item&)> m_deleteQuestion;
};

} // namespace sales
} // namespace orv
