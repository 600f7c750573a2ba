/*
 * Checks that the hardware panel only presents hardware and never operates it: the statuses are
 * fixed, the buttons answer with a message, and the paper width cannot be changed. Each test gets
 * a fresh panel inside a shown window, finds its widgets by object name and drives them with
 * simulated clicks and keys. The outcome is read from the message bar of that window, from the
 * panel's getters, or from a local server that counts connections. Renaming a widget in the panel
 * therefore breaks these tests even when nothing visible changes.
 */
#include "screens/settings/hardware_panel.h"

#include "theme/app_theme.h"
#include "widgets/badge_chip.h"
#include "widgets/message_bar.h"
#include "widgets/widget_test_util.h"
#include "widgets/secondary_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHostAddress>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTest>

#include <ostream>

// Stays in the global namespace, where GoogleTest looks for it because QString is declared there.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace orv;

namespace {

// The window is the parent of the panel and deletes it, so the raw pointer needs no cleanup. A
// test that deletes the panel itself must set the pointer again before using it.
class HardwarePanelTest : public testing::Test {
protected:
    // The theme applies to the whole application, so setting it once for the suite is enough.
    static void SetUpTestSuite() { AppTheme::light(*qApp); }

    void SetUp() override
    {
        window.resize(1100, 900);
        panel = new settings::HardwarePanel(&window);
        // The window has no layout, so the panel must be given its size by hand. Showing the
        // window and handling the pending events then gives the widgets the real sizes that the
        // clicks and the width comparison rely on.
        panel->setGeometry(window.rect());
        window.show();
        QCoreApplication::processEvents();
    }

    QStringList labelTexts() const
    {
        QStringList texts;
        // Asks for visibility relative to the window, so labels hidden inside the panel are left
        // out of the texts.
        for (QLabel* l : panel->findChildren<QLabel*>())
            if (l->isVisibleTo(&window))
                texts << l->text();
        return texts;
    }
    // Gives null when the name or the widget type does not match.
    SecondaryButton* button(const char* name) const { return panel->findChild<SecondaryButton*>(QLatin1String(name)); }
    QLineEdit* edit(const char* name) const { return panel->findChild<QLineEdit*>(QLatin1String(name)); }

    QWidget window;
    settings::HardwarePanel* panel = nullptr;
};

} // namespace

TEST_F(HardwarePanelTest, ShowsItsSectionsAndTexts)
{
    orv::test::saveShot(window.grab().toImage(), QStringLiteral("hardware_panel"));
    const QStringList texts = labelTexts();
    for (const char* expected :
         {"Hardware Configuration", "Configure printers, scanners, and cash drawers connected to this workstation.",
          "Receipt Printer", "EPSON TM-T20III", "Printer IP Address", "Port", "Barcode Scanner", "USB HID Scanner",
          "USB HID barcode scanners are plug-and-play. Enable Barcode Mode in the POS screen (F3) to activate scanning.",
          "Receipt Paper", "Paper Width", "58mm", "80mm"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;

    // The sections come in this order, each a card with an icon tile.
    QStringList sections;
    // The children are visited in the order they were added, so this list shows the order in which
    // the sections were built.
    for (QWidget* s : panel->findChildren<QWidget*>(QStringLiteral("hardwareSection")))
        sections << s->property("title").toString();
    EXPECT_EQ(sections, (QStringList{QStringLiteral("Receipt Printer"), QStringLiteral("Barcode Scanner"),
                                     QStringLiteral("Receipt Paper")}));

    EXPECT_EQ(panel->findChild<BadgeChip*>(QStringLiteral("printerStatus"))->label(), QStringLiteral("Connected"));
    EXPECT_EQ(panel->findChild<BadgeChip*>(QStringLiteral("scannerStatus"))->label(), QStringLiteral("Ready"));
    for (const char* name : {"testPrintButton", "cashDrawerButton", "reconnectButton", "testScannerButton"})
        EXPECT_NE(button(name), nullptr) << name;
    EXPECT_EQ(button("testPrintButton")->label(), QStringLiteral("Test Print"));
    EXPECT_EQ(button("cashDrawerButton")->label(), QStringLiteral("Open Cash Drawer"));
    EXPECT_EQ(button("reconnectButton")->label(), QStringLiteral("Reconnect"));
    EXPECT_EQ(button("testScannerButton")->label(), QStringLiteral("Test Scanner"));

    // An example address of a private network, and the raw printing port.
    const QHostAddress address(edit("printerAddress")->text());
    EXPECT_FALSE(address.isNull());
    // These are the three IPv4 ranges reserved for private networks. An example from one of them
    // cannot point at a host on the public internet.
    const bool privateNetwork = address.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("10.0.0.0/8"))) ||
                                address.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("172.16.0.0/12"))) ||
                                address.isInSubnet(QHostAddress::parseSubnet(QStringLiteral("192.168.0.0/16")));
    EXPECT_TRUE(privateNetwork);
    EXPECT_EQ(edit("printerPort")->text(), QStringLiteral("9100"));
    EXPECT_LT(edit("printerPort")->width(), edit("printerAddress")->width());
}

