#pragma once
// The band above a report: "Period:" with the period menu, which writes the app-wide report
// period, then the Refresh button at the far end. The inventory report's band holds Refresh only.
#include "state/subscription.h"

#include <QWidget>

#include <functional>

class QComboBox;

namespace orv {

class RowIconButton;

namespace reports {

class PeriodBar : public QWidget {
    Q_OBJECT
public:
    PeriodBar(bool withPeriod, std::function<void()> onRefresh, QWidget* parent = nullptr);

    static constexpr int kHeight = 56;

private:
    void showPeriod();

    QComboBox* m_menu = nullptr; // none on the inventory report's band
    RowIconButton* m_refresh = nullptr;
    Subscription m_watch;
};

} // namespace reports
} // namespace orv
