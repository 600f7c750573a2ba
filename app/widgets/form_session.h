#pragma once
// Each opening of a form, dialog or panel is one session. A reply carries the session it was sent
// in and may close, reset or fill the form only while that session is still the open one; a reply
// for a form closed or replaced meanwhile reports elsewhere.
#include <cstdint>

namespace orv {

class FormSession {
public:
    using Id = std::uint64_t;

    // Starts the session of a new opening; the one before it is over.
    Id open()
    {
        m_open = true;
        return ++m_id;
    }

    // Ends the open session: no reply is current until the next opening.
    void close()
    {
        m_open = false;
        ++m_id;
    }

    bool isOpen() const { return m_open; }
    // The session a request sent now belongs to.
    Id current() const { return m_id; }
    bool isCurrent(Id session) const { return m_open && session == m_id; }

private:
    Id m_id = 0;
    bool m_open = false;
};

} // namespace orv
