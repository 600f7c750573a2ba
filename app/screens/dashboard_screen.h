#pragma once
// The dashboard: the business's figures and recent activity.
#include <QWidget>

namespace orv {

class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(QWidget* parent = nullptr);

    static inline const QString kTitle = QStringLiteral("Dashboard");
    QString title() const { return kTitle; }
};

} // namespace orv
