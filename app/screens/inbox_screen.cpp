/*
 * Stacks the top bar over a placeholder page, both titled kTitle; the page's stretch of 1 gives it
 * the height the bar leaves.
 */
#include "screens/inbox_screen.h"

#include "screens/placeholder_page.h"
#include "shell/top_bar.h"

#include <QVBoxLayout>

namespace orv {

InboxScreen::InboxScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inboxScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new AppTopBar(kTitle, this));
    layout->addWidget(new PlaceholderPage(kTitle, this), 1);
}

} // namespace orv
