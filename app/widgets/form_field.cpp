#include "widgets/form_field.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {

QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("labelledField"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!label.isEmpty()) {
        auto* caption = plainLabel(label, theme::font(theme::fontSizeSmall, QFont::Medium), theme::textMuted, box);
        caption->setObjectName(QStringLiteral("fieldLabel"));
        column->addWidget(caption);
    }
    AppTheme::setFieldLook(field, FieldLook::Form);
    column->addWidget(field);
    return box;
}

} // namespace orv
