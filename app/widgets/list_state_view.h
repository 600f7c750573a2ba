#pragma once
// The area of a server list: the loading spinner, a failure (grey error icon, the text and
// "Retry", which emits retryRequested for the owner to invalidate its query), an empty sentence,
// or the content (the table and pager) given at construction.
#include <QWidget>

class QLabel;
class QStackedLayout;

namespace orv {

class TextButton;

class ListStateView : public QWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Empty, Content };

    explicit ListStateView(QWidget* content, QWidget* parent = nullptr);

    void showLoading();
    void showError(const QString& text);
    void showEmpty(const QString& sentence);
    void showContent();

    State state() const { return m_state; }
    // The error text or empty sentence shown.
    QString message() const;
    TextButton* retryButton() const { return m_retry; }
    QWidget* content() const { return m_content; }

signals:
    void retryRequested();

private:
    State m_state = State::Loading;
    QStackedLayout* m_stack;
    QWidget* m_loading;
    QWidget* m_error;
    QLabel* m_errorText;
    TextButton* m_retry;
    QLabel* m_empty;
    QWidget* m_content;
};

} // namespace orv
