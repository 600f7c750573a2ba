/*
 * Wraps an input in a box with a caption above and, when needed, an error message below.
 * labelledField() stores the field in a property of the box, and setFieldError() later reads it to
 * mark the field invalid, so callers need to keep only the box. The first error also starts
 * watching the field, and its next change clears the message again. nameAfterLabel() ties the
 * caption to the input for assistive tools.
 */
#include "widgets/form_field.h"

#include "theme/app_theme.h"
#include "widgets/date_field.h"
#include "widgets/labels.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr const char* kFieldProperty = "orvLabelledField";
constexpr const char* kInvalidProperty = "fieldInvalid";
constexpr const char* kWatchedProperty = "orvFieldErrorWatched";

QLabel* errorLabel(const QWidget* box)
{
    // Direct children only, so a box nested inside this one keeps its error to itself.
    return box ? box->findChild<QLabel*>(QStringLiteral("fieldError"), Qt::FindDirectChildrenOnly) : nullptr;
}

// The message goes at the field's next change (typed, pasted, picked or filled in by the form):
// it spoke of a value that is no longer there. The next check sets it again if it still holds.
void clearOnChange(QWidget* box, QWidget* field)
{
    // Connected once per box; otherwise each new error would add another set of connections.
    if (box->property(kWatchedProperty).toBool())
        return;
    box->setProperty(kWatchedProperty, true);
    const auto clear = [box] { setFieldError(box, QString()); };
    // A compound field may hold its editors deeper down, so its descendants are watched along with
    // the field itself. A spin box has no branch below but is heard through its inner QLineEdit.
    // Editors added after this call aren't watched.
    QList<QWidget*> editors = field->findChildren<QWidget*>();
    editors.prepend(field);
    for (QWidget* w : editors) {
        if (auto* line = qobject_cast<QLineEdit*>(w))
            QObject::connect(line, &QLineEdit::textChanged, box, clear);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
            QObject::connect(plain, &QPlainTextEdit::textChanged, box, clear);
        else if (auto* rich = qobject_cast<QTextEdit*>(w))
            QObject::connect(rich, &QTextEdit::textChanged, box, clear);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            QObject::connect(combo, &QComboBox::currentIndexChanged, box, clear);
        else if (auto* date = qobject_cast<DateField*>(w))
            QObject::connect(date, &DateField::dateChanged, box, clear);
    }
}

bool isInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w);
}

} // namespace

void nameAfterLabel(QLabel* label, QWidget* field)
{
    if (!label || !field || label->text().isEmpty())
        return;
    // Comes before the search for inputs, as a date field takes the caption itself.
    if (auto* date = qobject_cast<DateField*>(field)) {
        date->setCaption(label->text());
        return;
    }
    QWidget* input = field;
    if (!isInput(field)) {
        input = nullptr;
        // The first input found inside a compound field gets the name; if there is none, the field
        // itself does.
        for (QWidget* part : field->findChildren<QWidget*>())
            if (isInput(part)) {
                input = part;
                break;
            }
    }
    if (!input)
        input = field;
    // A buddy is set only for a sibling field and a text without "&". With a buddy, QLabel reads
    // "&" as a shortcut mark, so "R&D" would lose its "&" on screen. In the other cases the text
    // becomes the accessible name, unless one is already set.
    if (input == field && label->parentWidget() == field->parentWidget() && !label->text().contains(QLatin1Char('&')))
        label->setBuddy(field);
    else if (input->accessibleName().isEmpty())
        input->setAccessibleName(label->text());
}

QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent)
{
    QLabel* caption = nullptr;
    if (!label.isEmpty()) {
        caption = plainLabel(label, theme::font(theme::fontSizeSmall, QFont::Medium), theme::textMuted);
        caption->setObjectName(QStringLiteral("fieldLabel"));
    }
    return labelledField(caption, field, FieldLook::Form, parent);
}

QWidget* inlineField(const QString& label, QWidget* field, QWidget* parent)
{
    QLabel* caption = plainLabel(label, theme::font(theme::fontSizeCaption, QFont::Medium), theme::textMuted);
    caption->setObjectName(QStringLiteral("fieldLabel"));
    return labelledField(caption, field, FieldLook::Inline, parent);
}

QWidget* labelledField(QWidget* caption, QWidget* field, FieldLook look, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("labelledField"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (caption) {
        caption->setParent(box);
        column->addWidget(caption);
    }
    AppTheme::setFieldLook(field, look);
    column->addWidget(field);
    auto* captionLabel = qobject_cast<QLabel*>(caption);
    // A caption may be a composite widget; the first label inside it then names the field.
    if (caption && !captionLabel)
        captionLabel = caption->findChild<QLabel*>();
    nameAfterLabel(captionLabel, field);
    // Stored as QObject*, the same type setFieldError() asks the property for.
    box->setProperty(kFieldProperty, QVariant::fromValue(static_cast<QObject*>(field)));
    return box;
}

void setFieldError(QWidget* box, const QString& message)
{
    if (!box)
        return;
    QLabel* label = errorLabel(box);
    // The error label is made at the first message, so a field that never fails has no extra
    // widget.
    if (!label && message.isEmpty())
        return;
    if (!label) {
        label = plainLabel(QString(), theme::font(theme::fontSizeSmall), theme::danger, box);
        label->setObjectName(QStringLiteral("fieldError"));
        label->setWordWrap(true);
        if (auto* column = qobject_cast<QVBoxLayout*>(box->layout()))
            column->addWidget(label);
    }
    label->setText(message);
    label->setVisible(!message.isEmpty());
    // A box without the property gives null here: the message still shows, but no field is marked
    // or watched.
    if (auto* field = qobject_cast<QWidget*>(box->property(kFieldProperty).value<QObject*>())) {
        const bool invalid = !message.isEmpty();
        if (invalid)
            clearOnChange(box, field);
        // A style sheet doesn't notice a changed property by itself, so the field is unpolished
        // and polished again. This is done only when the state flips, not for each new message.
        if (field->property(kInvalidProperty).toBool() != invalid) {
            field->setProperty(kInvalidProperty, invalid);
            field->style()->unpolish(field);
            field->style()->polish(field);
        }
    }
}

QString fieldError(const QWidget* box)
{
    const QLabel* label = errorLabel(box);
    // isHidden() looks at the label's own flag, so an error set before the form is on screen is
    // still returned.
    return label && !label->isHidden() ? label->text() : QString();
}

} // namespace orv
