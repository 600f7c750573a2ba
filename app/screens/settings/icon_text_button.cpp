/*
 * Builds a push button out of child widgets, an icon, a spinner and a text label in one row, so
 * the button's state has to be carried over to them by hand. Setting it busy swaps icon for
 * spinner and disables the button; Qt then sends an enabled-change event, and the handler for it
 * recolours icon and label.
 */
#include "screens/settings/icon_text_button.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/spinner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace orv::settings {

IconTextButton::IconTextButton(Icon icon, const QString& label, QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The text sits in a child label and the button's own text stays empty, so the accessible name
    // is set here.
    setAccessibleName(label);

    m_icon = new IconLabel(icon, kIconPx, theme::primary, this);
    m_spinner = new Spinner(kIconPx - 4, theme::primary, this);
    // The spinner gets the 18 px box also given to the icon, so that swapping them does not push
    // the label sideways.
    m_spinner->setFixedSize(kIconPx, kIconPx);
    m_spinner->hide();
    m_label = new QLabel(label, this);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(theme::font(theme::fontSizeBody, QFont::DemiBold));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    row->addWidget(m_icon);
    row->addWidget(m_spinner);
    row->addWidget(m_label);
    updateColors();
}

QString IconTextButton::label() const { return m_label->text(); }

void IconTextButton::setBusy(bool busy)
{
    m_busy = busy;
    m_icon->setVisible(!busy);
    m_spinner->setVisible(busy);
    // Leaving the busy state enables the button whatever its state was before.
    setEnabled(!busy);
}

// Measured from the row, since the button's own text is empty; a row 30 px high still gives 34.
QSize IconTextButton::sizeHint() const { return layout()->sizeHint().expandedTo(QSize(0, 34)); }

void IconTextButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::EnabledChange)
        updateColors();
    QPushButton::changeEvent(event);
}

void IconTextButton::updateColors()
{
    const QColor c = isEnabled() ? theme::primary : theme::textMuted;
    m_icon->setColor(c);
    setTextColour(m_label, c);
}

} // namespace orv::settings
