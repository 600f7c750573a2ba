#include "screens/sales/sale_detail_view.h"

#include "platform/file_opener.h"
#include "platform/platform_registry.h"
#include "providers/app_state.h"
#include "screens/sales/sale_detail_cards.h"
#include "services/api_client.h"
#include "services/api_path.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/secondary_button.h"
#include "widgets/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace orv::sales {

SaleDetailView::SaleDetailView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("saleDetailView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    m_back = new SecondaryButton(QStringLiteral("Back to Invoices"), Icon::ArrowBack, [this] { emit backRequested(); }, this);
    m_back->setObjectName(QStringLiteral("backToInvoices"));
    column->addWidget(m_back, 0, Qt::AlignLeft);

    auto* area = new QWidget(this);
    m_stack = new QStackedLayout(area);
    m_stack->setContentsMargins(0, 0, 0, 0);
    auto* loading = new QWidget(area);
    auto* loadingColumn = new QVBoxLayout(loading);
    m_spinner = new Spinner(loading);
    loadingColumn->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_stack->addWidget(loading);
    m_error = plainLabel(QString(), theme::font(theme::fontSizeBody), theme::danger, area);
    m_error->setObjectName(QStringLiteral("detailError"));
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setWordWrap(true);
    m_stack->addWidget(m_error);
    column->addWidget(area, 1);
}

void SaleDetailView::open(const QString& id)
{
    m_id = id;
    m_sale.reset();
    showState(State::Loading);
    load(id, ++m_generation);
}

QString SaleDetailView::errorText() const { return m_state == State::Error ? m_error->text() : QString(); }

void SaleDetailView::showState(State state)
{
    m_state = state;
    if (m_body && state != State::Shown) {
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
        if (m_body) {
            m_stack->removeWidget(m_body);
            m_body->deleteLater();
        }
        m_body = saleDetailBody(*m_sale, &SaleDetailView::openVerificationLink, this);
        m_stack->addWidget(m_body);
        m_stack->setCurrentWidget(m_body);
        break;
    }
}

QCoro::Task<> SaleDetailView::load(QString id, std::uint64_t generation)
{
    QPointer<SaleDetailView> self(this);
    std::optional<ApiSale> sale;
    std::exception_ptr failure;
    try {
        const Json reply = co_await ApiClient::get(pathWithId(QStringLiteral("/sales"), id), appState().auth.token());
        sale = ApiSale::fromJson(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || generation != self->m_generation)
        co_return;
    if (failure) {
        self->m_error->setText(QStringLiteral("Error: ") + errorMessage(failure));
        self->showState(State::Error);
        co_return;
    }
    self->m_sale = std::move(sale);
    self->showState(State::Shown);
}

namespace {
QCoro::Task<> openQuietly(std::shared_ptr<FileOpener> opener, QUrl url)
{
    try {
        co_await opener->openUrl(std::move(url));
    } catch (...) {
        // Whether the browser opened is not reported.
    }
}
} // namespace

void SaleDetailView::openVerificationLink(const QString& link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid() || !FileOpener::isOpenableLink(url))
        return;
    if (std::shared_ptr<FileOpener> opener = platform().fileOpener())
        openQuietly(std::move(opener), url);
}

} // namespace orv::sales
