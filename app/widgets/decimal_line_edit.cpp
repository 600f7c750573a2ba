#include "widgets/decimal_line_edit.h"

#include "core/decimal.h"

#include <QPointer>
#include <QValidator>

namespace orv {

namespace {

// The digits before the point (or in all, without one): how far a number has grown.
int wholeDigits(const QString& text)
{
    int digits = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('.'))
            break;
        digits += c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    return digits;
}

QString keptCharacters(const QString& input, bool keepSign, int* pos)
{
    int removedBeforeCursor = 0;
    QString kept;
    kept.reserve(input.size());
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input.at(i);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
            (keepSign && c == QLatin1Char('-') && kept.isEmpty()))
            kept.append(c);
        else if (pos && i < *pos)
            ++removedBeforeCursor;
    }
    if (pos)
        *pos = std::max(0, *pos - removedBeforeCursor);
    return kept;
}

// Rewrites the text instead of refusing it, so a paste keeps its digits. A person's edit that
// adds whole digits past the limit is refused; one that shortens a longer number the server sent
// still goes through, and text set from code is only rewritten.
class StripValidator : public QValidator {
public:
    explicit StripValidator(DecimalLineEdit* field) : QValidator(field), m_field(field)
    {
        // The text before the change being validated (the field already holds the new one).
        connect(field, &QLineEdit::textChanged, this, [this](const QString& text) { m_previous = text; });
    }

    State validate(QString& input, int& pos) const override
    {
        const QString kept = keptCharacters(input, m_field && m_field->isSigned(), &pos);
        const int digits = wholeDigits(kept);
        if (m_field && m_field->isModified() && digits > decimal::kMaxWholeDigits && digits > wholeDigits(m_previous))
            return Invalid;
        input = kept;
        return Acceptable;
    }

private:
    QPointer<DecimalLineEdit> m_field;
    QString m_previous;
};

} // namespace

DecimalLineEdit::DecimalLineEdit(QWidget* parent) : QLineEdit(parent) { init(); }

DecimalLineEdit::DecimalLineEdit(const QString& text, QWidget* parent) : QLineEdit(parent)
{
    m_signed = text.trimmed().startsWith(QLatin1Char('-'));
    init();
    setText(stripped(text.trimmed(), m_signed));
}

void DecimalLineEdit::init()
{
    setValidator(new StripValidator(this));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

QString DecimalLineEdit::stripped(const QString& text, bool keepSign) { return keptCharacters(text, keepSign, nullptr); }

} // namespace orv
