#include "orvanta_erp_app.h"

#include "platform/platform_registry.h"
#include "providers/app_state.h"
#include "router.h"
#include "services/api_client.h"
#include "services/auth_storage.h"
#include "theme/app_theme.h"
#include "widgets/accessibility.h"

#include <QApplication>
#include <QLocale>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace orv {

OrvantaErpApp::OrvantaErpApp(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("orvantaErpApp"));
    setWindowTitle(kTitle);
    // Before any control is built: the faces the accessibility bus reads of the painted ones.
    accessibility::install();

    // A 401 signs out the session that got it, never a newer one. The notifier is looked up
    // when the hook runs, not now.
    ApiClient::onUnauthorized = [](const QString& token) { appState().auth.logoutIfCurrent(token); };

    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        AppTheme::light(*app);

    AppState& state = appState();
    m_lastAuth = state.auth.state();
    m_authSubscription = state.auth.subscribe([this] { onAuthChanged(); });

    m_router = std::make_unique<Router>(
        Router::applicationRoutes(), state.routerRefresh, [] { return AuthStorage::current() != nullptr; }, nullptr, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_router->view());
}

OrvantaErpApp::~OrvantaErpApp()
{
    m_authSubscription.reset();
    // The view belongs to this widget; the router goes first and leaves it alone.
    m_router.reset();
}

void OrvantaErpApp::onAuthChanged()
{
    auto next = appState().auth.state();
    const bool wasSignedOut = !m_lastAuth || m_lastAuth->token.isEmpty();
    m_lastAuth = next;
    if (wasSignedOut && next && !next->token.isEmpty()) {
        if (auto window = platform().windowController())
            window->maximize();
    }
}

} // namespace orv
