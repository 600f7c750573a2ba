#pragma once
// Widget tests of the frame: a fresh application root against the loopback server (see
// ProviderTest), a recording window controller in the platform registry, and a navigation that
// records where the widgets send the user.
#include "platform/platform_registry.h"
#include "providers/provider_fixture.h"
#include "shell/navigation.h"
#include "support/recording_window_controller.h"
#include "widgets/widget_test_util.h"

#include <QApplication>
#include <QLabel>
#include <QUrl>

#include <memory>

namespace orv::test {

class RecordingNavigation final : public Navigation {
public:
    explicit RecordingNavigation(QString location = QStringLiteral("/")) : m_location(std::move(location))
    {
        setCurrent(this);
    }

    QString location() const override { return m_location; }
    QString path() const override
    {
        const QString p = QUrl(m_location).path();
        return p.isEmpty() ? QStringLiteral("/") : p;
    }
    int currentBranch() const override { return int(kBranchPaths.indexOf(path())); }
    void go(const QString& location) override
    {
        gone << location;
        setLocation(location);
    }
    void goBranch(int index) override
    {
        branches << index;
        setLocation(kBranchPaths.value(index));
    }
    // Moves without recording, as another part of the application would.
    void setLocation(const QString& location)
    {
        m_location = location;
        emit locationChanged();
    }

    QStringList gone;
    QList<int> branches;

private:
    QString m_location;
};

// Whether a word-wrapped label shows every line of its text: it is as tall as its text needs at
// its width, and each widget around it, up to top, holds all of it.
inline bool showsWholeText(const QLabel* label, const QWidget* top)
{
    if (!label || !label->isVisible() || label->height() < label->heightForWidth(label->width()))
        return false;
    QRect r = label->rect();
    const QWidget* w = label;
    while (w != top && w->parentWidget()) {
        r.translate(w->pos());
        w = w->parentWidget();
        if (!w->rect().contains(r))
            return false;
    }
    return w == top;
}

class UiTest : public ProviderTest {
protected:
    void SetUp() override
    {
        ProviderTest::SetUp();
        applyTheme();
        window = std::make_shared<RecordingWindowController>();
        platform().setWindowController(window);
    }

    void TearDown() override
    {
        platform().setWindowController(nullptr);
        ProviderTest::TearDown();
    }

    // Scripts the two dashboard queries with figures and an empty activity list.
    void serveDashboard(const Json& figures, const Json& activities = Json::array())
    {
        server.on("GET", "/dashboard-analytics", Reply::json(figures));
        server.on("GET", "/activities", Reply::json(Json{{"activities", activities}}));
    }

    static Json figures(std::int64_t unread = 0)
    {
        return Json{{"sales_today", {{"count", 3}, {"total", 1250.5}}},
                    {"sales_this_month", {{"count", 41}, {"total", 98765.25}}},
                    {"total_products", 12500},
                    {"total_categories", 14},
                    {"total_unread_messages", unread}};
    }

    std::shared_ptr<RecordingWindowController> window;
};

} // namespace orv::test
