/*
 * Stacks a loading page, an error page, an empty page and the caller's content in one
 * QStackedLayout, of which one is on view at a time. The constructor builds the first three pages
 * up front, so the show methods only record m_state, fill in the text and switch the current page.
 * The setters change icons, tone, "Retry" and the empty view's action without switching pages, so
 * they work in whatever state the view is. message() goes by m_state to pick the label it reads.
 */
#include "widgets/list_state_view.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"
#include "widgets/loading_indicator.h"
#include "widgets/text_button.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv {

ListStateView::ListStateView(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    setObjectName(QStringLiteral("listStateView"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_loading = new LoadingIndicator(this);
    m_stack->addWidget(m_loading);

    m_error = new QWidget(this);
    auto* errorColumn = new QVBoxLayout(m_error);
    errorColumn->setSpacing(10);
    // This stretch and the one that closes the column share the spare height, which centres the
    // group vertically.
    errorColumn->addStretch(1);
    m_failureIcon = new IconLabel(Icon::ErrorOutline, 40, theme::textMuted, m_error);
    m_failureIcon->setObjectName(QStringLiteral("listFailureIcon"));
    errorColumn->addWidget(m_failureIcon, 0, Qt::AlignHCenter);
    m_errorText = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::textMuted, m_error);
    m_errorText->setObjectName(QStringLiteral("listError"));
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    errorColumn->addWidget(m_errorText);
    // A tap only emits the signal; the error page stays up until the owner calls another show
    // method.
    m_retry = new TextButton(QStringLiteral("Retry"), Icon::Refresh, theme::primary, [this] { emit retryRequested(); },
                             m_error);
    m_retry->setObjectName(QStringLiteral("listRetry"));
    errorColumn->addWidget(m_retry, 0, Qt::AlignHCenter);
    errorColumn->addStretch(1);
    m_stack->addWidget(m_error);

    m_emptyPage = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(m_emptyPage);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    m_emptyIcon = new IconLabel(Icon::Blank, kStateIconPx, theme::textMuted, m_emptyPage);
    m_emptyIcon->setObjectName(QStringLiteral("listEmptyIcon"));
    // Hidden until setEmptyIcon() gives a real icon; a hidden widget takes no room in the column.
    m_emptyIcon->hide();
    emptyColumn->addWidget(m_emptyIcon, 0, Qt::AlignHCenter);
    m_empty = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::textMuted, m_emptyPage);
    m_empty->setObjectName(QStringLiteral("listEmpty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    emptyColumn->addWidget(m_empty);
    emptyColumn->addStretch(1);
    m_stack->addWidget(m_emptyPage);

    // Content may be null: the stack then holds just the three pages built above.
    if (m_content)
        m_stack->addWidget(m_content);
    // Matches the initial m_state, so a new view is loading before anyone calls showLoading().
    m_stack->setCurrentWidget(m_loading);
}

void ListStateView::showLoading()
{
    m_state = State::Loading;
    m_stack->setCurrentWidget(m_loading);
}

void ListStateView::showError(const QString& text)
{
    m_state = State::Error;
    m_errorText->setText(text);
    m_stack->setCurrentWidget(m_error);
}

void ListStateView::showEmpty(const QString& sentence) { showEmpty(sentence, false); }

void ListStateView::showEmpty(const QString& sentence, bool withAction)
{
    m_state = State::Empty;
    m_empty->setText(sentence);
    // Set on every call, so a button left visible by an earlier empty view goes away when this one
    // does not ask for it.
    if (m_emptyAction)
        m_emptyAction->setVisible(withAction);
    m_stack->setCurrentWidget(m_emptyPage);
}

void ListStateView::setFailureIcon(Icon icon, int size)
{
    m_failureIcon->setIcon(icon);
    m_failureIcon->setIconSize(size);
    // Hiding the blank icon lets the text centre alone, with no gap above it.
    m_failureIcon->setVisible(icon != Icon::Blank);
}

void ListStateView::setFailureTone(const QColor& color, int textPx)
{
    m_failureIcon->setColor(color);
    m_errorText->setFont(theme::font(textPx));
    // The palette is changed in a copy and set back, which leaves the label's other colours as
    // they were.
    QPalette palette = m_errorText->palette();
    palette.setColor(QPalette::WindowText, color);
    m_errorText->setPalette(palette);
}

void ListStateView::setRetryOffered(bool offered) { m_retry->setVisible(offered); }

void ListStateView::setEmptyIcon(Icon icon, int size)
{
    m_emptyIcon->setIcon(icon);
    m_emptyIcon->setIconSize(size);
    m_emptyIcon->setVisible(icon != Icon::Blank);
}

void ListStateView::setEmptyAction(QWidget* action)
{
    // The view owns its action. Deleting the old one also takes it out of the column, and deleting
    // null does nothing.
    delete m_emptyAction;
    m_emptyAction = action;
    if (!action)
        return;
    action->setParent(m_emptyPage);
    // The cast holds because the constructor gives this page a QVBoxLayout. With no action in it
    // the column has four items (stretch, icon, sentence, stretch), so the new one goes in at
    // index 3.
    auto* column = static_cast<QVBoxLayout*>(m_emptyPage->layout());
    // Under the sentence, above the closing stretch.
    column->insertWidget(column->count() - 1, action, 0, Qt::AlignHCenter);
    action->hide();
}

void ListStateView::showContent()
{
    // The state changes even without a content widget; the page on view then stays as it was.
    m_state = State::Content;
    if (m_content)
        m_stack->setCurrentWidget(m_content);
}

QString ListStateView::message() const
{
    switch (m_state) {
    case State::Error:
        return m_errorText->text();
    case State::Empty:
        return m_empty->text();
    default:
        return {};
    }
}

} // namespace orv
