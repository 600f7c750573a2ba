/*
 * Shows one document at a time as a spinner, an error text or a body of cards. open() drops the
 * previous document, starts a new session and launches load(), which waits for the reply and hands
 * it to the subclass's read(). showState() then switches the stack, calling buildBody() only after
 * a read has succeeded.
 */
#include "screens/sales/document_detail_view.h"

#include "platform/file_opener.h"
#include "platform/platform_registry.h"
#include "providers/app_state.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/secondary_button.h"
#include "widgets/spinner.h"

#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace orv::sales {

DocumentDetailView::DocumentDetailView(const QString& backLabel, QString prefix, QWidget* parent)
    : QWidget(parent), m_prefix(std::move(prefix))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_back = new SecondaryButton(backLabel, Icon::ArrowBack, [this] { emit backRequested(); }, this);
    column->addWidget(m_back, 0, Qt::AlignLeft);

    auto* area = new QWidget(this);
    m_stack = new QStackedLayout(area);
    m_stack->setContentsMargins(0, 0, 0, 0);
    auto* loading = new QWidget(area);
    auto* loadingColumn = new QVBoxLayout(loading);
    m_spinner = new Spinner(loading);
    loadingColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    // Has to be the first page added, because showState() selects it by index 0.
    m_stack->addWidget(loading);
    m_error = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::danger, area);
    m_error->setObjectName(QStringLiteral("detailError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_stack->addWidget(m_error);
    column->addWidget(area, 1);
}

void DocumentDetailView::open(const QString& id)
{
    m_id = id;
    forget();
    showState(State::Loading);
    // Opening a session makes the earlier one outdated, which is how load() recognises a late
    // reply.
    load(id, m_session.open());
}

QString DocumentDetailView::errorText() const { return m_state == State::Error ? m_error->text() : QString(); }

void DocumentDetailView::showState(State state)
{
    m_state = state;
    // The old cards go on every change of state. deleteLater() lets a handler still running inside
    // them finish first.
    if (m_body) {
        m_stack->removeWidget(m_body);
        m_body->deleteLater();
        m_body = nullptr;
    }
    switch (state) {
    case State::Loading:
        m_stack->setCurrentIndex(0);
        break;
    case State::Error:
        m_stack->setCurrentWidget(m_error);
        break;
    case State::Shown:
        m_body = buildBody(this);
        m_stack->addWidget(m_body);
        m_stack->setCurrentWidget(m_body);
        break;
    }
}

QCoro::Task<> DocumentDetailView::load(QString id, FormSession::Id session)
{
    // The view can be destroyed during the wait, so after it members are reached through self and
    // not this.
    QPointer<DocumentDetailView> self(this);
    std::optional<Json> reply;
    std::exception_ptr failure;
    try {
        const QString path = pathWithId(m_prefix, id);
        QCoro::Task<Json> fetching = ApiClient::get(path, appState().auth.token());
        reply = co_await std::move(fetching);
    } catch (...) {
        failure = std::current_exception();
    }
    // If A is opened and then B, A's late reply stops here, before read() could overwrite B.
    if (!self || !self->m_session.isCurrent(session))
        co_return;
    if (!failure) {
        try {
            self->read(*reply);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // A read() that threw may have kept part of the document, so it is cleared before the
        // error shows.
        self->forget();
        self->m_error->setText(QStringLiteral("Error: ") + errorMessage(failure));
        self->showState(State::Error);
        co_return;
    }
    self->showState(State::Shown);
}

namespace {
// Takes both arguments by value, so the opener stays alive until the wait ends.
QCoro::Task<> openQuietly(std::shared_ptr<FileOpener> opener, QUrl url)
{
    try {
        auto opening = opener->openUrl(std::move(url));
        co_await std::move(opening);
    } catch (...) {
        // Whether the browser opened is not reported.
    }
}
} // namespace

void DocumentDetailView::openVerificationLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || !FileOpener::isOpenableLink(url))
        return;
    if (std::shared_ptr<FileOpener> opener = platform().fileOpener())
        openQuietly(std::move(opener), url);
}

} // namespace orv::sales
