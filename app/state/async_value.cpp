/*
 * Turns a captured exception into display text by rethrowing it, since an exception_ptr cannot be
 * inspected directly.
 */
#include "state/async_value.h"

namespace orv {

QString errorMessage(const std::exception_ptr& error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace orv
