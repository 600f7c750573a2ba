#pragma once
// A labelled form field: the label in small grey type above the field, which takes the form look
// (an empty label means no label).
#include <QString>

class QWidget;

namespace orv {

QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent = nullptr);

} // namespace orv
