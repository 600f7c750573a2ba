/*
 * Drives the printer settings panel against a fake printing system, a fake file opener and a real
 * database in a temporary folder. A test prepares the fakes and the stored printer name first,
 * then creates the panel, because the panel reads both when it loads. It then acts through clicks
 * or direct calls and compares what the panel shows with what reached the database, the print
 * jobs, the opener and the window's message bar. Hold flags on the fake keep a listing or a print
 * job pending, which makes the states in between observable and lets a panel be deleted in the
 * middle of one.
 */
#include "screens/settings/printers_panel.h"

#include "platform/platform_registry.h"
#include "screens/settings/icon_text_button.h"
#include "services/db_service.h"
#include "services/receipt_service.h"
#include "settings_panel_fakes.h"
#include "support/async.h"
#include "support/await_failure.h"
#include "theme/app_theme.h"
#include "widgets/message_bar.h"
#include "widgets/widget_test_util.h"
#include "widgets/spinner.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <ostream>

// Lets GoogleTest print a QString as quoted text in failure messages instead of as a sequence of
// characters. It stands in the global namespace because QString does, which is how
// argument-dependent lookup finds it.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace orv;

namespace {

// Tests talk to the panel through object names and dynamic properties such as "printerRow" and
// "printerName", so renaming one in the panel breaks the lookups here.
class PrintersPanelTest : public testing::Test {
protected:
    static void SetUpTestSuite() { AppTheme::light(*qApp); }

    void SetUp() override
    {
        // A fatal failure in SetUp() makes GoogleTest skip the test body, so no test runs without
        // its temporary folder.
        ASSERT_TRUE(dbRoot.isValid());
        // Must come before init(), which would otherwise open the database under another root.
        DbService::setDocumentsRootForTesting(dbRoot.path()); // a fresh database for every test
        test::await(DbService::init());
        platform().setPrinting(printing);
        platform().setFileOpener(opener);
        // The receipts folder can hold files from an earlier test. Emptying it ensures that a
        // receipt-0.pdf found later was written by the current one.
        QDir(receiptsFolder()).removeRecursively();
        window.resize(1100, 760);
    }

    void TearDown() override
    {
        // The platform registry outlives the fixture, so the fakes are taken out again and cannot
        // leak into a later test.
        platform().setPrinting(nullptr);
        platform().setFileOpener(nullptr);
    }

    static QString receiptsFolder() { return ReceiptService().receiptsDirectory(); }

    // Writes to the database directly, behind the panel's back. Call it before creating the panel,
    // which picks the name up while loading.
    void store(const QString& name) { test::await(DbService::setSetting(settings::PrintersPanel::kSettingKey, name)); }
    // Reads the database itself, which shows that a choice was really saved and not just kept in
    // the panel's storedPrinter().
    std::optional<QString> stored() { return test::await(DbService::getSetting(settings::PrintersPanel::kSettingKey)); }

    // A panel shown in the window, after its first load.
    settings::PrintersPanel* shownPanel()
    {
        // The window owns the panel. A test that needs a second one deletes the first, so that
        // lookups and screenshots meet a single panel.
        auto* panel = new settings::PrintersPanel(&window);
        panel->setGeometry(window.rect());
        panel->show();
        window.show();
        // Covers failed loads as well, since isLoading() also ends with an error. EXPECT is used
        // because a function returning a pointer cannot use the fatal macros.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel->isLoading(); }, 3000));
        QCoreApplication::processEvents(); // widgets added to a shown layout appear on the next turn
        return panel;
    }

