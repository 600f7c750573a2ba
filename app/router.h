#pragma once
// The one router of the application: the sign-in route "/login" outside the shell and the
// shell's eleven branches. A redirect keeps signed-out visitors on "/login" and signed-in
// ones away from it; it runs for every navigation and again whenever the refresh signal fires.
//
// Branch screens are built on their first visit and kept while another branch shows; leaving
// the shell for "/login" discards all of them.
#include "shell/app_shell.h"
#include "shell/branch_stack.h"
#include "shell/navigation.h"
#include "state/subscription.h"

#include <QPointer>
#include <QUrlQuery>

#include <array>
#include <functional>
#include <optional>

class QStackedWidget;

namespace orv {

class ChangeNotifier;

// A location split into its path and query.
struct Location {
    QString path;
    QUrlQuery query;

    static Location parse(const QString& location);
    QString toString() const;
};

class Router final : public Navigation {
    Q_OBJECT
public:
    static constexpr int kBranchCount = 11;
    static constexpr int kRedirectLimit = 5;
    static constexpr int kUsersBranch = 9;

    using ScreenFactory = std::function<QWidget*(const Location&)>;
    using ShellFactory = std::function<AppShell*(Navigation&, BranchStack*)>;

    // What the routes build. Branch screens are built on the first visit of their branch.
    struct Routes {
        // Made straight into the router's view, so that it is styled once, in place.
        std::function<QWidget*(QWidget* parent)> login;
        std::array<ScreenFactory, kBranchCount> branches;
        ShellFactory shell;
        // When set for a branch, a visit to a location whose key differs from the one its screen
        // was built with builds the screen anew ("/users" and its "tab").
        std::array<std::function<QString(const Location&)>, kBranchCount> rebuildKey;
        // The key of what a built screen shows now, where the screen can change it itself (the
        // users screen's pills): a visit by go() compares with it, so asking for the tab the
        // screen has left shows that tab again.
        std::array<std::function<QString(QWidget*)>, kBranchCount> shownKey;
    };
    // The application's screens.
    static Routes applicationRoutes();

    // The first location is "/login" or "/" by signedIn() at this moment.
    // The view is made inside viewParent when one is given, before the first screen is built.
    Router(Routes routes, ChangeNotifier& refresh, std::function<bool()> signedIn, QObject* parent = nullptr,
           QWidget* viewParent = nullptr);
    ~Router() override;

    // What the router shows: the sign-in screen, the shell or the error page.
    QStackedWidget* view() const;

    QString location() const override { return m_location; }
    QString path() const override { return Location::parse(m_location).path; }
    int currentBranch() const override { return m_branch; }
    void go(const QString& location) override;
    void goBranch(int index) override;

    // The redirect for a location: "/login", "/" or nothing.
    static std::optional<QString> redirect(const QString& location, bool signedIn);
    // The branch of a path, or -1.
    static int branchOf(const QString& path);
    // "/users" location's "tab" as an integer: 0 when absent or not an integer.
    static int usersTab(const Location& location);

    // The shown parts, for tests and the shell.
    QWidget* loginScreen() const { return m_login; }
    AppShell* shell() const { return m_shell; }
    BranchStack* branches() const { return m_branches; }
    QWidget* errorPage() const { return m_error; }

private:
    void navigate(QString target);
    void show();
    void showLogin();
    void showBranch(int index, const Location& location);
    void showError(const QString& location);
    void dropShell();
    void dropLogin();
    void dropError();

    Routes m_routes;
    std::function<bool()> m_signedIn;
    Subscription m_refresh;
    QPointer<QStackedWidget> m_view;
    QString m_location;
    bool m_visiting = false; // inside go()
    int m_branch = -1;
    std::array<QString, kBranchCount> m_branchLocations;
    std::array<QString, kBranchCount> m_builtKeys;
    QPointer<QWidget> m_login;
    QPointer<AppShell> m_shell;
    QPointer<BranchStack> m_branches;
    QPointer<QWidget> m_error;
};

} // namespace orv
