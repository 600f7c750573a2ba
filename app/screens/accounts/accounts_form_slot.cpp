/*
 * Switches between three stacked pages, the form, a spinner and an error, according to what
 * allChartAccountsProvider holds. refresh() does the choosing and hands loaded accounts to the
 * fill callback. The visible page is itself the state: state() derives its answer from the stack,
 * so no separate flag can disagree with the screen.
 */
#include "screens/accounts/accounts_form_slot.h"

#include "providers/app_state.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/finance_kit.h"
#include "widgets/labels.h"
#include "widgets/spinner.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace orv::accounts {

AccountsFormSlot::AccountsFormSlot(QWidget* form, Fill fill, std::function<void()> cancel, QWidget* parent)
    : QWidget(parent), m_fill(std::move(fill)), m_form(form)
{
    m_stack = new QStackedLayout(this);
    // The first page added to a stack becomes the current one, so the form shows, and state() says
    // Form, until the first refresh().
    m_stack->addWidget(m_form);
    m_loading = new QWidget(this);
    auto* loading = new QVBoxLayout(m_loading);
    loading->addWidget(new Spinner(Spinner::kSmallDiameter, m_loading), 0, Qt::AlignCenter);
    m_stack->addWidget(m_loading);

    m_error = new QWidget(this);
    auto* failure = new QVBoxLayout(m_error);
    failure->setSpacing(8);
    m_errorText = plainLabel(QString(), theme::font(theme::fontSizeCaption), finance::kRed, m_error);
    m_errorText->setObjectName(QStringLiteral("accountsError"));
    m_errorText->setWordWrap(true);
    failure->addWidget(m_errorText);
    auto* actions = new QHBoxLayout;
    // A failed account list is no dead end: try again, or put the form away.
    auto* retry = new TextButton(QStringLiteral("Retry"), Icon::Refresh, theme::primary,
                                 [] { appState().allChartAccountsProvider.invalidate(); }, m_error);
    retry->setObjectName(QStringLiteral("accountsRetry"));
    actions->addWidget(retry);
    // The callback is called without a check, so the slot needs a cancel that is not empty.
    auto* close = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey,
                                 [cancel = std::move(cancel)] { cancel(); }, m_error);
    close->setObjectName(QStringLiteral("accountsCancel"));
    actions->addWidget(close);
    actions->addStretch(1);
    failure->addLayout(actions);
    m_stack->addWidget(m_error);
}

// An error is tested first and so wins over any value held beside it. With neither an error nor a
// value, the list counts as loading.
void AccountsFormSlot::refresh()
{
    const auto& value = appState().allChartAccountsProvider.get();
    if (value.hasError()) {
        m_errorText->setText(QStringLiteral("Error loading accounts: ") + value.errorMessage());
        m_stack->setCurrentWidget(m_error);
        return;
    }
    if (const auto* accounts = value.valueOrNull()) {
        // Filled before it is raised, so the form does not appear with an outdated list.
        m_fill(*accounts);
        m_stack->setCurrentWidget(m_form);
        return;
    }
    m_stack->setCurrentWidget(m_loading);
}

AccountsFormSlot::State AccountsFormSlot::state() const
{
    QWidget* shown = m_stack->currentWidget();
    if (shown == m_form)
        return State::Form;
    return shown == m_error ? State::Error : State::Loading;
}

} // namespace orv::accounts
