/*
 * Builds the frame shared by the report panels and switches its body between spinner, failure and
 * report. A panel calls watch(), which stores three closures: one invalidates the query, one
 * subscribes to it, and one reads its state and calls showLoading(), showError() or showReport().
 * m_refreshing tells a refresh, which keeps the old content in view, from a first load or a new
 * period, which shows the spinner. Hiding the page drops the subscription and the report; showing
 * it again runs the stored closures to rebuild both.
 */
#include "screens/reports/report_page.h"

#include "providers/app_state.h"
#include "screens/reports/period_bar.h"
#include "screens/reports/report_kit.h"
#include "theme/app_theme.h"
#include "widgets/list_state_view.h"

#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orv::reports {

ReportPage::ReportPage(bool withPeriod, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_band = new PeriodBar(withPeriod, [this] { refresh(); }, this);
    outer->addWidget(m_band);
    auto* divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("reportDivider"));
    divider->setFixedHeight(1);
    // A plain child widget does not paint its Window colour unless this is on, so the line would
    // not show.
    divider->setAutoFillBackground(true);
    QPalette line = divider->palette();
    line.setColor(QPalette::Window, theme::border);
    divider->setPalette(line);
    outer->addWidget(divider);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("reportScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("reportScrollPage"));
    m_column = new QVBoxLayout(page);
    m_column->setContentsMargins(28, 28, 28, 28);
    m_column->setSpacing(0);
    // The stretch stays last, since reports go in at index 0; it takes the spare height and holds
    // a short report at the top.
    m_column->addStretch(1);
    m_scroll->setWidget(page);

    m_body = new ListStateView(m_scroll, this);
    m_body->setObjectName(QStringLiteral("reportBody"));
    m_body->setFailureIcon(Icon::CloudOff, ListStateView::kStateIconPx);
    m_body->setFailureTone(theme::textMuted, theme::fontSizeBody);
    connect(m_body, &ListStateView::retryRequested, this, [this] { refresh(); });
    outer->addWidget(m_body, 1);

    // A new period is a new report: the spinner shows until it arrives, even after a refresh.
    m_period = appState().reportPeriodProvider.subscribe([this] { m_refreshing = false; });
}

void ReportPage::refresh()
{
    // Set before the invalidation, so a loading notice raised during that call already finds it.
    m_refreshing = true;
    if (m_invalidate)
        m_invalidate();
}

void ReportPage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised, and keeps
    // the report. Without m_subscribe there is no query to release yet.
    if (event->spontaneous() || !m_subscribe)
        return;
    m_released = true;
    m_watch = Subscription();
    m_refreshing = false;
    if (m_report) {
        m_column->removeWidget(m_report);
        delete m_report;
        m_report = nullptr;
    }
    m_body->showLoading();
}

void ReportPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The first show ends here, because watch() has already subscribed and drawn the state.
    if (!m_released)
        return;
    m_released = false;
    m_subscribe();
    m_update();
}

void ReportPage::showLoading()
{
    // A refresh leaves the report or failure up; a body already loading passes through.
    if (m_refreshing && m_body->state() != ListStateView::State::Loading)
        return;
    m_body->showLoading();
}

void ReportPage::showError(const QString& text)
{
    m_refreshing = false;
    m_body->showError(text);
}

void ReportPage::showReport(QWidget* report)
{
    m_refreshing = false;
    // A refreshed report keeps the place it was read at.
    const int at = m_scroll->verticalScrollBar()->value();
    if (m_report) {
        m_column->removeWidget(m_report);
        m_report->hide();
        // Hidden now and deleted from the event loop, so the old report is out of sight before the
        // new one is laid out.
        m_report->deleteLater();
    }
    m_report = report;
    m_column->insertWidget(0, report);
    m_body->showContent();
    // The page must take its new height first, as a scroll bar cuts any value down to its current
    // range.
    m_scroll->widget()->adjustSize();
    m_scroll->verticalScrollBar()->setValue(at);
}

// The widget is made without a parent and is not deleted here: whoever takes widget() must place
// it.
ReportColumn::ReportColumn() : m_widget(new QWidget), m_column(new QVBoxLayout(m_widget))
{
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
}

void ReportColumn::addSection(const QString& title, QWidget* content)
{
    // The gap goes above a section, so the first one starts flush with the top.
    if (m_column->count() > 0)
        m_column->addSpacing(28);
    QLabel* heading = sectionTitle(title);
    heading->setParent(m_widget);
    m_column->addWidget(heading);
    m_column->addSpacing(12);
    m_column->addWidget(content);
}

void ReportColumn::add(QWidget* content, int spacing)
{
    m_column->addSpacing(spacing);
    m_column->addWidget(content);
}

} // namespace orv::reports
