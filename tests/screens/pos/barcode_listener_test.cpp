/*
 * Checks when a run of key presses counts as a scanned barcode, first on the bare buffer and then
 * on the listener that receives real Qt key events. The buffer tables describe keys as timed
 * steps, which run() replays into a new buffer while it plays the part of the idle timer. The
 * listener tests need an active window and set the clock by hand, so the gaps between keys do not
 * depend on the speed of the machine. The idle timer does not follow that clock, which is why one
 * test waits in real time.
 */
#include "screens/pos/barcode_listener.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using orv::pos::BarcodeBuffer;
using Kind = BarcodeBuffer::KeyKind;

namespace {

// One key event. The time is absolute, not a gap from the step before, and mainEnter stays false
// for everything but the Enter that can end a code.
struct Step {
    std::int64_t atMs;
    Kind kind;
    QString text;
    bool mainEnter = false;
};

// Feeds the steps; the idle timer is simulated from the times, as the real one would run out.
QStringList run(const std::vector<Step>& steps, bool enabled = true, bool scannerPace = false)
{
    BarcodeBuffer b;
    b.setEnabled(enabled);
    QStringList delivered;
    // Empty while no timer is running, as before the first key and after a delivery.
    std::optional<std::int64_t> idleDeadline;
    for (const auto& s : steps) {
        // A key that falls exactly on the deadline is too late. With the last digit at 120 the
        // deadline is 620: Enter at 619 still delivers, Enter at 620 finds an empty buffer.
        if (idleDeadline && s.atMs >= *idleDeadline) {
            b.idleTimeout();
            idleDeadline.reset();
        }
        bool restart = false;
        // A returned value is a finished code. Otherwise the buffer says through restart whether
        // the idle time begins again at this key; if it does not, the earlier deadline stands.
        if (auto code = b.handleKey({s.kind, s.mainEnter, s.text, scannerPace}, s.atMs, &restart)) {
            delivered << *code;
            idleDeadline.reset();
        } else if (restart) {
            idleDeadline = s.atMs + BarcodeBuffer::kIdleMs;
        }
    }
    return delivered;
}

// Makes key presses only, without releases, with key i at start + i * gap. Thirteen digits from 0
// at 10 ms therefore end at 120, the time the Enter steps in the tables are reckoned from.
std::vector<Step> typed(const QString& text, std::int64_t start, std::int64_t gap)
{
    std::vector<Step> out;
    for (qsizetype i = 0; i < text.size(); ++i)
        out.push_back({start + i * gap, Kind::Down, QString(text[i])});
    return out;
}

// Joins the lists without shifting any times, so the right-hand steps must already lie later than
// the left-hand ones.
std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The flag, not the text, makes this the main Enter: the keypad case in the timing table sends the
// same "\r" with the flag off, and that does not end the code.
Step enterAt(std::int64_t t) { return {t, Kind::Down, QStringLiteral("\r"), true}; }

} // namespace

