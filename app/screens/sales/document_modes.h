#pragma once
// What a sales document tab does beside its list: the create form in place of the list, the edit
// panel over it with the success banner, and the header's buttons following which of the two is
// open. An edit's save stays with the opening it was sent from; a late failure goes to the
// window's message bar.
#include "core/json.h"
#include "widgets/form_session.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QPlainTextEdit;
class QScrollArea;
class QStackedLayout;
class QWidget;

namespace orv {

class EditPanel;
class PrimaryButton;
class SecondaryButton;
class ListPageBase;
class SuccessBanner;
struct StatusSegment;

namespace sales {

struct DocumentKind {
    QString singular; // the stem of the form's and the edit panel's object names ("quotation")
    QString plural;   // the stem of the success banner's ("quotations")
    QString collection;  // "/quotations"
    QString updateFailed;
    QString updated; // announced after a saved edit; empty: the panel closing says it
    std::function<void()> invalidate;
};

class DocumentModes : public QObject {
    Q_OBJECT
public:
    struct Buttons {
        PrimaryButton* create = nullptr;
        SecondaryButton* cancel = nullptr;
        SecondaryButton* cancelEdit = nullptr;
    };

    DocumentModes(DocumentKind kind, QWidget* tab);

    // Holds the list and the area the create form fills, in place of each other.
    QWidget* modes() const { return m_modesBox; }
    const DocumentKind& kind() const { return m_kind; }
    // Puts the list in, with the success banner and the edit panel over it.
    void setList(ListPageBase* list);
    // The header's buttons, named after the kind ("openQuotationForm", "cancelQuotationForm",
    // "cancelQuotationEdit"); create calls onCreate. They show as the modes allow from now on.
    const Buttons& makeButtons(const QString& createLabel, std::function<void()> onCreate, QWidget* parent);
    const Buttons& buttons() const { return m_buttons; }
    // The status chips, where the tab has them, hide while a form is open.
    void setChips(QWidget* chips);

    EditPanel* edit() const { return m_edit; }
    SuccessBanner* success() const { return m_success; }
    QScrollArea* createArea() const { return m_createArea; }
    QWidget* form() const { return m_form; }
    bool creating() const { return m_form != nullptr; }
    bool editing() const { return m_editSession.isOpen(); }

    // The notes field of the edit panel: two lines, Tab moves on.
    QPlainTextEdit* addEditNotes(const QString& objectName);

    // Puts the form made by makeForm in place of the list, unless a form or an edit is open.
    void openCreate(const std::function<QWidget*()>& makeForm);
    void cancelCreate();
    // A form's success: announced here, and the form closes if it is still the open one.
    void created(QWidget* form, const QString& text, const std::optional<QString>& id);

    void startEdit(const QString& id, const QString& heading);
    void cancelEdit();
    // Saves the open edit with body, unless a save is running.
    void submitEdit(Json body);

signals:
    void editClosed();

private:
    QCoro::Task<> save(QString id, Json body, FormSession::Id session);
    void showButtons();

    DocumentKind m_kind;
    QWidget* m_tab;
    QWidget* m_modesBox;
    QStackedLayout* m_modes;
    QScrollArea* m_createArea = nullptr;
    SuccessBanner* m_success = nullptr;
    EditPanel* m_edit = nullptr;
    QWidget* m_form = nullptr;
    Buttons m_buttons;
    QWidget* m_chips = nullptr;
    FormSession m_editSession;
    QString m_editId;
};

// Fills box with the segments and chooses current; a stored status outside them is offered as it
// is, so saving sends it back unchanged.
void fillStatusBox(QComboBox* box, const std::vector<StatusSegment>& segments, const QString& current);

} // namespace sales
} // namespace orv
