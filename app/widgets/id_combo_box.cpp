#include "widgets/id_combo_box.h"

#include <QAbstractItemView>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

namespace orv {

IdComboBox::IdComboBox(const QString& placeholder, QWidget* parent) : QComboBox(parent)
{
    setPlaceholderText(placeholder);
    // Long entries must not widen the box (and with it the row of fields it stands in).
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(8);
    view()->setTextElideMode(Qt::ElideRight);
    setFocusPolicy(Qt::StrongFocus); // no focus by the wheel
    connect(this, &QComboBox::activated, this, [this](int index) {
        const QString id = itemData(index).toString();
        m_chosen = id;
        emit idChosen(id);
    });
}

void IdComboBox::setItems(const std::vector<Item>& items)
{
    const QSignalBlocker block(this);
    clear();
    for (const Item& item : items)
        addItem(item.label, item.id);
    showChosen();
}

void IdComboBox::setChosenId(std::optional<QString> id)
{
    m_chosen = std::move(id);
    const QSignalBlocker block(this);
    showChosen();
}

void IdComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect room = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() < 0) {
        // The hint in the muted placeholder colour (the style sheet's text colour would win otherwise).
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(placeholderText(), Qt::ElideRight, room.width()));
        return;
    }
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, room.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void IdComboBox::wheelEvent(QWheelEvent* event)
{
    if (!hasFocus()) {
        event->ignore(); // on to the scrolling page around the box
        return;
    }
    QComboBox::wheelEvent(event);
}

void IdComboBox::showChosen() { setCurrentIndex(m_chosen ? findData(*m_chosen) : -1); }

} // namespace orv