    static std::vector<QWidget*> rows(settings::PrintersPanel* panel)
    {
        std::vector<QWidget*> live;
        for (QWidget* w : panel->findChildren<QWidget*>(QStringLiteral("printerRow")))
            live.push_back(w);
        return live;
    }
    // Finds a row by its exact name, or gives null. Tests look a row up again after a selection or
    // reload instead of keeping the pointer, as the rows may have been rebuilt by then.
    static QWidget* row(settings::PrintersPanel* panel, const QString& name)
    {
        for (QWidget* w : rows(panel))
            if (w->property("printerName").toString() == name)
                return w;
        return nullptr;
    }
    static QStringList rowNames(settings::PrintersPanel* panel)
    {
        QStringList names;
        for (QWidget* w : rows(panel))
            names << w->property("printerName").toString();
        return names;
    }
    static QString labelText(QWidget* parent, const QString& name)
    {
        auto* label = parent->findChild<QLabel*>(name);
        // An absent label and a hidden one both give an empty string. isVisibleTo() takes hidden
        // parents below the window into account, but does not require the window itself to be on
        // screen.
        return label && label->isVisibleTo(parent->window()) ? label->text() : QString();
    }
    static settings::IconTextButton* button(settings::PrintersPanel* panel, const QString& name)
    {
        return panel->findChild<settings::IconTextButton*>(name);
    }
    static bool selectedBoxShown(settings::PrintersPanel* panel)
    {
        auto* box = panel->findChild<QWidget*>(QStringLiteral("selectedPrinterBox"));
        return box && box->isVisible();
    }

    // Saves a picture of the window for people to look at; it checks nothing. Pending events run
    // first so that the latest layout is in the picture.
    void shot(const QString& name)
    {
        QCoreApplication::processEvents();
        orv::test::saveShot(window.grab().toImage(), QStringLiteral("printers_panel_%1").arg(name));
    }

    // Members are destroyed in reverse order, so the window goes first and takes its panels with
    // it while the fakes and the database folder still exist.
    QTemporaryDir dbRoot;
    std::shared_ptr<test::FakePrinting> printing = std::make_shared<test::FakePrinting>();
    std::shared_ptr<test::FakeOpener> opener = std::make_shared<test::FakeOpener>();
    QWidget window;
};

// The flag marks the system's default printer. Tests mostly store "Receipt-80", which is not that
// one, so the stored choice and the system default can be told apart. The third name contains
// markup to show that names are not rendered as rich text.
std::vector<PrinterInfo> threePrinters()
{
    return {{QStringLiteral("Office Laser"), true}, {QStringLiteral("Receipt-80"), false},
            {QStringLiteral("Kitchen <b>Printer</b>"), false}};
}

} // namespace

TEST_F(PrintersPanelTest, ShowsSpinnerWithRefreshDisabledWhileLoading)
{
    // The listing stays pending until the flag is cleared. The panel is built by hand here because
    // shownPanel() would wait for a load that cannot end yet.
    printing->holdList = true;
    auto* panel = new settings::PrintersPanel(&window);
    panel->setGeometry(window.rect());
    window.show();
    QTest::qWait(30);

    EXPECT_TRUE(panel->isLoading());
    auto* spinner = panel->findChild<Spinner*>(QStringLiteral("printersSpinner"));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isVisible());
    EXPECT_FALSE(button(panel, QStringLiteral("refreshButton"))->isEnabled());
    EXPECT_FALSE(selectedBoxShown(panel));
    shot(QStringLiteral("loading"));

    // The printers are filled in before the hold is released, so the pending listing returns these
    // three.
    printing->printers = threePrinters();
    printing->holdList = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isLoading(); }, 3000));
    EXPECT_TRUE(button(panel, QStringLiteral("refreshButton"))->isEnabled());
    EXPECT_EQ(rows(panel).size(), 3u);
}

