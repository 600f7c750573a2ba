/*
 * Stacks the top bar over a row of message list, divider and open message. The two panes are not
 * connected to each other here: a tap in the list sets the application's selected message, and the
 * detail pane follows that shared state.
 */
#include "screens/inbox/inbox_screen.h"

#include "screens/inbox/message_detail.h"
#include "screens/inbox/message_list.h"
#include "shell/top_bar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace orv::inbox {

namespace {

// The 1 px line between the list and the open message.
class PaneDivider : public QWidget {
public:
    explicit PaneDivider(QWidget* parent) : QWidget(parent) { setFixedWidth(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), MessageList::kRule);
    }
};

} // namespace

InboxScreen::InboxScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("inboxScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new AppTopBar(kTitle, this));
    auto* panes = new QHBoxLayout;
    panes->setSpacing(0);
    panes->addWidget(new MessageList(this));
    panes->addWidget(new PaneDivider(this));
    // Stretch 1 here and 0 for the others gives the open message all the spare width.
    panes->addWidget(new MessageDetail(this), 1);
    layout->addLayout(panes, 1);
}

} // namespace orv::inbox
