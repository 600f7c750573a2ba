#include "widgets/form_field.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"

#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace orv {

namespace {

constexpr const char* kFieldProperty = "orvLabelledField";
constexpr const char* kInvalidProperty = "fieldInvalid";

QLabel* errorLabel(const QWidget* box)
{
    return box ? box->findChild<QLabel*>(QStringLiteral("fieldError"), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace

QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent)
{
    QLabel* caption = nullptr;
    if (!label.isEmpty()) {
        caption = plainLabel(label, theme::font(theme::fontSizeSmall, QFont::Medium), theme::textMuted);
        caption->setObjectName(QStringLiteral("fieldLabel"));
    }
    return labelledField(caption, field, FieldLook::Form, parent);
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
    box->setProperty(kFieldProperty, QVariant::fromValue(static_cast<QObject*>(field)));
    return box;
}

void setFieldError(QWidget* box, const QString& message)
{
    if (!box)
        return;
    QLabel* label = errorLabel(box);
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
    if (auto* field = qobject_cast<QWidget*>(box->property(kFieldProperty).value<QObject*>())) {
        const bool invalid = !message.isEmpty();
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
    return label && !label->isHidden() ? label->text() : QString();
}

} // namespace orv
