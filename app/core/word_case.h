#pragma once
// Labels made from keys and codes the server sends ("pending_payment", "due_date").
#include <QChar>
#include <QString>

namespace orv::format {

// text split at each separator, the first character of every piece upper-cased and the rest
// kept (an empty piece stays empty), the pieces joined with single blanks.
QString capitalizedPieces(const QString& text, QChar separator);

} // namespace orv::format
