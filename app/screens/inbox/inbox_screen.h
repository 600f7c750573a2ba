#pragma once
// The inbox: the message list beside the selected message.
#include <QWidget>

namespace orv::inbox {

class InboxScreen : public QWidget {
    Q_OBJECT
public:
    explicit InboxScreen(QWidget* parent = nullptr);

    static inline const QString kTitle = QStringLiteral("Inbox");
    QString title() const { return kTitle; }
};

} // namespace orv::inbox
