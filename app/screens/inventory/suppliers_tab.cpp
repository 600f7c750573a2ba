/*
 * Builds the suppliers tab: a paged list, with an add or edit form placed in the list's own form
 * slot. Both ways of opening the form meet in one function, which closes the current form, builds
 * and fills the new fields, and hands the card to the record form that tracks the session.
 * Submitting checks the name, builds the body and passes it on with the refresh to run. Saving and
 * deleting share that refresh. The field pointers are set only while a form is open, so code that
 * reads them first checks for a card.
 */
#include "screens/inventory/suppliers_tab.h"

#include "providers/app_state.h"
#include "screens/inventory/suppliers_rules.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/form_field.h"
#include "widgets/inline_form_card.h"
#include "widgets/inline_form_slot.h"
#include "widgets/search_strip.h"
#include "widgets/labels.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orv::inventory {


namespace {

const QString kAdd = QStringLiteral("Add Supplier");

DocRow rowOf(const ApiSupplier& s)
{
    // The cells follow the column order set in the tab's constructor: name, PIN, email, phone,
    // notes. The sixth column, Actions, gets no cell here; its buttons are given to the list
    // separately.
    return {
        DocCell::plain(s.name, true),
        DocCell::plain(orDash(s.pinNumber)),
        DocCell::plain(orDash(s.email)),
        DocCell::plain(orDash(s.phoneNumber)),
        DocCell::wrapped(orDash(s.notes), 2),
    };
}

// Suppliers are held in two places, the family behind the paged list and a provider of all
// suppliers. Both must be invalidated after a change, or one would go on serving the old data.
void invalidateSuppliers()
{
    appState().suppliersFamily.invalidateAll();
    appState().allSuppliersProvider.invalidate();
}

QLineEdit* textField(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    return field;
}

ListPage<ApiSuppliersResponse, ApiSupplier>::Look look()
{
    // The reply carries a pointer into the response rather than a copy of the rows, so it is valid
    // only as long as that response lives.
    return {[](const ApiSuppliersResponse& r) { return PagedReply<ApiSupplier>{r.count, r.per, &r.suppliers}; },
            supplierCountText, supplierEmptyText, rowOf, true};
}

} // namespace