TEST_F(PrintersPanelTest, EmptyListShowsHintAndStoredPrinterBox)
{
    settings::PrintersPanel* panel = shownPanel();
    QWidget* empty = panel->findChild<QWidget*>(QStringLiteral("printersEmpty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(labelText(empty, QStringLiteral("cardMessage")), QStringLiteral("No printers found."));
    EXPECT_EQ(labelText(empty, QStringLiteral("cardHint")),
              QStringLiteral("Install a printer in Windows Settings and press Refresh."));
    EXPECT_FALSE(selectedBoxShown(panel));
    shot(QStringLiteral("empty"));
    // The stored name is read during loading, so a new panel is needed to see the one stored
    // below.
    delete panel;

    // A stored name still shows its box and Test Print with nothing installed.
    store(QStringLiteral("Receipt-80"));
    panel = shownPanel();
    EXPECT_TRUE(selectedBoxShown(panel));
    EXPECT_EQ(labelText(panel, QStringLiteral("selectedPrinterText")), QStringLiteral("Default printer: Receipt-80"));
    EXPECT_TRUE(button(panel, QStringLiteral("testPrintButton"))->isVisible());
    EXPECT_NE(panel->findChild<QWidget*>(QStringLiteral("printersEmpty")), nullptr);
}

TEST_F(PrintersPanelTest, ListsPrintersInOrderWithTheStoredOneHighlighted)
{
    printing->printers = threePrinters();
    store(QStringLiteral("Receipt-80"));
    settings::PrintersPanel* panel = shownPanel();
    shot(QStringLiteral("list"));

    EXPECT_EQ(rowNames(panel), (QStringList{QStringLiteral("Office Laser"), QStringLiteral("Receipt-80"),
                                            QStringLiteral("Kitchen <b>Printer</b>")}));
    EXPECT_EQ(labelText(panel, QStringLiteral("selectedPrinterText")), QStringLiteral("Default printer: Receipt-80"));

    for (QWidget* r : rows(panel)) {
        const QString name = r->property("printerName").toString();
        const bool selected = name == QStringLiteral("Receipt-80");
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(r->property("highlighted").toBool(), selected);
        // A row carries either the check mark or a radio button: the stored printer has the first,
        // the others the second. The system default label is independent of both, and here it sits
        // on a row that is not selected.
        EXPECT_EQ(r->findChild<QWidget*>(QStringLiteral("selectedCheck")) != nullptr, selected);
        EXPECT_EQ(r->findChild<QRadioButton*>() != nullptr, !selected);
        EXPECT_EQ(r->findChild<QLabel*>(QStringLiteral("systemDefault")) != nullptr, name == QStringLiteral("Office Laser"));
        auto* label = r->findChild<QLabel*>(QStringLiteral("printerName"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), name);
        EXPECT_EQ(label->textFormat(), Qt::PlainText); // a name with markup shows as typed
        EXPECT_EQ(label->font().bold(), selected);
    }
    // The highlighted row's background is the light green, the others show the card's white.
    const QImage page = window.grab().toImage();
    // Reads one pixel at half the row's width, three pixels below its top edge. A row 600 wide is
    // sampled at (300, 3), which mapTo() turns into a position in the picture of the window.
    auto fillOf = [&](const QString& name) {
        QWidget* r = row(panel, name);
        return page.pixelColor(r->mapTo(&window, QPoint(r->width() / 2, 3)));
    };
    EXPECT_EQ(fillOf(QStringLiteral("Receipt-80")), QColor(0xF0, 0xFD, 0xF4));
    EXPECT_EQ(fillOf(QStringLiteral("Office Laser")), QColor(Qt::white));
}

TEST_F(PrintersPanelTest, StoredPrinterThatIsGoneKeepsItsBoxAndHighlightsNothing)
{
    // Only a letter-case difference: still not the stored printer.
    printing->printers = {{QStringLiteral("receipt-80"), false}, {QStringLiteral("Office Laser"), true}};
    store(QStringLiteral("Receipt-80"));
    settings::PrintersPanel* panel = shownPanel();
    shot(QStringLiteral("gone"));

    EXPECT_TRUE(selectedBoxShown(panel));
    EXPECT_EQ(labelText(panel, QStringLiteral("selectedPrinterText")), QStringLiteral("Default printer: Receipt-80"));
    for (QWidget* r : rows(panel))
        EXPECT_FALSE(r->property("highlighted").toBool()) << r->property("printerName").toString().toStdString();
    // Both rows offer a radio button, which means that neither is shown as the selected one.
    EXPECT_EQ(panel->findChildren<QRadioButton*>().size(), 2);
}

// A click on the row and a click on its radio button must have the same effect. Choosing the
// printer that is already selected is allowed too, and confirms again.
TEST_F(PrintersPanelTest, SelectingStoresTheNameAndMovesTheHighlight)
{
    enum class How { Row, Radio };
    struct Case {
        const char* label;
        How how;
        QString target;
    };
    const Case cases[] = {
        {"click on the row", How::Row, QStringLiteral("Office Laser")},
        {"its radio button", How::Radio, QStringLiteral("Kitchen <b>Printer</b>")},
        {"the highlighted row again", How::Row, QStringLiteral("Receipt-80")},
    };
    printing->printers = threePrinters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Puts the same starting choice back, since the previous round has stored another name.
        store(QStringLiteral("Receipt-80"));
        settings::PrintersPanel* panel = shownPanel();
        QWidget* target = row(panel, c.target);
        ASSERT_NE(target, nullptr);
        if (c.how == How::Row)
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(target->width() / 3, target->height() / 2));
        else
            QTest::mouseClick(target->findChild<QRadioButton*>(), Qt::LeftButton);

        // The saving and the redraw finish after the click, so the stored name and the highlight
        // are awaited together. The row is looked up on each try and checked for null, because it
        // can be missing while the list is rebuilt.
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel->storedPrinter() == c.target && row(panel, c.target) &&
                                                 row(panel, c.target)->property("highlighted").toBool(); },
                                    3000));
        EXPECT_EQ(stored(), c.target);
        EXPECT_EQ(labelText(panel, QStringLiteral("selectedPrinterText")), QStringLiteral("Default printer: ") + c.target);
        int highlightedRows = 0;
        for (QWidget* r : rows(panel))
            highlightedRows += r->property("highlighted").toBool();
        // Exactly one highlighted row shows that the old highlight was removed and not just a new
        // one added.
        EXPECT_EQ(highlightedRows, 1);

        MessageBar* bar = MessageBar::current(&window);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->text(), QStringLiteral("\"") + c.target + QStringLiteral("\" set as default printer."));
        EXPECT_EQ(bar->kind(), MessageKind::Confirm);
        EXPECT_EQ(bar->durationMs(), 2000);
        if (c.how == How::Radio)
            shot(QStringLiteral("selected"));
        delete panel;
        // The bar belongs to the window and outlives the panel. If it stayed, the next round could
        // find this one and read its text.
        delete bar;
    }
}

