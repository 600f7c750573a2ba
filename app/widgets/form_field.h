#pragma once
// A labelled form field: the label in small grey type above the field, which takes the form look
// (an empty label means no label). A validator's message shows in red under the field, which
// then has a red edge, until it is cleared or the field changes.
#include "theme/app_theme.h"

#include <QString>

class QLabel;
class QWidget;

namespace orv {

QWidget* labelledField(const QString& label, QWidget* field, QWidget* parent = nullptr);
// The same for the inline forms over the inventory lists: the label in 13 px grey above the field,
// which takes the inline look (pale fill, thin light edge, green while focused).
QWidget* inlineField(const QString& label, QWidget* field, QWidget* parent = nullptr);
// The same with a caption the caller made (none when null) and the field in look, for forms
// whose labels and fields have a look of their own.
QWidget* labelledField(QWidget* caption, QWidget* field, FieldLook look, QWidget* parent = nullptr);

// Gives field its label's words as a screen reader says them: the label becomes its buddy (which
// also tells the desktop which label a combo box has), or, where a buddy cannot serve (a field of
// several parts, a label with an ampersand that a buddy would underline), the field's first input
// takes the label's text as its accessible name unless it has one.
void nameAfterLabel(QLabel* label, QWidget* field);

// Shows message under the field of a box made by labelledField; an empty message hides it, and
// so does the next change of the field (its text, choice or date).
void setFieldError(QWidget* labelledBox, const QString& message);
// The message shown under the field, or empty.
QString fieldError(const QWidget* labelledBox);

} // namespace orv
