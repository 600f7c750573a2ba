#pragma once
// The arguments the program was started with, after the program name, as the host captured
// them before Qt took out its own options (such as "-style fusion").
#include <QStringList>

namespace orv {

void setEntryArguments(QStringList arguments);
const QStringList& entryArguments();

} // namespace orv