TEST_F(PrintersPanelTest, ChoosingANameThatDiffersOnlyInCaseStoresItExactly)
{
    printing->printers = {{QStringLiteral("receipt-80"), false}};
    store(QStringLiteral("Receipt-80"));
    settings::PrintersPanel* panel = shownPanel();
    // Names are compared with their letter case, so "receipt-80" is a new choice and not the
    // stored "Receipt-80". The stored text must change to the exact spelling of the list.
    panel->selectPrinter(printing->printers[0]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->storedPrinter() == QStringLiteral("receipt-80"); }, 3000));
    EXPECT_EQ(stored(), QStringLiteral("receipt-80"));
    EXPECT_TRUE(row(panel, QStringLiteral("receipt-80"))->property("highlighted").toBool());
}

TEST_F(PrintersPanelTest, ListFailureShowsTheReasonWithRefreshEnabled)
{
    printing->listFailure = QStringLiteral("The printing system is not running");
    settings::PrintersPanel* panel = shownPanel();
    shot(QStringLiteral("failure"));

    EXPECT_FALSE(panel->isLoading());
    // A null result means that the spinner has been removed, not merely hidden.
    EXPECT_EQ(panel->findChild<Spinner*>(QStringLiteral("printersSpinner")), nullptr);
    QWidget* error = panel->findChild<QWidget*>(QStringLiteral("printersError"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(labelText(error, QStringLiteral("cardMessage")),
              QStringLiteral("Failed to load printers: The printing system is not running"));
    settings::IconTextButton* refresh = button(panel, QStringLiteral("refreshButton"));
    EXPECT_TRUE(refresh->isEnabled());

    // Refresh recovers once the printing system answers.
    printing->listFailure.reset();
    // The fake is repaired and filled before the click, so a single refresh is enough to recover.
    printing->printers = threePrinters();
    QTest::mouseClick(refresh, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows(panel).size() == 3; }, 3000));
    EXPECT_EQ(panel->loadError(), QString());
    EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("printersError")), nullptr);
    // One call from the first load and one from Refresh: the panel does not retry on its own.
    EXPECT_EQ(printing->listCalls, 2);
}

