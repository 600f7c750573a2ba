/*
 * Cleans edits by way of the validator, which QLineEdit consults on each edit and which may
 * rewrite the text. An event filter on the application meets line edits as they are polished or
 * shown and passes them to keepOnOneLine(), which wraps the validator already there. The wrapper
 * replaces breaks through spaced() and then asks the wrapped one.
 */
#include "widgets/single_line.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

#include <algorithm>

namespace orv {

namespace {

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\v' || c == u'\f' || c == QChar(0x85) ||
           c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The same as oneLine, moving pos with the text before it.
QString spaced(const QString& text, int* pos)
{
    if (std::none_of(text.begin(), text.end(), isBreak))
        return text;
    QString out;
    out.reserve(text.size());
    // Counts the "\r" characters removed before the cursor. In "a\r\nb" with the cursor at 4, one
    // is dropped: the text becomes "a b" and the cursor 3. A lone "\r" is replaced, not dropped,
    // and "\n\n" gives two spaces.
    int dropped = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            if (pos && i < *pos)
                ++dropped;
            continue; // the "\n" that follows makes the one space
        }
        out.append(isBreak(c) ? QChar(u' ') : c);
    }
    if (pos)
        *pos = std::max(0, *pos - dropped);
    return out;
}

// Belongs to the line edit as its child, but does not own the validator it wraps.
class OneLineValidator final : public QValidator {
public:
    OneLineValidator(QLineEdit* edit, const QValidator* inner) : QValidator(edit), m_edit(edit), m_inner(inner) {}

    State validate(QString& input, int& pos) const override
    {
        // Only a person's edit: text set from code keeps what it holds.
        if (m_edit && m_edit->isModified())
            input = spaced(input, &pos);
        // The wrapped validator judges the text after the breaks are gone, so it can still reject
        // the edit.
        return m_inner ? m_inner->validate(input, pos) : Acceptable;
    }

    void fixup(QString& input) const override
    {
        if (m_inner)
            m_inner->fixup(input);
    }

private:
    QPointer<QLineEdit> m_edit;
    // Becomes null if the wrapped validator is deleted elsewhere; from then on any text is
    // acceptable.
    QPointer<const QValidator> m_inner;
};

class Installer final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if ((type == QEvent::Polish || type == QEvent::Show) && watched->isWidgetType())
            if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
                keepOnOneLine(edit);
        // The event is only observed, so it still reaches the widget.
        return false;
    }
};

} // namespace

QString oneLine(const QString& text) { return spaced(text, nullptr); }

void keepOnOneLine(QLineEdit* edit)
{
    // Without this test each further show would wrap the wrapper again. It is a dynamic_cast
    // because OneLineValidator has no Q_OBJECT for qobject_cast to use.
    if (!edit || dynamic_cast<const OneLineValidator*>(edit->validator()))
        return;
    // A validator set later replaces this one; the next show wraps that one in turn.
    edit->setValidator(new OneLineValidator(edit, edit->validator()));
}

void keepLineEditsOnOneLine(QApplication& app)
{
    // The installer is the application's child, so this pointer clears when that application is
    // destroyed and a later one gets its own filter.
    static QPointer<Installer> installed;
    if (installed && installed->parent() == &app)
        return;
    installed = new Installer(&app);
    app.installEventFilter(installed);
}

} // namespace orv
