/*
 * Ties a form card in a slot to the request that saves its record. send captures the slot's
 * session and starts run, which waits for the reply and then compares sessions, so a late reply
 * cannot close or mark a form opened since. Results that no longer belong to the open form go to
 * the window's message bar.
 */
#include "widgets/record_form.h"

#include "widgets/inline_form_card.h"
#include "widgets/inline_form_slot.h"
#include "widgets/message_bar.h"
#include "widgets/record_send.h"

#include <QCoro/QCoroTask>

namespace orv {

namespace {

// form and slot are raw pointers that may dangle once the owner is gone, so they may be used only
// after owner has been checked.
struct Sending {
    RecordFormBase* form;
    QPointer<QWidget> owner;
    QPointer<QWidget> window;
    InlineFormSlot* slot;
    std::uint64_t session;
    std::function<void()> closeForm;
};

QCoro::Task<> run(Sending s, QString collection, std::optional<QString> id, Json body, RecordFormBase::Saved saved,
                  RecordFormBase::FailureText failureText)
{
    QCoro::Task<RecordSent> sending = sendRecord(std::move(collection), std::move(id), std::move(body));
    const std::exception_ptr failure = (co_await std::move(sending)).failure;
    // The owner (and with it this form and its slot) may have gone while the request ran.
    const bool same = s.owner && s.slot->isCurrent(s.session);
    if (!failure) {
        // Runs even when the form has gone, so the callback must not rely on the owner.
        if (saved.refresh)
            saved.refresh();
        if (same)
            s.closeForm();
        if (s.window && !saved.message.isEmpty())
            MessageBar::success(s.window, saved.message);
        co_return;
    }
    const QString text = failureText(failure);
    if (same) {
        s.form->card()->end();
        s.form->card()->setError(text);
    } else if (s.window) {
        MessageBar::error(s.window, text);
    }
}

} // namespace

void RecordFormBase::attach(InlineFormSlot* slot, QWidget* owner, std::function<void()> closeForm)
{
    m_slot = slot;
    m_owner = owner;
    m_closeForm = std::move(closeForm);
}

void RecordFormBase::openCard(InlineFormCard* card)
{
    m_card = card;
    m_slot->open(card);
}

bool RecordFormBase::closeCard()
{
    if (!m_slot->close())
        return false;
    // Cleared only when the slot did close a form, which keeps isOpen in step with it.
    m_card = nullptr;
    return true;
}

void RecordFormBase::send(QString collection, std::optional<QString> id, Json body, Saved saved, FailureText failureText)
{
    Sending s{this, m_owner, QPointer<QWidget>(m_owner ? m_owner->window() : nullptr), m_slot, m_slot->session(),
              m_closeForm};
    // The task is not awaited; its arguments are taken by value because it outlives this call.
    run(std::move(s), std::move(collection), std::move(id), std::move(body), std::move(saved), std::move(failureText));
}

} // namespace orv
