#pragma once
// The white bar at the head of every signed-in screen: a search box that is only a picture,
// today's date, the bell with the unread count and the signed-in user with the menu for the
// profile, the settings and signing out (the one way to sign out).
#include "state/subscription.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QLabel;
class QMenu;

namespace orv {

class BellButton;
class UserMenuButton;

class AppTopBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 62; // the 1 px divider included

    explicit AppTopBar(const QString& title, QWidget* parent = nullptr);

    // The title of the screen it heads; not displayed.
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    // Today's date as the bar shows it: "Monday, 3 March 2025".
    static QString dateText(const QDate& date);
    QString shownDate() const;
    // The bell's badge: empty without unread messages, "99+" from 100.
    static QString badgeText(std::int64_t unread);
    QString shownBadge() const;
    QString shownName() const;
    QString shownEmail() const;
    QString shownInitials() const;

    QWidget* bell() const;
    QWidget* userButton() const;

    // The user menu as it opens (the caller owns it); its entries carry the values "profile",
    // "settings" and "logout" as data.
    QMenu* buildUserMenu(QWidget* parent);
    // What choosing an entry does.
    void choose(const QString& value);

signals:
    // The sign-out sequence ran to its end (or stopped at a failure).
    void logoutFinished(bool succeeded);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void refresh();
    void openMenu();
    static QCoro::Task<void> logout(QPointer<AppTopBar> self);

    QString m_title;
    QLabel* m_date;
    BellButton* m_bell;
    UserMenuButton* m_user;
    Subscription m_auth;
    Subscription m_unread;
};

} // namespace orv