TEST(BarcodeBuffer, TimingTable)
{
    const QString ean = QStringLiteral("5012345678900");
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QStringList expected;
        bool enabled = true;
    };
    // Too long a gap drops what came before but keeps the new key: at 251 ms the keys fall at 0,
    // 251 and 502, and only "3" is left for the Enter at 600. That limit does not apply to Enter,
    // which may come up to 499 ms after the last key. An Enter that ends nothing stays in the
    // buffer as text and is trimmed off on delivery, so "\r9" gives "9".
    const std::vector<Case> cases = {
        {"13 digits at 10 ms then Enter", typed(ean, 0, 10) + std::vector<Step>{enterAt(130)}, {ean}},
        {"no Enter delivers nothing", typed(ean, 0, 10), {}},
        {"buffer forgotten after 500 ms idle", typed(ean, 0, 10) + std::vector<Step>{enterAt(120 + 500)}, {}},
        {"Enter 499 ms after the last key still delivers", typed(ean, 0, 10) + std::vector<Step>{enterAt(120 + 499)},
         {ean}},
        {"250 ms gaps stay one code", typed(QStringLiteral("123"), 0, 250) + std::vector<Step>{enterAt(510)},
         {QStringLiteral("123")}},
        {"251 ms gaps keep only the last key", typed(QStringLiteral("123"), 0, 251) + std::vector<Step>{enterAt(600)},
         {QStringLiteral("3")}},
        {"key repeat adds once",
         std::vector<Step>{{0, Kind::Down, "7"}, {30, Kind::Repeat, "7"}, {60, Kind::Repeat, "7"}, {90, Kind::Up, "7"}} +
             std::vector<Step>{enterAt(100)},
         {QStringLiteral("7")}},
        {"disabled delivers nothing", typed(ean, 0, 10) + std::vector<Step>{enterAt(130)}, {}, false},
        {"keypad Enter is an ordinary key",
         typed(QStringLiteral("42"), 0, 10) + std::vector<Step>{{20, Kind::Down, "\r", false}} +
             std::vector<Step>{enterAt(30)},
         {QStringLiteral("42")}},
        {"spaces only are not delivered", typed(QStringLiteral("   "), 0, 10) + std::vector<Step>{enterAt(40)}, {}},
        {"Enter on an empty buffer is appended and trimmed away",
         std::vector<Step>{enterAt(0)} + typed(QStringLiteral("9"), 10, 10) + std::vector<Step>{enterAt(30)},
         {QStringLiteral("9")}},
        {"two scans in a row", typed(QStringLiteral("111"), 0, 10) + std::vector<Step>{enterAt(30)} +
                                   typed(QStringLiteral("222"), 40, 10) + std::vector<Step>{enterAt(70)},
         {QStringLiteral("111"), QStringLiteral("222")}},
    };
    // Leaves scannerPace at false, so these cases run under the more patient limits.
    for (const auto& c : cases)
        EXPECT_EQ(run(c.steps, c.enabled), c.expected) << c.name;
}

// In a field other than the search box only a scanner's pace makes a code: every gap, the one
// before Enter included, at most 50 ms.
TEST(BarcodeBuffer, ScannerPaceTable)
{
    const QString ean = QStringLiteral("5012345678900");
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QStringList expected;
    };
    // Enter at 71 comes 51 ms after the last digit at 20, one too many, and the whole code is
    // lost. In the slow start "9" is at 0 and "4" at 100, so "9" is dropped, while "42" and its
    // Enter keep to 10 ms gaps.
    const std::vector<Case> cases = {
        {"13 digits at 10 ms then Enter", typed(ean, 0, 10) + std::vector<Step>{enterAt(130)}, {ean}},
        {"50 ms gaps stay one code", typed(QStringLiteral("123"), 0, 50) + std::vector<Step>{enterAt(150)},
         {QStringLiteral("123")}},
        {"a person's 120 ms is no scan", typed(QStringLiteral("100"), 0, 120) + std::vector<Step>{enterAt(360)}, {}},
        {"51 ms before Enter is no scan", typed(QStringLiteral("123"), 0, 10) + std::vector<Step>{enterAt(71)}, {}},
        {"a slow start leaves only the fast run",
         typed(QStringLiteral("9"), 0, 10) + typed(QStringLiteral("42"), 100, 10) + std::vector<Step>{enterAt(120)},
         {QStringLiteral("42")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run(c.steps, true, true), c.expected) << c.name;
}

TEST(BarcodeListener, ScanTypedIntoFocusedFieldIsDeliveredOnceAndNotConsumed)
{
    QWidget window;
    auto* child = new QWidget(&window);
    auto* layout = new QVBoxLayout(child);
    auto* field = new QLineEdit(child);
    layout->addWidget(field);
    window.show();
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // Declared before the listener, whose callback holds a reference to it, so it outlives the
    // listener.
    QStringList delivered;
    orv::pos::BarcodeListener listener(child, [&](const QString& code) { delivered << code; });
    listener.setSearchBox(field); // the one field a scan is typed into and stays in
    std::int64_t now = 1000;
    listener.setClock([&] { return now; });

    for (QChar c : QStringLiteral("5012345678900")) {
        QTest::keyClick(field, c.toLatin1());
        // Moved on after each key, so the Enter that follows is also 10 ms behind the last digit.
        now += 10;
    }
    QTest::keyClick(field, Qt::Key_Return);

    EXPECT_EQ(delivered, QStringList{QStringLiteral("5012345678900")});
    EXPECT_EQ(field->text(), QStringLiteral("5012345678900")); // the field got the keys too

    listener.setEnabled(false);
    for (QChar c : QStringLiteral("123")) {
        QTest::keyClick(field, c.toLatin1());
        now += 10;
    }
    QTest::keyClick(field, Qt::Key_Return);
    // Still the one code from before: the second run of keys ended in Enter, but the listener was
    // off.
    EXPECT_EQ(delivered.size(), 1);
}

TEST(BarcodeListener, IdleTimerForgetsAnUnfinishedScan)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    window.show();
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QStringList delivered;
    orv::pos::BarcodeListener listener(&window, [&](const QString& code) { delivered << code; });
    std::int64_t now = 0;
    listener.setClock([&] { return now; });
    QTest::keyClick(field, '4');
    QTest::keyClick(field, '2');
    // By the injected clock all keys fall at 0, so no gap can be what drops the code. Only the
    // real timer can empty the buffer here, and 650 ms leaves it some margin.
    QTest::qWait(650); // the real 500 ms idle timer runs out; the injected clock did not move
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(delivered.isEmpty());
}

