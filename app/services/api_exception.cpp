/*
 * Rethrows a stored failure to learn its type, because an exception_ptr offers no direct look
 * inside.
 */
#include "services/api_exception.h"

namespace orv {

QString apiMessageOr(const std::exception_ptr& failure, const QString& fallback)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiException& e) {
        return e.message();
    } catch (...) {
    }
    return fallback;
}

} // namespace orv
