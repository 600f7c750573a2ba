/*
 * Two line edits become one JSON request here. open() constructs the dialog, shows it and puts the
 * keyboard in the name field; Return in either field or the action button leads to submit(), which
 * checks the name and hands the path, optional id and body to the base class's save(). Whether
 * m_editing holds a colour decides the title, the button's label, the starting texts and the id.
 */
#include "screens/inventory/color_dialog.h"

#include "screens/inventory/colors_rules.h"
#include "widgets/form_field.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::inventory {

ColorDialog* ColorDialog::open(QWidget* context, std::optional<ApiColor> editing, std::function<void()> onSaved)
{
    auto* dialog = new ColorDialog(context, std::move(editing), std::move(onSaved));
    // Qualified because the static open() of this class hides the inherited one.
    dialog->OverlayDialog::open();
    dialog->m_name->setFocus(Qt::OtherFocusReason);
    return dialog;
}

ColorDialog::ColorDialog(QWidget* context, std::optional<ApiColor> editing, std::function<void()> onSaved)
    : SaveDialog(context, QStringLiteral("color"), kWidth,
                 editing ? QStringLiteral("Edit Color") : QStringLiteral("Add Color"), std::move(onSaved)),
      m_editing(std::move(editing))
{
    QVBoxLayout* column = panelLayout();
    m_name = new QLineEdit(m_editing ? m_editing->name : QString(), panel());
    m_name->setObjectName(QStringLiteral("colorName"));
    column->addWidget(labelledField(QStringLiteral("Name *"), m_name, panel()));
    column->addSpacing(12);
    m_hex = new QLineEdit(m_editing ? m_editing->hexCode : kNewHex, panel());
    m_hex->setObjectName(QStringLiteral("colorHex"));
    m_hex->setPlaceholderText(kNewHex);
    column->addWidget(labelledField(QStringLiteral("Hex Code"), m_hex, panel()));
    column->addSpacing(20);
    connect(m_hex, &QLineEdit::returnPressed, this, [this] { submit(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { submit(); });
    addActions(m_editing ? QStringLiteral("Save") : QStringLiteral("Add"));
}

void ColorDialog::submit()
{
    // Return in a field calls submit() directly, so a second press during a save is stopped here.
    if (isSaving())
        return;
    // A name of spaces alone trims to nothing and is refused before any request is made.
    if (m_name->text().trimmed().isEmpty()) {
        setError(kColorNameRequired);
        return;
    }
    save(QStringLiteral("/colors"), m_editing ? std::optional<QString>(m_editing->id) : std::nullopt,
         colorBody(m_name->text(), m_hex->text()), colorFailureText);
}

} // namespace orv::inventory