SuppliersTab::SuppliersTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("suppliersTab"));
    setAccessibleName(QStringLiteral("Suppliers"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ListSetup setup;
    setup.name = QStringLiteral("suppliers");
    setup.columns = {{QStringLiteral("Name"), 2.2}, {QStringLiteral("KRA PIN"), 1.5}, {QStringLiteral("Email"), 2.2},
                    {QStringLiteral("Phone"), 1.5}, {QStringLiteral("Notes"), 2.4}, {QStringLiteral("Actions"), 1}};
    setup.searchHint = QStringLiteral("Search suppliers by name, email, phone…");
    setup.addLabel = kAdd;
    // The invitation's button does not depend on the form: it turns an open one into a new one.
    setup.onAdd = [this] { openCreate(); };
    setup.formSlot = true;
    setup.countOverRows = true;
    setup.emptyIcon = Icon::LocalShipping;
    setup.failureIcon = Icon::CloudOff;
    m_list = new ListPage<ApiSuppliersResponse, ApiSupplier>(
        std::move(setup), appState().suppliersFamily, look(),
        {{Icon::Edit, theme::textMuted, QStringLiteral("Edit"), [this](const ApiSupplier& s) { openEdit(s); }},
         {Icon::Delete, theme::danger, QStringLiteral("Delete"), [this](const ApiSupplier& s) { deleteSupplier(s); }}},
        this);
    m_list->table()->setFitToRows(true);
    // Must follow the creation of the list, which provides the slot.
    m_record.attach(m_list->formSlot(), this, [this] { closeForm(); });
    column->addWidget(m_list);
}

SuppliersTab::~SuppliersTab() = default;

void SuppliersTab::setPage(std::int64_t page) { m_list->setPage(page); }

void SuppliersTab::applySearch(const QString& text) { m_list->applySearch(text); }

void SuppliersTab::openCreate() { openForm(std::nullopt); }

void SuppliersTab::openEdit(const ApiSupplier& supplier) { openForm(supplier); }

void SuppliersTab::openForm(std::optional<ApiSupplier> editing)
{
    // Ends the open session first, so the member pointers are cleared before they are set to the
    // new form's fields.
    closeForm();
    const bool edit = editing.has_value();
    auto* form = new InlineFormCard(edit ? Icon::Edit : Icon::Business, edit ? QStringLiteral("Edit Supplier") : QStringLiteral("New Supplier"),
                                    edit ? QStringLiteral("Save Changes") : kAdd, edit ? Icon::Save : Icon::Add, m_list->formSlot());
    form->setObjectName(QStringLiteral("supplierForm"));
    connect(form, &InlineFormCard::cancelRequested, this, &SuppliersTab::closeForm);
    connect(form, &InlineFormCard::saveRequested, this, &SuppliersTab::submit);

    // Read from the record here because it is moved away at the end of this function. A new
    // supplier starts with five empty fields.
    const SupplierInput input = edit ? inputOf(*editing) : SupplierInput{};
    m_name = textField(QStringLiteral("supplierName"), form);
    m_name->setText(input.name);
    m_pin = textField(QStringLiteral("supplierPin"), form);
    m_pin->setText(input.pinNumber);
    m_email = textField(QStringLiteral("supplierEmail"), form);
    m_email->setText(input.email);
    m_phone = textField(QStringLiteral("supplierPhone"), form);
    m_phone->setText(input.phoneNumber);
    m_notes = new QPlainTextEdit(form);
    m_notes->setObjectName(QStringLiteral("supplierNotes"));
    // Tab moves on to the next control instead of typing a tab character into the notes.
    m_notes->setTabChangesFocus(true);
    m_notes->setPlainText(input.notes);
    m_notes->setFixedHeight(m_notes->fontMetrics().lineSpacing() * 2 + 22); // two lines

    const auto pair = [form](QWidget* left, QWidget* right) {
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(left, 1);
        row->addWidget(right, 1);
        form->body()->addLayout(row);
    };
    m_nameBox = inlineField(QStringLiteral("Supplier Name *"), m_name, form);
    m_nameBox->setObjectName(QStringLiteral("supplierNameBox"));
    pair(m_nameBox, inlineField(QStringLiteral("KRA PIN (optional)"), m_pin, form));
    pair(inlineField(QStringLiteral("Email (optional)"), m_email, form),
         inlineField(QStringLiteral("Phone (optional)"), m_phone, form));
    form->body()->addWidget(inlineField(QStringLiteral("Notes (optional)"), m_notes, form));

    // Comes after the fields are built and filled, since this call takes the record by move and
    // editing must not be read afterwards.
    m_record.open(form, std::move(editing));
    m_name->setFocus(Qt::OtherFocusReason);
}

void SuppliersTab::closeForm()
{
    // A false result means there was nothing to close, so calling this with no form open is
    // harmless and openForm can do so every time.
    if (!m_record.close())
        return;
    // The fields are children of the closed card, so pointers kept past this point could dangle.
    m_name = m_pin = m_email = m_phone = nullptr;
    m_nameBox = nullptr;
    m_notes = nullptr;
}

void SuppliersTab::submit()
{
    InlineFormCard* form = m_record.card();
    // A second press while a save is running stops here and sends nothing.
    if (!form || form->isSaving())
        return;
    const QString nameCheck = nameError(m_name->text());
    // Called with an empty text as well, so a message from an earlier attempt does not stay once
    // the name is filled in.
    setFieldError(m_nameBox, nameCheck);
    if (!nameCheck.isEmpty())
        return;
    // Positional again: name, PIN, email, phone, notes, as SupplierInput declares them.
    const Json body = supplierBody({m_name->text(), m_pin->text(), m_email->text(), m_phone->text(), m_notes->toPlainText()});
    if (!form->begin())
        return;
    form->setError(QString());
    m_record.save(QStringLiteral("/suppliers"), body, {invalidateSuppliers, {}}, supplierFailureText);
}

// The supplier is taken by value because the coroutine outlives the call: its copy stays valid
// across the wait, whereas a reference to a list row might not.
QCoro::Task<> SuppliersTab::deleteSupplier(ApiSupplier supplier)
{
    // The tab can be destroyed while the confirmation or request is pending, so after the wait it
    // is reached only through this guarded pointer.
    QPointer<SuppliersTab> self(this);
    DeleteRequest request;
    request.title = QStringLiteral("Delete Supplier");
    request.sentence = deleteSentence(supplier.name);
    request.prefix = QStringLiteral("/suppliers");
    request.id = supplier.id;
    request.serviceMessageAlone = true;
    auto deleting = deleteWithConfirmation(this, std::move(request), [] { invalidateSuppliers(); });
    const bool deleted = co_await std::move(deleting);
    // The form closes only when it holds the supplier just deleted.
    if (deleted && self && self->editingId() == supplier.id)
        self->closeForm();
}

} // namespace orv::inventory
