/*
 * Builds the account form once and refills it for each use: the constructor lays out the fields,
 * and open() loads either defaults or an existing account into them. The widgets hold what the
 * user types, and input() reads it back; the exception is the parent, whose id lives in m_parentId
 * so that the pick-list can be rebuilt under it. New account lists arrive through setAccounts()
 * and may be listed later, when the form shows. Save and Cancel only emit signals, so validating,
 * sending and closing are left to the listener, which reports back through setError() and
 * setSaving().
 */
#include "screens/accounts/account_form.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/badge_chip.h"
#include "widgets/busy_slot.h"
#include "widgets/finance_kit.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/labels.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::accounts {

namespace {

QLineEdit* line(const QString& name, const QString& hint, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(hint);
    return field;
}

QComboBox* box(const QString& name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    AppTheme::setFieldLook(combo, FieldLook::Finance);
    return combo;
}

} // namespace

AccountForm::AccountForm(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("accountForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* head = new QHBoxLayout;
    head->setSpacing(10);
    m_title = plainLabel(QString(), theme::font(16, QFont::Bold), theme::onSurface, this);
    m_title->setObjectName(QStringLiteral("accountFormTitle"));
    head->addWidget(m_title);
    head->addStretch(1);
    m_lock = new QWidget(this);
    m_lock->setObjectName(QStringLiteral("systemLock"));
    auto* lockRow = new QHBoxLayout(m_lock);
    lockRow->setContentsMargins(0, 0, 0, 0);
    lockRow->setSpacing(4);
    lockRow->addWidget(new IconLabel(Icon::Lock, 13, theme::textMuted, m_lock));
    lockRow->addWidget(new BadgeChip(kSystemAccountLock, BadgeVariant::neutral, m_lock));
    head->addWidget(m_lock);
    column->addLayout(head);

    m_banner = new FormBanner(FormBanner::Kind::Error, QString(), false, this);
    m_banner->setObjectName(QStringLiteral("accountFormError"));
    m_banner->hide();
    column->addWidget(m_banner);

    // The stretches 1, 1 and 2 give the name half of the free width. In a form 832 pixels wide,
    // the two gaps of 16 leave 800, shared as 200, 200 and 400 where the minimum sizes allow it.
    auto* first = new QHBoxLayout;
    first->setSpacing(16);
    m_code = line(QStringLiteral("accountCodeField"), QStringLiteral("1220"), this);
    m_codeCell = labelledField(finance::fieldCaption(QStringLiteral("Code *")), m_code, FieldLook::Finance, this);
    // textEdited fires for the user's typing but not for setText(), so filling the field from code
    // leaves the error alone; open() clears it by itself.
    connect(m_code, &QLineEdit::textEdited, this, [this] { setFieldError(m_codeCell, {}); });
    first->addWidget(m_codeCell, 1, Qt::AlignTop);
    m_type = box(QStringLiteral("accountTypeField"), this);
    first->addWidget(labelledField(finance::fieldCaption(QStringLiteral("Account Type *")), m_type, FieldLook::Finance, this), 1,
                     Qt::AlignTop);
    m_name = line(QStringLiteral("accountNameField"), QStringLiteral("Petty Cash"), this);
    m_nameCell = labelledField(finance::fieldCaption(QStringLiteral("Name *")), m_name, FieldLook::Finance, this);
    connect(m_name, &QLineEdit::textEdited, this, [this] { setFieldError(m_nameCell, {}); });
    first->addWidget(m_nameCell, 2, Qt::AlignTop);
    column->addLayout(first);

    auto* second = new QHBoxLayout;
    second->setSpacing(16);
    m_parent = box(QStringLiteral("accountParentField"), this);
    // Sized by the layout, not by its items: a chart of thousands would measure each name.
    m_parent->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_parent->setMinimumContentsLength(16);
    // activated fires only when the user picks an item. currentIndexChanged would also fire while
    // listParents() clears and refills the box, and would overwrite the id that has to survive the
    // refill.
    connect(m_parent, &QComboBox::activated, this, [this](int i) { m_parentId = m_parent->itemData(i).toString(); });
    second->addWidget(labelledField(finance::fieldCaption(QStringLiteral("Parent Account")), m_parent, FieldLook::Finance, this),
                      2, Qt::AlignTop);
    m_status = box(QStringLiteral("accountStatusField"), this);
    m_status->addItem(QStringLiteral("Active"), true);
    m_status->addItem(QStringLiteral("Inactive"), false);
    m_statusCell = labelledField(finance::fieldCaption(QStringLiteral("Status")), m_status, FieldLook::Finance, this);
    m_statusCell->setObjectName(QStringLiteral("accountStatusCell"));
    second->addWidget(m_statusCell, 1, Qt::AlignTop);
    m_description = line(QStringLiteral("accountDescriptionField"), QStringLiteral("Optional notes"), this);
    second->addWidget(labelledField(finance::fieldCaption(QStringLiteral("Description")), m_description, FieldLook::Finance, this),
                      2, Qt::AlignTop);
    column->addLayout(second);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    m_cancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { emit cancelRequested(); }, this);
    m_cancel->setObjectName(QStringLiteral("cancelAccount"));
    actions->addWidget(m_cancel, 0, Qt::AlignVCenter);
    m_save = new PrimaryButton(QString(), Icon::Check, [this] { emit saveRequested(); }, true, this);
    m_save->setObjectName(QStringLiteral("saveAccount"));
    m_saveSlot = new BusySlot(m_save, this);
    actions->addWidget(m_saveSlot, 0, Qt::AlignVCenter);
    column->addLayout(actions);
    // Has to stay last: open() touches the title, lock, banner, fields and save slot, which must
    // all exist by then.
    open(std::nullopt);
}

