/*
 * Puts one settings screen per test inside a plain window that the fixture owns. SetUp installs
 * the fakes and the GET replies and only then signs in, so a test that wants other data scripts
 * the same path again before it calls shownScreen(). That call builds the screen, click() presses
 * its buttons and lets the event loop run, and the static lookups find buttons by their text and
 * read the panel's class. TearDown removes the screen while the server and the fakes are still in
 * place.
 */
#pragma once
// A signed-in settings screen against a scripted loopback service: the organisation, its tax
// categories and payment methods, and a fake printing system for the printers panel.
#include "platform/platform_registry.h"
#include "providers/provider_fixture.h"
#include "screens/settings/settings_panel_fakes.h"
#include "screens/settings/settings_screen.h"
#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <memory>
#include <ostream>

// Stands in the global namespace, where QString lives, because GoogleTest finds PrintTo by
// argument-dependent lookup; failed comparisons then print the text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace orv::test {

class SettingsTest : public ProviderTest {
protected:
    static void SetUpTestSuite() { AppTheme::light(*qApp); }

    void SetUp() override
    {
        ProviderTest::SetUp();
        platform().setPrinting(printing);
        platform().setFileOpener(opener);
        server.on("GET", "/organizations/me", Reply::json(organization()));
        server.on("GET", "/tax-categories", Reply::json(Json{{"tax_categories", taxCategories()}}));
        server.on("GET", "/payment-methods", Reply::json(Json{{"payment_methods", paymentMethods()}}));
        startSignedIn();
        window.resize(1280, 720);
    }

    void TearDown() override
    {
        // A test may have deleted the screen already; the QPointer is then null and this does
        // nothing. Otherwise the screen must go here, as its parent window lives on until the
        // fixture itself is destroyed.
        delete screen;
        settle();
        server.stop();
        platform().setPrinting(nullptr);
        platform().setFileOpener(nullptr);
        ProviderTest::TearDown();
    }

    static Json organization()
    {
        return Json{{"id", "org-1"},           {"name", "Duka Ltd"},          {"email", "info@duka.co.ke"},
                    {"phone", "+254 712 000 111"}, {"address", "Moi Avenue 12, Nairobi"}, {"contact_person", "Amina Otieno"},
                    {"pin", "P051234567X"},    {"etims_branch_id", "00"},      {"etims_device_serial_number", "KRACU0100001"}};
    }
    // One positive, one zero and one negative rate, so taxed and exempt chips both appear.
    static Json taxCategories()
    {
        return Json::array({Json{{"id", "tc-a"}, {"name", "Standard Rate"}, {"code", "A"}, {"percentage", 16}},
                            Json{{"id", "tc-b"}, {"name", "Zero Rated"}, {"code", "B"}, {"percentage", 0}},
                            Json{{"id", "tc-e"}, {"name", "Refund Adjustment"}, {"code", "E"}, {"percentage", -5}}});
    }
    // The voucher has no code, which gives the tests a method without a code line.
    static Json paymentMethods()
    {
        return Json::array({Json{{"id", "pm_cash"}, {"name", "Cash"}, {"code", "CASH"}},
                            Json{{"id", "pm_voucher"}, {"name", "Gift Voucher"}}});
    }

    // The screen, shown in the window.
    settings::SettingsScreen* shownScreen()
    {
        screen = new settings::SettingsScreen(&window);
        screen->setGeometry(window.rect());
        // A child added to a window already shown stays hidden until it is shown itself.
        screen->show();
        window.show();
        settle();
        return screen;
    }

    static QAbstractButton* tabButton(settings::SettingsScreen* s, const QString& label) { return named(s, "settingsTab", label); }
    static QAbstractButton* menuButton(settings::SettingsScreen* s, const QString& label)
    {
        return named(s, "settingsMenuEntry", label);
    }
    // The text must match exactly, and the first match wins. The result is null when there is
    // none, which click() reports.
    static QAbstractButton* named(settings::SettingsScreen* s, const char* objectName, const QString& label)
    {
        for (auto* b : s->findChildren<QAbstractButton*>(QLatin1String(objectName)))
            if (b->text() == label)
                return b;
        return nullptr;
    }
    // Clicks a tab or a side entry as the user would.
    void click(QAbstractButton* button)
    {
        // A failed assertion leaves only this function; the calling test goes on.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    static QString panelClass(settings::SettingsScreen* s)
    {
        return s->currentPanel() ? QString::fromLatin1(s->currentPanel()->metaObject()->className()) : QString();
    }

    // Shared with platform(), so a test can script the fake and read its counts while the panels
    // use it.
    std::shared_ptr<FakePrinting> printing = std::make_shared<FakePrinting>();
    std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
    QWidget window;
    QPointer<settings::SettingsScreen> screen;
};

} // namespace orv::test
