#pragma once
// Short messages at the bottom of the window: errors in red, confirmations in green. A message
// stays for its duration (4 s unless the caller says otherwise) and a newer one replaces it.
#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QTimer;

namespace orv {

// Confirm rather than "Success", which X11 headers define as a macro.
enum class MessageKind { Error, Confirm, Info };

class MessageBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDefaultDurationMs = 4000;

    // Shows text over context's window; returns the bar (it deletes itself when it expires).
    static MessageBar* show(QWidget* context, const QString& text, MessageKind kind,
                            int durationMs = kDefaultDurationMs);
    static MessageBar* error(QWidget* context, const QString& text, int durationMs = kDefaultDurationMs)
    {
        return show(context, text, MessageKind::Error, durationMs);
    }
    static MessageBar* success(QWidget* context, const QString& text, int durationMs = kDefaultDurationMs)
    {
        return show(context, text, MessageKind::Confirm, durationMs);
    }
    using QWidget::show;

    // The bar currently shown over window, if any.
    static MessageBar* current(QWidget* window);

    static QColor background(MessageKind kind);

    QString text() const;
    MessageKind kind() const { return m_kind; }
    int durationMs() const { return m_durationMs; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    MessageBar(QWidget* window, const QString& text, MessageKind kind, int durationMs);
    void place();

    QLabel* m_label;
    QTimer* m_timer;
    MessageKind m_kind;
    int m_durationMs;
};

} // namespace orv
