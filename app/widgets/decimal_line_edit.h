#pragma once
// A number field of a document line: anything but the digits 0-9 and "." is dropped as it is
// typed or pasted (pasting "1a2.3b" leaves "12.3"); a second "." is allowed. A field filled with
// a negative number (a server's negative discount) keeps its sign: it takes a leading "-". An edit
// that would give the number more than 15 digits before its point is refused, so nothing typed
// grows past what the client holds. Read the value with lineQty / lineAmount.
#include <QLineEdit>

namespace orv {

class DecimalLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DecimalLineEdit(QWidget* parent = nullptr);
    explicit DecimalLineEdit(const QString& text, QWidget* parent = nullptr);

    // Whether the field takes a leading "-": only when it was filled with a negative number.
    bool isSigned() const { return m_signed; }

    // text with every character other than 0-9 and "." removed (a leading "-" kept when
    // keepSign).
    static QString stripped(const QString& text, bool keepSign = false);

private:
    void init();

    bool m_signed = false;
};

} // namespace orv