TEST_F(HardwarePanelTest, ButtonsOnlyTellWhereTheRealWorkIsDone)
{
    struct Case {
        const char* button;
        QString message;
    };
    const Case cases[] = {
        {"testPrintButton", settings::HardwarePanel::kTestPrintMessage},
        {"cashDrawerButton", settings::HardwarePanel::kCashDrawerMessage},
        {"reconnectButton", settings::HardwarePanel::kReconnectMessage},
        {"testScannerButton", settings::HardwarePanel::kTestScannerMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (int press = 0; press < 2; ++press) { // the same message each time
            QTest::mouseClick(button(c.button), Qt::LeftButton);
            // The bar is fetched again after each press, since a press may replace it.
            MessageBar* bar = MessageBar::current(&window);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->text(), c.message);
            // Never dressed as a confirmation: nothing happened.
            EXPECT_NE(bar->kind(), MessageKind::Confirm);
        }
        // Holds after "Reconnect" as well: the status is a fixed text that no button changes.
        EXPECT_EQ(panel->printerStatus(), QStringLiteral("Connected"));
    }
    // No message claims a print, a drawer signal or a connection.
    for (const Case& c : cases) {
        // The search is case-sensitive and finds parts of words, so "sent" would also reject a
        // message containing "present". Keep that in mind when rewording the messages.
        for (const char* claim : {"sent", "Connected", "connected to the printer"})
            EXPECT_FALSE(c.message.contains(QLatin1String(claim))) << c.button << ": " << claim;
    }
    EXPECT_TRUE(settings::HardwarePanel::kTestPrintMessage.contains(QLatin1String("Printers")));
    EXPECT_TRUE(settings::HardwarePanel::kTestScannerMessage.contains(QLatin1String("F3")));
    orv::test::saveShot(window.grab().toImage(), QStringLiteral("hardware_panel_message"));
}

TEST_F(HardwarePanelTest, NoButtonConnectsToThePrinterAddress)
{
    QTcpServer printer;
    // No port is given, so the system picks a free one. The test enters it in the port field
    // below.
    ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&printer, &QTcpServer::newConnection, [&] { ++connections; });

    edit("printerAddress")->setText(QStringLiteral("127.0.0.1"));
    edit("printerPort")->setText(QString::number(printer.serverPort()));
    for (const char* name : {"testPrintButton", "cashDrawerButton", "reconnectButton", "testScannerButton"})
        QTest::mouseClick(button(name), Qt::LeftButton);
    // Connections are reported through the event loop, so it has to run for a while before a count
    // of zero proves anything.
    QTest::qWait(200);
    EXPECT_EQ(connections, 0);
}

TEST_F(HardwarePanelTest, EditsAreAcceptedAsTypedAndForgottenWithThePanel)
{
    edit("printerPort")->clear();
    // Typed key by key because setText would bypass a validator or an input mask's checks on
    // typing. That "abc" arrives whole shows that the port field does not restrict input to
    // digits.
    QTest::keyClicks(edit("printerPort"), QStringLiteral("abc"));
    edit("printerAddress")->setText(QStringLiteral("10.0.0.7"));
    EXPECT_EQ(panel->printerPort(), QStringLiteral("abc"));
    EXPECT_EQ(panel->printerAddress(), QStringLiteral("10.0.0.7"));
    EXPECT_EQ(MessageBar::current(&window), nullptr);

    // Deleting a child removes it from its parent, so the window will not delete it again. The new
    // panel is neither sized nor shown, which is enough for reading its texts.
    delete panel;
    panel = new settings::HardwarePanel(&window);
    EXPECT_EQ(panel->printerPort(), QStringLiteral("9100"));
    EXPECT_EQ(panel->printerAddress(), settings::HardwarePanel::kExampleAddress);
    EXPECT_EQ(edit("printerPort")->text(), QStringLiteral("9100"));
}

TEST_F(HardwarePanelTest, PaperWidthStaysAtEightyMillimetres)
{
    // Reads the chips anew at each call, so the same check serves before and after the clicks.
    auto chosen = [&] {
        QStringList on;
        for (QLabel* chip : panel->findChildren<QLabel*>(QStringLiteral("paperChip")))
            if (chip->property("chosen").toBool())
                on << chip->text();
        return on;
    };
    EXPECT_EQ(chosen(), QStringList{QStringLiteral("80mm")});
    // The click on "58mm" is the one that could move the choice. The chips are plain labels, and
    // pressing them must neither change it nor bring up a message.
    for (QLabel* chip : panel->findChildren<QLabel*>(QStringLiteral("paperChip")))
        QTest::mouseClick(chip, Qt::LeftButton);
    EXPECT_EQ(chosen(), QStringList{QStringLiteral("80mm")});
    EXPECT_EQ(MessageBar::current(&window), nullptr);
}
