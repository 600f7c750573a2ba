/*
 * Builds a readable label from a code: "due_date" split at '_' becomes "Due Date".
 */
#include "core/word_case.h"

#include "core/formatting.h"

#include <QStringList>

namespace orv::format {

QString capitalizedPieces(const QString& text, QChar separator)
{
    QStringList pieces = text.split(separator);
    for (QString& piece : pieces) {
        // A surrogate pair is one character in two QChars; the kept rest must start after both.
        const bool pair = piece.size() >= 2 && piece.at(0).isHighSurrogate() && piece.at(1).isLowSurrogate();
        piece = firstCharacterUpper(piece) + piece.mid(pair ? 2 : 1);
    }
    return pieces.join(QLatin1Char(' '));
}

} // namespace orv::format
