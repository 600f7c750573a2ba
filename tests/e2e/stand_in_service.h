#pragma once
// The stand-in service for end-to-end tests: its demo account, run on its own thread on a free
// loopback port, and screenshots of a whole window at the two sizes that matter.
#include "dev_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/login_screen.h"
#include "widgets/widget_test_util.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace orv::test {

inline const std::string kEmail = "demo@orvanta.test";
inline const std::string kPassword = "demo-till-2026";

class StandInService {
public:
    StandInService() : m_service(devserver::makeDevData(kEmail, kPassword, "e2e-token"))
    {
        m_service.registerRoutes(m_server);
        m_server.set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_alterMutex);
            if (m_alter)
                m_alter(req, res);
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        while (!m_server.is_running())
            std::this_thread::yield();
    }
    ~StandInService()
    {
        m_server.stop();
        m_thread.join();
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1/api/v1").arg(m_port); }
    const devserver::DevData& data() const { return m_service.data(); }
    void shapeData(const std::function<void(devserver::DevData&)>& shape) { m_service.shapeData(shape); }

    // Changes each reply after the service has made it, as a faulty server or wire would.
    using Alteration = std::function<void(const httplib::Request&, httplib::Response&)>;
    void alterReplies(Alteration alter)
    {
        std::lock_guard lock(m_alterMutex);
        m_alter = std::move(alter);
    }

private:
    devserver::DevService m_service;
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
    std::mutex m_alterMutex;
    Alteration m_alter;
};

// Screenshots at 1280x720 and 900x600, when ORVANTA_SHOTS_DIR asks for them.
inline void shoot(QWidget& root, const QString& name)
{
    for (const QSize size : {QSize(1280, 720), QSize(900, 600)}) {
        root.resize(size);
        // Layouts settle over a few turns (a dialog over the window follows the window's content).
        QTest::qWait(60);
        saveShot(root.grab().toImage(), QStringLiteral("%1_%2x%3").arg(name).arg(size.width()).arg(size.height()));
    }
}

// Shows root at 1280x720 and signs in with the demo account; false, with the failure reported,
// when the dashboard is not reached.
inline bool showAndSignIn(OrvantaErpApp& root)
{
    root.resize(1280, 720);
    root.show();
    QApplication::setActiveWindow(&root);
    if (!QTest::qWaitForWindowActive(&root)) {
        ADD_FAILURE() << "the window did not become active";
        return false;
    }
    Router& router = root.router();
    auto* login = qobject_cast<LoginScreen*>(router.loginScreen());
    if (!login) {
        ADD_FAILURE() << "no sign-in screen";
        return false;
    }
    login->emailField()->setText(QString::fromStdString(kEmail));
    login->passwordField()->setText(QString::fromStdString(kPassword));
    login->submit();
    QDeadlineTimer deadline(5000);
    while (router.location() != QStringLiteral("/")) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the sign-in did not reach the dashboard";
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

} // namespace orv::test
