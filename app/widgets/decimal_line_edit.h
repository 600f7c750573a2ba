#pragma once
// A number field of a document line: anything but the digits 0-9 and "." is dropped as it is
// typed or pasted (pasting "1a2.3b" leaves "12.3"); a second "." is allowed. Read the value with
// lineQty / lineAmount.
#include <QLineEdit>

namespace orv {

class DecimalLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DecimalLineEdit(QWidget* parent = nullptr);
    explicit DecimalLineEdit(const QString& text, QWidget* parent = nullptr);

    // text with every character other than 0-9 and "." removed.
    static QString stripped(const QString& text);
};

} // namespace orv
