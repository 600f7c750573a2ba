#pragma once
// The sales tabs against the loopback server: a signed-in root, a shown window to put a tab in,
// sales records to serve, an opener that records the links it is given, and a delete answered yes.
#include "platform/file_opener.h"
#include "platform/platform_registry.h"
#include "support/ui_fixture.h"
#include "widgets/confirm_delete_dialog.h"

#include <QTimer>
#include <QWidget>

#include <memory>

namespace orv::test {

class RecordingOpener final : public FileOpener {
public:
    QCoro::Task<void> openFile(QString path) override
    {
        files << path;
        co_return;
    }
    QCoro::Task<void> openUrl(QUrl url) override
    {
        links << url.toString();
        co_return;
    }
    QStringList files;
    QStringList links;
};

inline Json saleJson(int number, const char* status, Json extra = Json::object())
{
    Json s{{"id", "sal_" + std::to_string(number)},
           {"sale_number", number},
           {"subtotal", 100.0 + number},
           {"tax", 0.0},
           {"discount", 0.0},
           {"total", 100.0 + number},
           {"status", status},
           {"created_at", "2026-03-03T09:05:00Z"},
           {"items", Json::array()}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        s[it.key()] = it.value();
    return s;
}

inline Json salesPage(Json sales, std::int64_t total, std::int64_t pageSize = 20)
{
    return Json{{"sales", std::move(sales)}, {"total", total}, {"page", 1}, {"page_size", pageSize}};
}

inline std::string queryValue(const RecordedRequest& r, const std::string& key)
{
    for (const auto& [k, v] : r.queryItems)
        if (k == key)
            return v;
    return {};
}

class SalesTabTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        startSignedIn();
        platform().setFileOpener(opener);
        window.resize(1100, 700);
        window.show();
    }
    void TearDown() override
    {
        for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            delete child;
        server.stop();
        platform().setFileOpener(nullptr);
        UiTest::TearDown();
    }

    // The GETs of the list so far.
    std::vector<RecordedRequest> listRequests() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == "GET" && r.path == "/sales")
                out.push_back(r);
        return out;
    }

    // True once listPath was fetched after the last DELETE of path: the delete's reply was handled
    // (the list is invalidated only then).
    bool listedAfterDelete(const std::string& path, const std::string& listPath) const
    {
        bool deleted = false;
        bool listed = false;
        for (const auto& r : server.requests()) {
            if (r.method == "DELETE" && r.path == path) {
                deleted = true;
                listed = false;
            } else if (deleted && r.method == "GET" && r.path == listPath)
                listed = true;
        }
        return listed;
    }
    // Deletes doc through the tab's confirmation, answering yes, and waits until
    // the list was fetched again.
    template <class Tab, class Doc>
    void deleteThrough(Tab* tab, Doc doc, const std::string& prefix, const std::string& listPath)
    {
        const std::string path = prefix + doc.id.toStdString();
        const int before = server.requestCount("DELETE", path);
        QTimer::singleShot(50, [this] {
            if (auto* d = window.findChild<ConfirmDeleteDialog*>())
                d->accept();
        });
        tab->confirmDelete(std::move(doc));
        ASSERT_TRUE(spinUntil([&] {
            return server.requestCount("DELETE", path) > before && listedAfterDelete(path, listPath);
        }));
    }

    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    QWidget window;
};

} // namespace orv::test