TEST_F(PrintersPanelTest, StoredPrinterShowsWhileThePrintingSystemIsDown)
{
    store(QStringLiteral("Receipt-80"));

    // Still waiting for the listing: the stored choice is already there.
    printing->holdList = true;
    // Built by hand because the load is held. The stored name must appear while isLoading() is
    // still true, so reading it cannot depend on the end of the listing.
    auto* waiting = new settings::PrintersPanel(&window);
    waiting->setGeometry(window.rect());
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedBoxShown(waiting); }, 3000));
    EXPECT_TRUE(waiting->isLoading());
    EXPECT_EQ(labelText(waiting, QStringLiteral("selectedPrinterText")), QStringLiteral("Default printer: Receipt-80"));
    // Deleted while its listing is still held, so the checks that follow see just the second
    // panel.
    delete waiting;
    printing->holdList = false;

    // The listing fails: the failure shows, and so does the stored printer with Test Print.
    printing->listFailure = QStringLiteral("The printing system is not running");
    settings::PrintersPanel* panel = shownPanel();
    EXPECT_EQ(panel->storedPrinter(), QStringLiteral("Receipt-80"));
    EXPECT_TRUE(selectedBoxShown(panel));
    EXPECT_EQ(labelText(panel, QStringLiteral("selectedPrinterText")), QStringLiteral("Default printer: Receipt-80"));
    EXPECT_TRUE(button(panel, QStringLiteral("testPrintButton"))->isVisible());
    QWidget* error = panel->findChild<QWidget*>(QStringLiteral("printersError"));
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(labelText(error, QStringLiteral("cardMessage")),
              QStringLiteral("Failed to load printers: The printing system is not running"));
}

TEST_F(PrintersPanelTest, UnusableDatabaseKeepsTheChoiceAndReportsOnRefresh)
{
    printing->printers = threePrinters();
    store(QStringLiteral("Receipt-80"));
    // The panel loads while the database still works, so it already has a stored name to keep when
    // the later steps fail.
    settings::PrintersPanel* panel = shownPanel();

    // A file where the database folder should be: the database cannot be opened again.
    QTemporaryDir broken;
    // databasePath() follows the root, so the folder computed next lies inside the new temporary
    // directory.
    DbService::setDocumentsRootForTesting(broken.path());
    const QString folder = QFileInfo(DbService::databasePath()).absolutePath();
    // Creates only the parents of the database folder. The blocker file then takes the folder's
    // own name, so the folder cannot be created.
    QDir().mkpath(QFileInfo(folder).absolutePath());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Confirms the precondition: if the database still opened, the failures expected below would
    // not occur.
    ASSERT_TRUE(test::awaitFailureText(DbService::init()).has_value());

    // Storing fails: the highlight and the stored name stay, and no message claims otherwise.
    QWidget* office = row(panel, QStringLiteral("Office Laser"));
    QTest::mouseClick(office, Qt::LeftButton, {}, QPoint(office->width() / 3, office->height() / 2));
    // Nothing is expected to change, so there is no condition to wait for. The pause gives a wrong
    // highlight or message time to appear.
    QTest::qWait(150);
    EXPECT_EQ(panel->storedPrinter(), QStringLiteral("Receipt-80"));
    EXPECT_TRUE(row(panel, QStringLiteral("Receipt-80"))->property("highlighted").toBool());
    EXPECT_EQ(MessageBar::current(&window), nullptr);

    // Reading the stored name fails like the list does, and Refresh stays usable.
    QTest::mouseClick(button(panel, QStringLiteral("refreshButton")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isLoading(); }, 3000));
    QCoreApplication::processEvents();
    QWidget* error = panel->findChild<QWidget*>(QStringLiteral("printersError"));
    ASSERT_NE(error, nullptr);
    // Only the beginning is compared, since the rest is the database's own error text.
    EXPECT_TRUE(labelText(error, QStringLiteral("cardMessage")).startsWith(QStringLiteral("Failed to load printers: ")));
    EXPECT_FALSE(panel->loadError().isEmpty());
    EXPECT_TRUE(button(panel, QStringLiteral("refreshButton"))->isEnabled());
}