// Resets everything an earlier use may have left behind, including errors, the busy state and the
// extra type entry, so one form can serve any number of accounts in turn.
void AccountForm::open(const std::optional<ApiChartAccount>& editing)
{
    // Stored before anything else, because listParents() below and input() later read m_editing to
    // tell an edit from a new account.
    m_editing = editing;
    const bool edit = m_editing.has_value();
    const bool system = edit && m_editing->isSystem;
    m_title->setText(edit ? QStringLiteral("Edit Account") : QStringLiteral("New Account"));
    m_lock->setVisible(system);
    m_save->setLabel(edit ? QStringLiteral("Update Account") : QStringLiteral("Create Account"));
    m_code->setText(edit ? m_editing->code : QString());
    m_name->setText(edit ? m_editing->name : QString());
    m_description->setText(edit ? m_editing->description : QString());
    m_code->setEnabled(!system);
    m_type->setEnabled(!system);

    const QString type = edit ? m_editing->accountType : QStringLiteral("asset");
    // The list is rebuilt on each call because the previous account may have added a type of its
    // own. If one came with "other", that sixth entry must not be offered for the next account.
    m_type->clear();
    for (const QString& t : accountTypes())
        m_type->addItem(accountTypeLabel(t), t);
    // A type the list does not know stays as it is, and is sent back unchanged; a missing one
    // shows as a dash and stays missing.
    if (m_type->findData(type) < 0)
        m_type->addItem(accountTypeLabel(type), type);
    // The search cannot fail here, since a type missing from the list has just been added.
    m_type->setCurrentIndex(m_type->findData(type));

    m_statusCell->setVisible(edit);
    // Index 1 is "Inactive". A new account stays at 0 with the cell hidden, and input() then
    // leaves the status out altogether.
    m_status->setCurrentIndex(edit && !m_editing->isActive ? 1 : 0);
    setFieldError(m_codeCell, {});
    setFieldError(m_nameCell, {});
    setError({});
    setSaving(false);
    // Set before listParents(), which selects this id. An account without a parent gives an empty
    // id, which matches the "No parent" entry.
    m_parentId = edit ? m_editing->parentAccountId.value_or(QString()) : QString();
    listParents();
}

// Keeps its own copy of the list. Clearing the flag is what makes showEvent() rebuild the
// pick-list if the form is hidden now, be it by itself or through an ancestor.
void AccountForm::setAccounts(const std::vector<ApiChartAccount>& all)
{
    m_all = all;
    m_parentsListed = false;
    if (isVisible())
        listParents();
}

void AccountForm::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    // A form can be shown many times with the same list; the flag keeps it from being listed again
    // each time.
    if (!m_parentsListed)
        listParents();
}

// Rebuilds the pick-list from m_all and then selects m_parentId again. The edited account is left
// out so that it cannot become its own parent.
void AccountForm::listParents()
{
    m_parentsListed = true;
    m_parent->clear();
    const std::optional<QString> editedId = m_editing ? std::optional<QString>(m_editing->id) : std::nullopt;
    for (const ParentItem& item : parentItems(m_all, editedId))
        m_parent->addItem(item.label, item.id);
    setParentId(m_parentId);
}

// Selects the entry with this id, adding one if needed. With three entries and an unknown "p9",
// the new one lands at index 3 and shows the bare id; a later list that contains p9 replaces it
// with the code and name.
void AccountForm::setParentId(const QString& id)
{
    m_parentId = id;
    int at = m_parent->findData(id);
    // A parent outside the list is kept: the account is saved with it.
    if (at < 0) {
        m_parent->addItem(id, id);
        at = m_parent->count() - 1;
    }
    m_parent->setCurrentIndex(at);
}

// Both checks run before the result is formed, so two blank fields are marked at once. An empty
// error text clears the mark from a field that is now filled.
bool AccountForm::validate()
{
    const QString code = requiredError(m_code->text());
    const QString name = requiredError(m_name->text());
    setFieldError(m_codeCell, code);
    setFieldError(m_nameCell, name);
    return code.isEmpty() && name.isEmpty();
}

// Texts are passed on as typed; accountBody() trims them.
AccountInput AccountForm::input() const
{
    AccountInput in;
    in.code = m_code->text();
    in.name = m_name->text();
    // An account the server sent without a type keeps it unless one is chosen: none is sent.
    in.accountType = m_type->currentData().toString();
    in.description = m_description->text();
    in.parentId = m_parentId;
    // Left unset for a new account, so the create body carries no "is_active".
    if (m_editing)
        in.isActive = m_status->currentData().toBool();
    return in;
}

void AccountForm::setError(const QString& text)
{
    m_banner->setText(text);
    m_banner->setVisible(!text.isEmpty());
}

// Visibility includes the ancestors: a text set while the form is out of sight reads as empty
// until the form shows.
QString AccountForm::error() const { return m_banner->isVisible() ? m_banner->text() : QString(); }

// Cancel is locked during a save, so the form cannot be dismissed with it while the request runs.
// open() also calls this with false when no save was started, so ending an idle slot has to be
// harmless.
void AccountForm::setSaving(bool saving)
{
    if (saving)
        m_saveSlot->begin();
    else
        m_saveSlot->end();
    m_cancel->setEnabled(!saving);
}

bool AccountForm::isSaving() const { return m_saveSlot->isBusy(); }

} // namespace orv::accounts
