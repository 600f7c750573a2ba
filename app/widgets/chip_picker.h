#pragma once
// A wrap of filter chips, one per record, 8 px apart both ways: a chosen chip has a green label,
// a green edge and a check mark; a chip may carry a round colour swatch before its name. A tap
// (or Space / Enter on the chip the arrow keys reached) emits toggled with the chip's id; the
// owner decides the new selection and gives it back with setSelected. One painted widget,
// however many chips the service sends.
#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace orv {

class ChipPicker : public QWidget {
    Q_OBJECT
public:
    struct Chip {
        QString id;
        QString label; // plain text
        std::optional<QColor> swatch;
    };
    explicit ChipPicker(QWidget* parent = nullptr);

    void setChips(std::vector<Chip> chips);
    const std::vector<Chip>& chips() const { return m_chips; }
    // The chosen ids; emits nothing.
    void setSelected(std::vector<QString> ids);
    const std::vector<QString>& selected() const { return m_selected; }
    bool isChipSelected(int index) const;
    // Where chip i stands at the current width.
    QRect chipRect(int index) const;
    int currentIndex() const { return m_current; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kGap = 8;
    static constexpr int kHeight = 32;
    static constexpr int kSwatch = 14;

signals:
    void toggled(const QString& id);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int chipWidth(int index) const;
    std::vector<QRect> layoutFor(int width) const;
    void relayout();
    int chipAt(const QPoint& pos) const;

    std::vector<Chip> m_chips;
    std::vector<QString> m_selected;
    std::vector<QRect> m_rects;
    int m_hover = -1;
    int m_pressed = -1;
    int m_current = 0;
    bool m_keyboardFocus = false;
};

} // namespace orv