TEST_F(PrintersPanelTest, TestPrintSendsTheSampleReceiptToTheStoredPrinter)
{
    printing->printers = threePrinters();
    store(QStringLiteral("Receipt-80"));
    settings::PrintersPanel* panel = shownPanel();
    settings::IconTextButton* testPrint = button(panel, QStringLiteral("testPrintButton"));

    // Set before the click so that the job stays pending and the busy button can be examined.
    printing->holdPrint = true;
    QTest::mouseClick(testPrint, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isTestPrinting(); }, 1000));
    EXPECT_TRUE(testPrint->isBusy());
    EXPECT_FALSE(testPrint->isEnabled());
    auto* busy = testPrint->findChild<Spinner*>();
    ASSERT_NE(busy, nullptr);
    EXPECT_TRUE(busy->isVisible());
    shot(QStringLiteral("test_printing"));
    panel->testPrint(); // ignored while one runs

    printing->holdPrint = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isTestPrinting(); }, 5000));
    EXPECT_TRUE(testPrint->isEnabled());
    // One job, although testPrint() was called again during the first, shows that the second call
    // was dropped.
    ASSERT_EQ(printing->jobs.size(), 1u);
    EXPECT_EQ(printing->jobs[0].printer, QStringLiteral("Receipt-80"));
    // The sample receipt has sale number 0, which gives both the job name "Receipt #0" and the
    // file name receipt-0.pdf.
    EXPECT_EQ(printing->jobs[0].name, QStringLiteral("Receipt #0"));
    EXPECT_TRUE(printing->jobs[0].pdf.startsWith("%PDF"));
    EXPECT_TRUE(opener->opened.isEmpty());

    QFile saved(QDir(receiptsFolder()).filePath(QStringLiteral("receipt-0.pdf")));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file and the bytes sent to the printer must be identical, so the copy on disk is
    // exactly what was printed.
    EXPECT_EQ(saved.readAll(), printing->jobs[0].pdf);
    EXPECT_EQ(MessageBar::current(&window), nullptr);
}

// When the stored printer is not in the list, the receipt is still written but its file is opened
// instead of printed. No other printer is used in its place, not even the system default offered
// here.
TEST_F(PrintersPanelTest, TestPrintOpensTheFileWhenTheStoredPrinterIsGone)
{
    printing->printers = {{QStringLiteral("Office Laser"), true}};
    store(QStringLiteral("Receipt-80"));
    settings::PrintersPanel* panel = shownPanel();
    panel->testPrint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->isTestPrinting(); }, 5000));
    EXPECT_TRUE(printing->jobs.empty());
    EXPECT_EQ(opener->opened, QStringList{QDir(receiptsFolder()).filePath(QStringLiteral("receipt-0.pdf"))});
    EXPECT_EQ(stored(), QStringLiteral("Receipt-80")); // the stored name stays
}

