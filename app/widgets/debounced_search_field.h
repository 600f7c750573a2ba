#pragma once
// A search box that waits for a pause in typing: each edit restarts a timer of the given delay,
// and only when it fires is searchRequested emitted with the text. The timer is a child of the
// field, so closing the field cancels a pending search.
#include <QLineEdit>

class QTimer;

namespace orv {

class DebouncedSearchField : public QLineEdit {
    Q_OBJECT
public:
    DebouncedSearchField(int delayMs, const QString& placeholder, QWidget* parent = nullptr);

    // Fills the box without starting the timer (and without emitting anything).
    void setTextSilently(const QString& text);
    // Starts the wait as an edit does, for a search asked for without typing.
    void restart();
    bool isPending() const;
    int delayMs() const { return m_delayMs; }

signals:
    void searchRequested(const QString& text);

private:
    int m_delayMs;
    QTimer* m_timer;
};

} // namespace orv
