/*
 * Turns a location text into the page on show. Visits, branch switches and refreshes all go
 * through navigate(), which settles redirects, stores the normalised location and calls show() to
 * pick the sign-in screen, a branch of the shell or an error page. show() and showBranch() read
 * the stored location, so it must be set before they run. Entering sign-in drops the shell with
 * its remembered locations and keys, while an error page leaves a live shell in place.
 */
#include "router.h"

#include "screens/accounts/accounts_screen.h"
#include "screens/customers/customers_screen.h"
#include "screens/dashboard_screen.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/inbox/inbox_screen.h"
#include "screens/inventory/inventory_screen.h"
#include "screens/login_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/reports/reports_screen.h"
#include "screens/sales/sales_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/users/users_screen.h"
#include "shell/app_shell.h"
#include "shell/branch_stack.h"
#include "state/change_notifier.h"
#include "theme/app_theme.h"

#include <QLabel>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QUrl>

namespace orv {

Location Location::parse(const QString& location)
{
    const QUrl url(location, QUrl::TolerantMode);
    Location result;
    result.path = url.path(QUrl::FullyDecoded);
    // A location with no path, such as "" or "?tab=1", counts as the root.
    if (result.path.isEmpty())
        result.path = QStringLiteral("/");
    result.query = QUrlQuery(url);
    return result;
}

QString Location::toString() const
{
    if (query.isEmpty())
        return path;
    return path + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}

Router::Routes Router::applicationRoutes()
{
    Routes routes;
    routes.login = [](QWidget* parent) { return new LoginScreen(parent); };
    routes.branches = {
        [](const Location&) -> QWidget* { return new DashboardScreen; },
        [](const Location&) -> QWidget* { return new pos::PosScreen; },
        [](const Location&) -> QWidget* { return new inventory::InventoryScreen; },
        [](const Location&) -> QWidget* { return new sales::SalesScreen; },
        [](const Location&) -> QWidget* { return new customers::CustomersScreen; },
        [](const Location&) -> QWidget* { return new expenses::ExpensesScreen; },
        [](const Location&) -> QWidget* { return new accounts::AccountsScreen; },
        [](const Location&) -> QWidget* { return new inbox::InboxScreen; },
        [](const Location&) -> QWidget* { return new reports::ReportsScreen; },
        [](const Location& l) -> QWidget* { return new users::UsersScreen(usersTab(l)); },
        [](const Location&) -> QWidget* { return new settings::SettingsScreen; },
    };
    routes.shell = [](Navigation& navigation, BranchStack* branches) { return new AppShell(navigation, branches); };
    // The users screen opens on the tab its location asks for.
    routes.rebuildKey[kUsersBranch] = [](const Location& l) { return QString::number(usersTab(l)); };
    routes.shownKey[kUsersBranch] = [](QWidget* screen) {
        const auto* users = qobject_cast<users::UsersScreen*>(screen);
        return users ? QString::number(users->selectedPill()) : QString();
    };
    return routes;
}

Router::Router(Routes routes, ChangeNotifier& refresh, std::function<bool()> signedIn, QObject* parent,
               QWidget* viewParent)
    : Navigation(parent), m_routes(std::move(routes)), m_signedIn(std::move(signedIn)),
      m_view(new QStackedWidget(viewParent))
{
    m_view->setObjectName(QStringLiteral("routerView"));
    for (int i = 0; i < kBranchCount; ++i)
        m_branchLocations[std::size_t(i)] = kBranchPaths[i];
    m_location = m_signedIn() ? QStringLiteral("/") : kLoginPath;
    setCurrent(this);
    // A refresh navigates to the present location again, so a changed sign-in state is redirected
    // at once; with the state unchanged the same page is shown and no locationChanged is emitted.
    m_refresh = refresh.subscribe([this] { navigate(m_location); });
    show();
}

Router::~Router()
{
    // Unsubscribe first, so that no refresh can reach navigate() while the view is going away. A
    // view with a parent is left for that parent to delete.
    m_refresh.reset();
    if (m_view && !m_view->parent())
        delete m_view;
}

QStackedWidget* Router::view() const
{
    return m_view;
}

std::optional<QString> Router::redirect(const QString& location, bool signedIn)
{
    const bool atSignIn = Location::parse(location).path == kLoginPath;
    if (!signedIn && !atSignIn)
        return kLoginPath;
    if (signedIn && atSignIn)
        return QStringLiteral("/");
    return std::nullopt;
}

int Router::branchOf(const QString& path)
{
    // The match is exact, and the index found also selects the screen factory, keys and remembered
    // location, so those arrays must keep the order of kBranchPaths.
    return int(kBranchPaths.indexOf(path));
}

int Router::usersTab(const Location& location)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString text = location.query.queryItemValue(QStringLiteral("tab"), QUrl::FullyDecoded).trimmed();
    // The pattern admits signs and digits only: "+2" gives 2, "2.5" gives 0. A number too large
    // for int passes the pattern but fails toInt() and also gives 0. The range is not checked
    // here, so "-1" stays -1.
    if (!integer.match(text).hasMatch())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

void Router::go(const QString& location)
{
    // Only a visit made here lets showBranch() ask the screen what it shows now; branch switches
    // and refreshes compare with the key it was built with.
    m_visiting = true;
    navigate(location);
    m_visiting = false;
}

void Router::goBranch(int index)
{
    if (index < 0 || index >= kBranchCount)
        return;
    // Returns to the branch's last location, query included, and still passes the redirect.
    navigate(m_branchLocations[std::size_t(index)]);
}

void Router::navigate(QString target)
{
    // Read once, so every hop is judged by the same state. Signed out, "/sales" becomes "/login"
    // and the next pass ends the loop.
    const bool signedIn = m_signedIn();
    int hops = 0;
    while (auto next = redirect(target, signedIn)) {
        if (++hops > kRedirectLimit) {
            showError(target);
            return;
        }
        target = *next;
    }
    const QString normalised = Location::parse(target).toString();
    const bool changed = normalised != m_location;
    // Stored before show(), which reads it, and announced after, so listeners find the new page
    // and branch in place.
    m_location = normalised;
    show();
    if (changed)
        emit locationChanged();
}

void Router::show()
{
    const Location location = Location::parse(m_location);
    if (location.path == kLoginPath) {
        showLogin();
        return;
    }
    const int branch = branchOf(location.path);
    if (branch >= 0)
        showBranch(branch, location);
    else
        showError(m_location);
}

void Router::showLogin()
{
    dropShell();
    dropError();
    m_branch = -1;
    // A sign-in screen already on show is kept, so a refresh does not wipe what was typed.
    if (!m_login) {
        m_login = m_routes.login(m_view);
        m_view->addWidget(m_login);
    }
    m_view->setCurrentWidget(m_login);
}

void Router::showBranch(int index, const Location& location)
{
    dropLogin();
    dropError();
    if (!m_shell) {
        m_branches = new BranchStack(kBranchCount);
        m_shell = m_routes.shell(*this, m_branches);
        m_view->addWidget(m_shell);
    }
    const std::size_t i = std::size_t(index);
    m_branchLocations[i] = m_location;
    const auto& keyOf = m_routes.rebuildKey[i];
    const QString key = keyOf ? keyOf(location) : QString();
    const auto& build = m_routes.branches[i];
    QString shown = m_builtKeys[i];
    // Suppose the users screen was built for tab 0 and its pill was then moved to 1.
    // go("/users?tab=0") compares "0" with "1" and rebuilds, while goBranch() compares "0" with
    // the built key "0" and keeps the screen. A branch without a rebuildKey has empty keys on both
    // sides and is kept.
    if (m_visiting && m_routes.shownKey[i] && m_branches->branch(index))
        shown = m_routes.shownKey[i](m_branches->branch(index));
    if (m_branches->branch(index) && key != shown)
        m_branches->rebuildBranch(index, build(location));
    else
        m_branches->showBranch(index, [&] { return build(location); });
    m_builtKeys[i] = key;
    m_branch = index;
    m_view->setCurrentWidget(m_shell);
}

void Router::showError(const QString& location)
{
    dropError();
    auto* page = new QLabel(QStringLiteral("Page not found: ") + location);
    page->setObjectName(QStringLiteral("routeError"));
    // The location is shown literally, even where it looks like markup.
    page->setTextFormat(Qt::PlainText);
    page->setAlignment(Qt::AlignCenter);
    page->setFont(theme::font(theme::fontSizeTitle));
    m_error = page;
    m_view->addWidget(page);
    m_view->setCurrentWidget(page);
}

namespace {
// Removes a page from the view; deleted later, since the page may be the one that asked.
void discard(QStackedWidget* view, QWidget* page)
{
    // The drop methods call this without checking, so a null page is simply ignored.
    if (!page)
        return;
    if (view)
        view->removeWidget(page);
    page->hide();
    page->deleteLater();
}
} // namespace

void Router::dropShell()
{
    if (!m_shell)
        return;
    discard(m_view, m_shell);
    m_shell = nullptr;
    m_branches = nullptr;
    // The next shell starts with plain paths, not with a tab left over from the last session, and
    // the keys are cleared because the screens they described are gone.
    for (int i = 0; i < kBranchCount; ++i) {
        m_branchLocations[std::size_t(i)] = kBranchPaths[i];
        m_builtKeys[std::size_t(i)].clear();
    }
}

void Router::dropLogin()
{
    discard(m_view, m_login);
    m_login = nullptr;
}

void Router::dropError()
{
    discard(m_view, m_error);
    m_error = nullptr;
}

} // namespace orv
