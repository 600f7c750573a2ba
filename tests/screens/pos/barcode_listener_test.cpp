#include "screens/pos/barcode_listener.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using orv::BarcodeBuffer;
using Kind = BarcodeBuffer::KeyKind;

namespace {

struct Step {
    std::int64_t atMs;
    Kind kind;
    QString text;
    bool mainEnter = false;
};

// Feeds the steps; the idle timer is simulated from the times, as the real one would run out.
QStringList run(const std::vector<Step>& steps, bool enabled = true)
{
    BarcodeBuffer b;
    b.setEnabled(enabled);
    QStringList delivered;
    std::optional<std::int64_t> idleDeadline;
    for (const auto& s : steps) {
        if (idleDeadline && s.atMs >= *idleDeadline) {
            b.idleTimeout();
            idleDeadline.reset();
        }
        bool restart = false;
        if (auto code = b.handleKey({s.kind, s.mainEnter, s.text}, s.atMs, &restart)) {
            delivered << *code;
            idleDeadline.reset();
        } else if (restart) {
            idleDeadline = s.atMs + BarcodeBuffer::kIdleMs;
        }
    }
    return delivered;
}

std::vector<Step> typed(const QString& text, std::int64_t start, std::int64_t gap)
{
    std::vector<Step> out;
    for (qsizetype i = 0; i < text.size(); ++i)
        out.push_back({start + i * gap, Kind::Down, QString(text[i])});
    return out;
}

std::vector<Step> operator+(std::vector<Step> a, const std::vector<Step>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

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
    for (const auto& c : cases)
        EXPECT_EQ(run(c.steps, c.enabled), c.expected) << c.name;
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

    QStringList delivered;
    orv::BarcodeListener listener(child, [&](const QString& code) { delivered << code; });
    std::int64_t now = 1000;
    listener.setClock([&] { return now; });

    for (QChar c : QStringLiteral("5012345678900")) {
        QTest::keyClick(field, c.toLatin1());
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
    orv::BarcodeListener listener(&window, [&](const QString& code) { delivered << code; });
    std::int64_t now = 0;
    listener.setClock([&] { return now; });
    QTest::keyClick(field, '4');
    QTest::keyClick(field, '2');
    QTest::qWait(650); // the real 500 ms idle timer runs out; the injected clock did not move
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(delivered.isEmpty());
}
