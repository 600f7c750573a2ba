#pragma once
#include <stdexcept>

namespace orv {

// A failure of the local database: what was being done and SQLite's own message.
// Never carries bound values.
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace orv
