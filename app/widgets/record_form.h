#pragma once
// The inline form over a list that adds one record or edits one: the card opens in the list's
// form slot (closing the one before) and knows the record it edits. Its save sends the form's
// body with sendRecord; the saved callback always runs, then the form closes if it is still the
// one that sent. A failure shows in that form, or in the red message bar once the form is gone.
#include "core/json.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace orv {

class InlineFormCard;
class InlineFormSlot;

class RecordFormBase {
public:
    // What a save does once the service has the record: runs without the tab (it may be gone),
    // then the success text, if any, shows in the window's message bar.
    struct Saved {
        std::function<void()> refresh;
        QString message;
    };
    using FailureText = std::function<QString(const std::exception_ptr&)>;

    // owner holds this form; closeForm is the owner's own close, run after a save while the
    // form that sent is still open.
    void attach(InlineFormSlot* slot, QWidget* owner, std::function<void()> closeForm);

    bool isOpen() const { return m_card != nullptr; }
    // The form open now; a closed one lingers until deleted.
    InlineFormCard* card() const { return m_card; }

protected:
    void openCard(InlineFormCard* card);
    bool closeCard();
    void send(QString collection, std::optional<QString> id, Json body, Saved saved, FailureText failureText);

private:
    InlineFormSlot* m_slot = nullptr;
    QPointer<QWidget> m_owner;
    std::function<void()> m_closeForm;
    InlineFormCard* m_card = nullptr;
};

template <class Item>
class RecordForm : public RecordFormBase {
public:
    // Shows card (made with the slot as its parent) for editing, or for a new record.
    void open(InlineFormCard* card, std::optional<Item> editing)
    {
        closeCard();
        m_editing = std::move(editing);
        openCard(card);
    }
    // False when no form is open.
    bool close()
    {
        if (!closeCard())
            return false;
        m_editing.reset();
        return true;
    }

    const std::optional<Item>& editing() const { return m_editing; }
    // The id of the record the open form edits; none for a new one or no form.
    std::optional<QString> editingId() const
    {
        return isOpen() && m_editing ? std::optional<QString>(m_editing->id) : std::nullopt;
    }

    // POST to collection for a new record, PUT to the edited one's path.
    void save(const QString& collection, Json body, Saved saved, FailureText failureText)
    {
        send(collection, editingId(), std::move(body), std::move(saved), std::move(failureText));
    }

private:
    std::optional<Item> m_editing;
};

} // namespace orv
