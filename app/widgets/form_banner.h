#pragma once
// A message at the top of a form: an error (red, error icon) or a success (green, check-circle
// icon), optionally with a close (x) button that emits closeRequested. The text is plain text.
#include <QWidget>

class QLabel;

namespace orv {

class TapButton;

class FormBanner : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Error, Success };

    FormBanner(Kind kind, const QString& text, bool closable, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QString text() const;
    void setText(const QString& text);
    // The close button, or null when the banner has none.
    TapButton* closeButton() const { return m_close; }

    struct Colors {
        QColor icon, text, background, border;
    };
    static Colors colors(Kind kind);
    static constexpr int kRadius = 8;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind m_kind;
    QLabel* m_label;
    TapButton* m_close = nullptr;
};

} // namespace orv