TEST_F(PrintersPanelTest, RefusedPrintJobShowsPrintError)
{
    printing->printers = threePrinters();
    printing->printFailure = QStringLiteral("Printer \"Receipt-80\" is stopped");
    store(QStringLiteral("Receipt-80"));
    settings::PrintersPanel* panel = shownPanel();
    QTest::mouseClick(button(panel, QStringLiteral("testPrintButton")), Qt::LeftButton);
    // The message bar is the sign that the refusal has been handled. By then the panel must also
    // have left its printing state, so the user can try again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return MessageBar::current(&window) != nullptr; }, 5000));
    shot(QStringLiteral("print_error"));

    MessageBar* bar = MessageBar::current(&window);
    EXPECT_EQ(bar->text(), QStringLiteral("Print error: Printer \"Receipt-80\" is stopped"));
    EXPECT_EQ(bar->kind(), MessageKind::Error);
    EXPECT_FALSE(panel->isTestPrinting());
    EXPECT_TRUE(button(panel, QStringLiteral("testPrintButton"))->isEnabled());
}

TEST_F(PrintersPanelTest, LateAnswersAfterThePanelIsGoneAreDropped)
{
    printing->printers = threePrinters();
    store(QStringLiteral("Receipt-80"));

    // A load still running when the panel closes.
    printing->holdList = true;
    QPointer<settings::PrintersPanel> loading = new settings::PrintersPanel(&window);
    // Lets the load get under way, so that the panel is deleted during it and not before it.
    QTest::qWait(20);
    delete loading;
    printing->holdList = false;
    // Gives the released listing time to deliver its answer to a panel that no longer exists.
    // Getting past this point without a crash is the check.
    QTest::qWait(50);

    // A test print still running when the panel closes: it finishes without touching the panel.
    settings::PrintersPanel* panel = shownPanel();
    printing->holdPrint = true;
    panel->testPrint();
    QTest::qWait(20);
    delete panel;
    printing->holdPrint = false;
    // The job must still reach the printer: closing the panel drops the reporting, not the
    // printing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return printing->jobs.size() == 1; }, 5000));
    EXPECT_EQ(MessageBar::current(&window), nullptr);
}

// Uses no fixture, because sampleReceipt() is static and needs neither a window nor a database.
// The amounts agree with each other: one item at 100 makes a total of 100, and 100 tendered leaves
// 0 change.
TEST(PrintersPanelSample, SampleReceiptContent)
{
    const ReceiptData data = settings::PrintersPanel::sampleReceipt();
    EXPECT_EQ(data.saleNumber, 0);
    EXPECT_EQ(data.customerName, QStringLiteral("Test Customer"));
    ASSERT_EQ(data.items.size(), 1u);
    EXPECT_EQ(data.items[0].name, QStringLiteral("Test Product"));
    EXPECT_FALSE(data.items[0].sku.has_value());
    EXPECT_EQ(data.items[0].quantity, 1);
    EXPECT_EQ(data.items[0].unitPrice, 100);
    EXPECT_EQ(data.items[0].total, 100);
    EXPECT_EQ(data.subtotal, 100);
    EXPECT_EQ(data.total, 100);
    EXPECT_EQ(data.amountTendered, 100);
    EXPECT_EQ(data.change, 0);
    EXPECT_EQ(data.paymentMethod, QStringLiteral("Cash"));
    // The dash is written as its three UTF-8 bytes and decoded with fromUtf8(), so the comparison
    // does not depend on the encoding of the source file.
    EXPECT_EQ(data.orgName, QString::fromUtf8("Orvanta ERP \xE2\x80\x94 Test Print"));
    EXPECT_EQ(data.orgAddress, QStringLiteral("Nairobi, Kenya"));
    // Walks over pointers to the optional fields, so nothing is copied. Each must be unset and not
    // just empty: an empty string would still have a value and fail here.
    for (const auto* none : {&data.cashierName, &data.customerAddress, &data.customerEmail, &data.customerPhone,
                             &data.customerPin, &data.orgEmail, &data.orgPhone, &data.orgPin, &data.etimsReceiptNumber,
                             &data.etimsMrcNumber, &data.etimsSdcId, &data.etimsReceiptSignature,
                             &data.etimsInternalData, &data.etimsVerificationUrl})
        EXPECT_FALSE(none->has_value());
}
