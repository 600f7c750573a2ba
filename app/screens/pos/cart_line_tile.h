#pragma once
// One line of the cart: name, SKU and unit price on the left; the line total with the quantity
// steppers and the remove action on the right. It reports presses; the panel changes the cart.
#include "providers/pos_cart.h"
#include "widgets/tap_button.h"

#include <QLabel>
#include <QWidget>

#include <functional>

namespace orv::pos {

// A label that cuts its text with an ellipsis to the width it is given.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refit();
    QString m_full;
};

// A small square outlined icon button.
class StepButton : public TapButton {
    Q_OBJECT
public:
    StepButton(Icon icon, Callback onTap, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {26, 26}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};

class CartLineTile : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const QString& productId, std::int64_t quantity)> setQuantity;
        std::function<void(const QString& productId)> remove;
    };

    CartLineTile(const PosCartItem& item, Actions actions, QWidget* parent = nullptr);

    void setItem(const PosCartItem& item);
    const PosCartItem& item() const { return m_item; }

    QString quantityText() const;
    QString lineTotalText() const;

protected:
    void paintEvent(QPaintEvent*) override; // the thin line under each line

private:
    PosCartItem m_item;
    Actions m_actions;
    ElidedLabel* m_name;
    QLabel* m_sku;
    QLabel* m_unitPrice;
    QLabel* m_lineTotal;
    QLabel* m_quantity;
    StepButton* m_minus;
    StepButton* m_plus;
    TapButton* m_remove;
};

} // namespace orv::pos
