#include "widgets/debounced_search_field.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/accessibility.h"

#include <QAction>
#include <QTimer>

namespace orv {

DebouncedSearchField::DebouncedSearchField(int delayMs, const QString& placeholder, QWidget* parent)
    : QLineEdit(parent), m_delayMs(delayMs), m_timer(new QTimer(this))
{
    setPlaceholderText(placeholder);
    setClearButtonEnabled(false);
    // Without a label, the hint is what the box is for.
    setAccessibleName(placeholder);
    accessibility::setDecorative(
        addAction(icons::icon(Icon::Search, theme::textMuted, 18), QLineEdit::LeadingPosition));
    m_timer->setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the pause is part of the list's contract.
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(delayMs);
    connect(this, &QLineEdit::textChanged, m_timer, qOverload<>(&QTimer::start));
    connect(m_timer, &QTimer::timeout, this, [this] { emit searchRequested(text()); });
}

void DebouncedSearchField::setTextSilently(const QString& value)
{
    const QSignalBlocker block(this);
    setText(value);
    m_timer->stop();
}

void DebouncedSearchField::restart() { m_timer->start(); }

bool DebouncedSearchField::isPending() const { return m_timer->isActive(); }

} // namespace orv
