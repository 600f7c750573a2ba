#pragma once
// The inbox: the message list beside the selected message.
#include <QWidget>

namespace orv {

namespace inbox {
class MessageDetail;
class MessageList;
} // namespace inbox

class InboxScreen : public QWidget {
    Q_OBJECT
public:
    explicit InboxScreen(QWidget* parent = nullptr);

    static inline const QString kTitle = QStringLiteral("Inbox");
    QString title() const { return kTitle; }

    inbox::MessageList* messageList() const { return m_list; }
    inbox::MessageDetail* messageDetail() const { return m_detail; }

private:
    inbox::MessageList* m_list = nullptr;
    inbox::MessageDetail* m_detail = nullptr;
};

} // namespace orv
