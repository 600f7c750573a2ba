/*
 * Builds the form for one category and hands its trimmed content to SaveDialog, which does the
 * sending. The presence of m_editing decides the title, the first field values, the button text
 * and whether an id goes along. Callers come in through the static open(), as the constructor is
 * private.
 */
#include "screens/inventory/category_dialog.h"

#include "services/api_client.h"
#include "widgets/form_field.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace orv::inventory {

// A name of " Tea " with a blank description gives "Tea" and an empty string; the description key
// is not left out.
Json categoryBody(const QString& name, const QString& description)
{
    Json out = Json::object();
    out["name"] = name.trimmed().toStdString();
    out["description"] = description.trimmed().toStdString();
    return out;
}

namespace {

QString failureText(const std::exception_ptr& failure)
{
    return apiMessageOr(failure, kCategoryFailed);
}

} // namespace

CategoryDialog* CategoryDialog::open(QWidget* context, std::optional<ApiCategory> editing, std::function<void()> onSaved)
{
    auto* dialog = new CategoryDialog(context, std::move(editing), std::move(onSaved));
    // Qualified, because the static open() hides the inherited one. The focus is set afterwards,
    // once the dialog is open.
    dialog->OverlayDialog::open();
    dialog->m_name->setFocus(Qt::OtherFocusReason);
    return dialog;
}

// The base class is initialised first, so the title reads editing before it is moved into
// m_editing.
CategoryDialog::CategoryDialog(QWidget* context, std::optional<ApiCategory> editing, std::function<void()> onSaved)
    : SaveDialog(context, QStringLiteral("category"), kWidth,
                 editing ? QStringLiteral("Edit Category") : QStringLiteral("Add Category"), std::move(onSaved)),
      m_editing(std::move(editing))
{
    QVBoxLayout* column = panelLayout();
    m_name = new QLineEdit(m_editing ? m_editing->name : QString(), panel());
    m_name->setObjectName(QStringLiteral("categoryName"));
    column->addWidget(labelledField(QStringLiteral("Name *"), m_name, panel()));
    column->addSpacing(12);
    m_description = new QPlainTextEdit(m_editing ? m_editing->description.value_or(QString()) : QString(), panel());
    m_description->setObjectName(QStringLiteral("categoryDescription"));
    m_description->setTabChangesFocus(true);
    // Room for two lines: at a line spacing of 16 px this is 52 px.
    m_description->setFixedHeight(QFontMetrics(m_description->font()).lineSpacing() * 2 + 20);
    column->addWidget(labelledField(QStringLiteral("Description (optional)"), m_description, panel()));
    column->addSpacing(20);
    connect(m_name, &QLineEdit::returnPressed, this, [this] { submit(); });
    addActions(m_editing ? QStringLiteral("Save") : QStringLiteral("Add"));
}

// Return in the name field also lands here, so a second press during a save must be turned away.
// The name is tested trimmed, as it is sent, so spaces alone are refused.
void CategoryDialog::submit()
{
    if (isSaving())
        return;
    if (m_name->text().trimmed().isEmpty()) {
        setError(kCategoryNameRequired);
        return;
    }
    save(QStringLiteral("/categories"), m_editing ? std::optional<QString>(m_editing->id) : std::nullopt,
         categoryBody(m_name->text(), m_description->toPlainText()), failureText);
}

} // namespace orv::inventory
