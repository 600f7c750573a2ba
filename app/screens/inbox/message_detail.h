#pragma once
// The open message at the right of the inbox: badges, subject, sender and stamp, the body as
// plain text, and a card of the order, product or other data the message carries. It shows the
// application's selected message exactly as it was listed when tapped.
#include "core/json.h"
#include "models/administration_models.h"
#include "state/subscription.h"

#include <QWidget>

#include <optional>

class QScrollArea;

namespace orv {
namespace inbox {

// The card under the body: the type's icon and title over its rows. Shown only for a non-empty
// object.
QWidget* entityDataCard(const std::optional<QString>& entityType, const Json& data, QWidget* parent = nullptr);

class MessageDetail : public QWidget {
    Q_OBJECT
public:
    explicit MessageDetail(QWidget* parent = nullptr);

    // What is shown: none (the "Select a message to read" page) or the message.
    const std::optional<ApiMessage>& shown() const { return m_shown; }

    static constexpr int kInset = 32;

private:
    void render();
    void clearPage();

    std::optional<ApiMessage> m_shown;
    QWidget* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_page = nullptr;
    Subscription m_selection;
};

} // namespace inbox
} // namespace orv
