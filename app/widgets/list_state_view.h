#pragma once
// The area of a server list: the loading indicator, a failure (grey error icon, the text and
// "Retry", which emits retryRequested for the owner to invalidate its query), an empty sentence,
// or the content (the table and pager) given at construction. A list may give its failure and
// empty views an icon of their own, and its empty view an action shown under the sentence.
#include "theme/icons.h"

#include <QWidget>

class QLabel;
class QStackedLayout;

namespace orv {

class IconLabel;
class TextButton;

class ListStateView : public QWidget {
    Q_OBJECT
public:
    enum class State { Loading, Error, Empty, Content };

    explicit ListStateView(QWidget* content, QWidget* parent = nullptr);

    void showLoading();
    void showError(const QString& text);
    void showEmpty(const QString& sentence);
    // The sentence, with the empty view's action under it when withAction is true.
    void showEmpty(const QString& sentence, bool withAction);
    void showContent();

    // The icon over the failure text (an error sign by default), e.g. Icon::CloudOff; Icon::Blank
    // shows the text alone.
    void setFailureIcon(Icon icon, int size = kStateIconPx);
    // An icon over the empty sentence (none by default), e.g. the list's own icon.
    void setEmptyIcon(Icon icon, int size = kStateIconPx);
    // The failure icon and text in color (grey by default), the text at textPx.
    void setFailureTone(const QColor& color, int textPx);
    // A list whose failure offers no way out but the controls around it leaves out "Retry".
    void setRetryOffered(bool offered);
    // The button offered under the empty sentence (taken over); shown only when asked for.
    void setEmptyAction(QWidget* action);

    static constexpr int kStateIconPx = 48;

    State state() const { return m_state; }
    // The error text or empty sentence shown.
    QString message() const;
    TextButton* retryButton() const { return m_retry; }

signals:
    void retryRequested();

private:
    State m_state = State::Loading;
    QStackedLayout* m_stack;
    QWidget* m_loading;
    QWidget* m_error;
    QLabel* m_errorText;
    TextButton* m_retry;
    IconLabel* m_failureIcon;
    QWidget* m_emptyPage;
    IconLabel* m_emptyIcon;
    QLabel* m_empty;
    QWidget* m_emptyAction = nullptr;
    QWidget* m_content;
};

} // namespace orv