// The numeric keypad's Enter is an ordinary key; the main Enter (either key code) ends the code.
TEST(BarcodeListener, OnlyTheMainEnterEndsACode)
{
    QWidget window;
    window.show();
    window.setFocusPolicy(Qt::StrongFocus);
    window.activateWindow();
    window.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QStringList delivered;
    orv::pos::BarcodeListener listener(&window, [&](const QString& code) { delivered << code; });
    std::int64_t now = 0;
    listener.setClock([&] { return now; });
    // The keys go to the window itself, with no text field involved. The clock moves on after each
    // one, so "42" is typed at 0 and 10 and the next key comes at 20.
    auto typeCode = [&](const char* code) {
        for (const char* c = code; *c; ++c) {
            QTest::keyClick(&window, *c);
            now += 10;
        }
    };

    typeCode("42");
    // The modifier is what marks the keypad. The same key code without it, sent next, ends the
    // code, and "42" arrives with no trace of this key.
    QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(delivered.isEmpty());
    now += 10;
    QTest::keyClick(&window, Qt::Key_Enter);
    EXPECT_EQ(delivered, QStringList{QStringLiteral("42")});
    now += 10;
    typeCode("77");
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(delivered, (QStringList{QStringLiteral("42"), QStringLiteral("77")}));
}

// A scan typed at a scanner's pace into a field other than the search box is delivered and taken
// back out of the field, with its Enter; the search box keeps what was typed.
TEST(BarcodeListener, AScanIntoAnotherFieldIsTakenBackOut)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* search = new QLineEdit(&window);
    auto* amount = new QLineEdit(&window);
    layout->addWidget(search);
    layout->addWidget(amount);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QStringList delivered;
    orv::pos::BarcodeListener listener(&window, [&](const QString& code) { delivered << code; });
    listener.setSearchBox(search);
    std::int64_t now = 0;
    listener.setClock([&] { return now; });
    // Counts the Enters that reach the amount field. One that got through would set off whatever
    // the field does on Return, even if the digits were removed.
    int returns = 0;
    QObject::connect(amount, &QLineEdit::returnPressed, [&] { ++returns; });
    // Moves the clock before each key, Enter included, so every gap is 10 ms and well within a
    // scanner's pace.
    auto typeCode = [&](QWidget* field, const char* code) {
        field->setFocus();
        for (const char* c = code; *c; ++c) {
            now += 10;
            QTest::keyClick(field, *c);
        }
        now += 10;
        QTest::keyClick(field, Qt::Key_Return);
    };

    amount->setText(QStringLiteral("250"));
    // Placed inside the text so that the digits land between "2" and "50". Putting back only the
    // end of the text, or leaving the cursor there, would fail the checks below.
    amount->setCursorPosition(1);
    typeCode(amount, "5012345678900");
    EXPECT_EQ(delivered, QStringList{QStringLiteral("5012345678900")});
    EXPECT_EQ(amount->text(), QStringLiteral("250"));
    EXPECT_EQ(amount->cursorPosition(), 1);
    EXPECT_EQ(returns, 0);

    // The same scan at the same pace, now in the search box: it is delivered again, but the digits
    // stay.
    typeCode(search, "5012345678900");
    EXPECT_EQ(delivered.size(), 2);
    EXPECT_EQ(search->text(), QStringLiteral("5012345678900"));
}
