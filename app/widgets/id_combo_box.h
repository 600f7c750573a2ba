#pragma once
// A drop-down of records chosen by id. The chosen id is kept apart from the box: refilling the
// list keeps it, shows it selected only while it is listed (else nothing is selected) and emits
// nothing. Only a pick by the user emits idChosen. A line too long for the box is cut with an
// ellipsis, in the box and in its menu. The wheel changes the choice only while the box has the
// focus: turned over a form, it scrolls the form.
#include <QComboBox>

#include <optional>
#include <vector>

namespace orv {

class IdComboBox : public QComboBox {
    Q_OBJECT
public:
    struct Item {
        QString id;
        QString label;
    };
    explicit IdComboBox(const QString& placeholder, QWidget* parent = nullptr);

    void setItems(const std::vector<Item>& items);
    std::optional<QString> chosenId() const { return m_chosen; }
    // Sets (or clears) the chosen id without emitting.
    void setChosenId(std::optional<QString> id);

signals:
    void idChosen(const QString& id);

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void showChosen();

    std::optional<QString> m_chosen;
};

} // namespace orv
