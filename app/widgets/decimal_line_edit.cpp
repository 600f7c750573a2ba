#include "widgets/decimal_line_edit.h"

#include <QValidator>

namespace orv {

namespace {

// Rewrites the text instead of refusing it, so a paste keeps its digits.
class StripValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        int removedBeforeCursor = 0;
        QString kept;
        kept.reserve(input.size());
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))
                kept.append(c);
            else if (i < pos)
                ++removedBeforeCursor;
        }
        input = kept;
        pos = std::max(0, pos - removedBeforeCursor);
        return Acceptable;
    }
};

} // namespace

DecimalLineEdit::DecimalLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new StripValidator(this));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

DecimalLineEdit::DecimalLineEdit(const QString& text, QWidget* parent) : DecimalLineEdit(parent)
{
    setText(stripped(text));
}

QString DecimalLineEdit::stripped(const QString& text)
{
    QString copy = text;
    int pos = 0;
    StripValidator().validate(copy, pos);
    return copy;
}

} // namespace orv
