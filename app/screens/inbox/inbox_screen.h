#pragma once
// The inbox: the message list beside the selected message.
#include <QWidget>

namespace orv::inbox {

class MessageDetail;
class MessageList;

class InboxScreen : public QWidget {
    Q_OBJECT
public:
    explicit InboxScreen(QWidget* parent = nullptr);

    static inline const QString kTitle = QStringLiteral("Inbox");
    QString title() const { return kTitle; }

    MessageList* messageList() const { return m_list; }
    MessageDetail* messageDetail() const { return m_detail; }

private:
    MessageList* m_list = nullptr;
    MessageDetail* m_detail = nullptr;
};

} // namespace orv::inbox
