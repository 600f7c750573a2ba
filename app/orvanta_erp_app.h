#pragma once
// The root of the user interface: installs the session-expiry hook, maximises the window when
// a sign-in succeeds, applies the theme and locale, and shows what the router shows.
#include "state/subscription.h"

#include <QWidget>

#include <memory>

namespace orv {

class Router;
struct AuthState;

class OrvantaErpApp : public QWidget {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Orvanta ERP");

    explicit OrvantaErpApp(QWidget* parent = nullptr);
    ~OrvantaErpApp() override;

    Router& router() const { return *m_router; }

private:
    void onAuthChanged();

    std::unique_ptr<Router> m_router;
    std::shared_ptr<const AuthState> m_lastAuth;
    Subscription m_authSubscription;
};

} // namespace orv
