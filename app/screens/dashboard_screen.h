#pragma once
// The dashboard, the first screen after signing in: today's and this month's sales, the
// catalogue's totals, shortcuts into the point of sale and inventory, and recent activity. The
// figures and the activity load and fail independently of each other.
#include "state/subscription.h"

#include <QColor>
#include <QWidget>

class QLayout;

namespace orv {

class AppTopBar;
class StatCard;

class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(QWidget* parent = nullptr);

    static inline const QString kTitle = QStringLiteral("Dashboard");
    QString title() const { return kTitle; }

    enum class Look { Loading, Failed, Value, Empty };
    // What the figures row and the activity card show now.
    Look figuresLook() const { return m_figuresLook; }
    Look activityLook() const { return m_activityLook; }
    // The figures' failure banner text, the stat cards, and the activity rows' texts.
    QString figuresError() const;
    QList<StatCard*> statCards() const;
    QString activityMessage() const;
    struct ActivityRowView {
        QString description;
        QString timeAgo;
        QColor dot;
    };
    QList<ActivityRowView> activityRows() const;
    // The quick-action tiles, by title.
    QWidget* quickAction(const QString& title) const;

    // The dot of an activity type; grey for any type it does not know.
    static QColor activityColor(const QString& activityType);

private:
    void showFigures();
    void showActivity();
    void clearLayout(QLayout* layout);

    AppTopBar* m_topBar;
    QWidget* m_figures;
    QWidget* m_activity;
    QList<QWidget*> m_tiles;
    Look m_figuresLook = Look::Loading;
    Look m_activityLook = Look::Loading;
    Subscription m_dashboard;
    Subscription m_activities;
};

} // namespace orv
