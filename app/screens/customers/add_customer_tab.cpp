/*
 * Lays out a scrolling page with a customer form and posts what was typed as a new customer.
 * submit() checks the form, marks the page busy and starts send(), a coroutine that may outlive
 * the tab. After the reply, send() either reopens the form with a message or refreshes the
 * customer queries and switches the section. Guarded pointers to the tab and its window decide
 * where the outcome can be shown.
 */
#include "screens/customers/add_customer_tab.h"

#include "providers/app_state.h"
#include "screens/customers/customer_form.h"
#include "services/api_exception.h"
#include "services/api_write.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::customers {

namespace {
constexpr int kCardMaxWidth = 760;
} // namespace

AddCustomerTab::AddCustomerTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("addCustomerTab"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("addCustomerScroll"));
    // Lets the page follow the viewport's width; without it the page would keep its own size and
    // the card could not grow or shrink with the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("addCustomerPage"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(28, 24, 28, 24);
    column->setSpacing(4);
    auto* title = plainLabel(QStringLiteral("New Customer"), theme::font(theme::fontSizeHeadline - 2, QFont::Bold),
                             theme::onSurface, page);
    title->setObjectName(QStringLiteral("addCustomerTitle"));
    column->addWidget(title);
    column->addWidget(plainLabel(QStringLiteral("Fill in the details below to add a new customer."),
                                 theme::font(theme::fontSizeCaption), theme::textMuted, page));
    column->addSpacing(16);

    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("addCustomerCard"));
    card->setProperty("orvRole", QStringLiteral("card"));
    card->setMaximumWidth(kCardMaxWidth);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(24, 22, 24, 22);
    cardColumn->setSpacing(16);
    // Starts hidden because it has no text yet; send() fills it before showing it.
    m_banner = new FormBanner(FormBanner::Kind::Error, QString(), false, card);
    m_banner->setObjectName(QStringLiteral("addCustomerError"));
    m_banner->hide();
    cardColumn->addWidget(m_banner);
    m_form = new CustomerForm(addTabLook(), CustomerFields{}, card);
    cardColumn->addWidget(m_form);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_cancel = new SecondaryButton(QStringLiteral("Cancel"), Icon::Close,
                                   [] { appState().customersSectionProvider.set(QStringLiteral("customers")); }, card);
    m_cancel->setObjectName(QStringLiteral("addCustomerCancel"));
    buttons->addWidget(m_cancel);
    m_add = new PrimaryButton(QStringLiteral("Add Customer"), Icon::PersonAdd, [this] { submit(); }, true);
    m_add->setObjectName(QStringLiteral("addCustomerSubmit"));
    // The slot, not the button, goes into the row, and the busy state is asked of the slot. Code
    // that starts or ends a request should therefore go through setBusy().
    m_addSlot = new BusySlot(m_add, card);
    m_addSlot->setObjectName(QStringLiteral("addCustomerSlot"));
    buttons->addWidget(m_addSlot);
    cardColumn->addLayout(buttons);
    column->addWidget(card);
    // Takes up the spare height so that the card stays at the top of a tall window.
    column->addStretch(1);
    scroll->setWidget(page);
}

// Cancel is locked together with the submit slot, so the button cannot lead away from the form
// while a request is running.
void AddCustomerTab::setBusy(bool busy)
{
    if (busy)
        m_addSlot->begin();
    else
        m_addSlot->end();
    m_cancel->setEnabled(!busy);
}

// The busy test comes first, so a second call during a request neither validates nor posts again.
// The name is trimmed for the message: " Ann " is announced as "Ann".
void AddCustomerTab::submit()
{
    if (m_addSlot->isBusy() || !m_form->validate())
        return;
    const CustomerFields fields = m_form->fields();
    setBusy(true);
    m_banner->hide();
    send(QPointer<AddCustomerTab>(this), QPointer<QWidget>(window()), customerBody(fields), fields.name.trimmed());
}

// The arguments are taken by value because the coroutine goes on after submit() has returned;
// references to its locals would dangle after the first suspension.
QCoro::Task<> AddCustomerTab::send(QPointer<AddCustomerTab> self, QPointer<QWidget> window, Json body, QString name)
{
    // Holds the message so that both handlers share one failure path below. Empty means the post
    // succeeded.
    std::optional<QString> failure;
    try {
        QCoro::Task<WriteReply> request = postWrite(kCustomersPath, std::move(body), appState().auth.token());
        (void)co_await std::move(request);
    } catch (const ApiException& e) {
        failure = e.message();
    } catch (...) {
        failure = kAddFailed;
    }
    if (failure) {
        // A tab that still exists is unlocked and shows the message above the typed values. If it
        // was destroyed during the request, the message goes to the window instead, provided that
        // still exists.
        if (self) {
            self->setBusy(false);
            self->m_banner->setText(*failure);
            self->m_banner->show();
        } else if (window) {
            MessageBar::error(window, *failure);
        }
        co_return;
    }
    AppState& s = appState();
    s.customersListProvider.invalidate();
    s.allCustomersProvider.invalidate();
    // The section changes only if the tab is still there; otherwise the user has already moved on
    // and is left where they are.
    if (self)
        s.customersSectionProvider.set(QStringLiteral("customers"));
    if (window)
        MessageBar::success(window, addedMessage(name));
}

} // namespace orv::customers
