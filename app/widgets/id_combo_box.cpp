#include "widgets/id_combo_box.h"

namespace orv {

IdComboBox::IdComboBox(const QString& placeholder, QWidget* parent) : QComboBox(parent)
{
    setPlaceholderText(placeholder);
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

void IdComboBox::showChosen() { setCurrentIndex(m_chosen ? findData(*m_chosen) : -1); }

} // namespace orv
