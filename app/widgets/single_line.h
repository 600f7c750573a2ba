#pragma once
// A single-line field holds one line. Line breaks, tabs and the line and paragraph separators
// that a paste, a drop or an input method brings into a QLineEdit become spaces as the person's
// edit lands ("\r\n" makes one), so the field holds what it shows and sends what it holds. Text
// set from code is left as it is: a server's value the user does not touch goes back unchanged.
#include <QString>

class QApplication;
class QLineEdit;

namespace orv {

// text with every break and tab a space.
QString oneLine(const QString& text);

// Makes edit keep a person's edits on one line; its own validator, if any, still has the last word.
void keepOnOneLine(QLineEdit* edit);

// Every line edit of the application, from its first polish (once; later calls do nothing). The
// edits inside spin boxes are left to their boxes.
void keepLineEditsOnOneLine(QApplication& app);

} // namespace orv
