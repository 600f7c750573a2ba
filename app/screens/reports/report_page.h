#pragma once
// What every report stands on: its band (period menu and Refresh, or Refresh alone), a 1 px
// divider, and its query's state below: the spinner on the first load and after a change of
// period, the cloud-off failure with "Retry", or the report in a scrolling page with 28 px
// margins. Refresh and Retry fetch again while the report (or failure) shown stays until the
// reply replaces it.
#include "state/async_value.h"
#include "state/query.h"
#include "state/subscription.h"

#include <QWidget>

#include <functional>
#include <utility>

class QScrollArea;
class QVBoxLayout;

namespace orv {

class ListStateView;

namespace reports {

class PeriodBar;

class ReportPage : public QWidget {
    Q_OBJECT
public:
    ReportPage(bool withPeriod, QWidget* parent = nullptr);

    // The report shown (null before the first reply).
    QWidget* report() const { return m_report; }

    // Fetches the report again, keeping what is shown until the reply.
    void refresh();

protected:
    // Watches query from now on, showing its data through build.
    template <class T>
    void watch(Query<T> query, std::function<QWidget*(const T&)> build)
    {
        m_invalidate = [query] { query.invalidate(); };
        m_update = [this, query, build = std::move(build)] {
            const AsyncValue<T>& v = query.get();
            if (v.isLoading())
                showLoading();
            else if (v.hasError())
                showError(v.errorMessage());
            else
                showReport(build(v.value()));
        };
        m_subscribe = [this, query] { m_watch = query.subscribe([this] { m_update(); }); };
        m_subscribe();
        m_update();
    }

    // Out of sight the report and its query go (a report may hold thousands of lines); back in
    // sight it is fetched anew.
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void showLoading();
    void showError(const QString& text);
    void showReport(QWidget* report);

    PeriodBar* m_band;
    ListStateView* m_body;
    QScrollArea* m_scroll;
    QVBoxLayout* m_column;
    QWidget* m_report = nullptr;
    std::function<void()> m_invalidate;
    std::function<void()> m_update;
    std::function<void()> m_subscribe;
    bool m_released = false;
    bool m_refreshing = false;
    Subscription m_watch;
    Subscription m_period;
};

// A column of report sections, 28 px apart, each a title over its content.
class ReportColumn {
public:
    ReportColumn();
    QWidget* widget() const { return m_widget; }
    // The title and its cards, the title 12 px above them.
    void addSection(const QString& title, QWidget* content);
    // More content under the last section, spacing px below it.
    void add(QWidget* content, int spacing);

private:
    QWidget* m_widget;
    QVBoxLayout* m_column;
};

} // namespace reports
} // namespace orv
