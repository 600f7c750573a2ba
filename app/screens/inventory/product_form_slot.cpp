#include "screens/inventory/product_form_slot.h"

#include "screens/placeholder_page.h"
#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/secondary_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {

ProductFormSlot::ProductFormSlot(const std::optional<ApiProduct>& editing, std::function<void()> onClose,
                                 QWidget* parent)
    : QWidget(parent), m_heading(editing ? QStringLiteral("Edit Product") : QStringLiteral("Add Product"))
{
    setObjectName(QStringLiteral("productFormSlot"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(8);
    // The callback is moved into the button and no copy stays here, so the button is the panel's
    // one way to close.
    m_cancel = new SecondaryButton(QStringLiteral("Back to products"), Icon::ArrowBack, std::move(onClose), this);
    m_cancel->setObjectName(QStringLiteral("productFormCancel"));
    column->addWidget(m_cancel, 0, Qt::AlignLeft);
    column->addSpacing(12);
    auto* title = plainLabel(m_heading, theme::font(theme::fontSizeHeadline, QFont::Bold), theme::onSurface, this);
    title->setObjectName(QStringLiteral("productFormHeading"));
    column->addWidget(title);
    if (editing) {
        auto* name = plainLabel(editing->name, theme::font(theme::fontSizeBody), theme::onSurface, this);
        column->addWidget(name);
    }
    column->addWidget(plainLabel(PlaceholderPage::kComingLater, theme::font(theme::fontSizeBody), theme::textMuted, this));
    // The stretch takes the spare height and keeps the rows packed at the top.
    column->addStretch(1);
}

} // namespace orv
