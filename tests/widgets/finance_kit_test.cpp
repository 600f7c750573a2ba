// The finance display kit: account-type and journal-source pills, plain-text label lines, the
// card box, the coloured failure look of the list states and the date field's own pattern.
#include "support/find_named.h"
#include "widgets/card_box.h"
#include "widgets/date_field.h"
#include "widgets/finance_kit.h"
#include "widgets/list_state_view.h"
#include "widgets/widget_test_util.h"

#include "theme/icons.h"

#include <QLabel>
#include <QLayout>

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// The finance helpers are called directly, and their colours, fonts and text are read off the
// result; tests that build widgets apply the theme themselves, as there is no fixture. For account
// types the colours ignore case, while the label only has its first character raised: liability
// becomes Liability, but ASSET stays ASSET and does not turn into Asset. An unlisted type and an
// empty one both take the grey look, and the empty one must cope with having no first character.
TEST(FinanceKit, TypePillsByLowerCaseTypeWithTheFirstCharacterRaised)
{
    const QColor grey(0x6B, 0x76, 0x70);
    const struct {
        const char* type;
        const char* label;
        QColor text;
        QColor ground;
    } cases[] = {
        {"Revenue", "Revenue", QColor(0x16, 0x65, 0x34), QColor(0xF0, 0xFD, 0xF4)},
        {"liability", "Liability", QColor(0xDC, 0x26, 0x26), QColor(0xFE, 0xF2, 0xF2)},
        {"other", "Other", grey, QColor(0xF1, 0xF4, 0xF2)},
        {"ASSET", "ASSET", QColor(0x1E, 0x40, 0xAF), QColor(0xEF, 0xF6, 0xFF)},
        {"", "", grey, QColor(0xF1, 0xF4, 0xF2)},
    };
    for (const auto& c : cases) {
        const PillLook look = finance::accountTypeLook(QString::fromUtf8(c.type));
        EXPECT_EQ(look.label.toStdString(), c.label) << c.type;
        EXPECT_EQ(look.text, c.text) << c.type;
        EXPECT_EQ(look.background, c.ground) << c.type;
        EXPECT_EQ(look.radius, 20);
        EXPECT_EQ(look.fontPx, 11);
    }
}

// Unlike account types, sources are compared with their case: sale is green while Sale falls back
// to grey. The label is the source itself, so an empty source gives an empty label.
TEST(FinanceKit, SourcePillsMatchExactlyAndShowTheSourceUnchanged)
{
    const struct {
        const char* source;
        QColor text;
        QColor ground;
    } cases[] = {
        {"sale", QColor(0x16, 0x65, 0x34), QColor(0xF0, 0xFD, 0xF4)},
        {"Sale", QColor(0x6B, 0x76, 0x70), QColor(0xF8, 0xFA, 0xFC)},
        {"purchase", QColor(0x1E, 0x40, 0xAF), QColor(0xEF, 0xF6, 0xFF)},
        {"", QColor(0x6B, 0x76, 0x70), QColor(0xF8, 0xFA, 0xFC)},
    };
    for (const auto& c : cases) {
        const PillLook look = finance::journalSourceLook(QString::fromUtf8(c.source));
        EXPECT_EQ(look.label.toStdString(), c.source);
        EXPECT_EQ(look.text, c.text) << c.source;
        EXPECT_EQ(look.background, c.ground) << c.source;
    }
}

// Both helpers are called without a parent, so the test deletes what they return.
TEST(FinanceKit, LabelLinesArePlainText)
{
    applyTheme();
    QWidget* line = finance::keyValueLine(QStringLiteral("Memo"), QStringLiteral("<b>cash</b>"));
    const auto labels = line->findChildren<QLabel*>();
    // Fatal, because both labels are read by index below.
    ASSERT_EQ(labels.size(), 2);
    for (QLabel* l : labels)
        EXPECT_EQ(l->textFormat(), Qt::PlainText);
    // Joins the two texts, so the whole line is checked without fixing which label holds the colon
    // and the space.
    EXPECT_EQ(labels[0]->text() + labels[1]->text(), QStringLiteral("Memo: <b>cash</b>"));
    delete line;
    QLabel* heading = finance::columnHeading(QStringLiteral("DEBIT"), Qt::AlignRight);
    EXPECT_EQ(heading->font().pixelSize(), 11);
    // The alignment may carry a vertical flag too, so the right flag is tested by mask and not by
    // equality.
    EXPECT_TRUE(heading->alignment() & Qt::AlignRight);
    delete heading;
}

// The margin is the padding plus 1, so a card with padding 0 still keeps one pixel between its
// edge and the child.
TEST(FinanceKit, CardBoxPadsItsChildAndDrawsAWhiteCard)
{
    applyTheme();
    auto* child = new QWidget;
    CardBox card(child);
    card.resize(200, 100);
    card.show();
    EXPECT_EQ(child->parentWidget(), &card);
    EXPECT_EQ(card.layout()->contentsMargins().left(), CardBox::kDefaultPadding + 1);
    CardBox flush(new QWidget, 0);
    EXPECT_EQ(flush.layout()->contentsMargins().left(), 1);
    // The point read below is the centre of the 200 by 100 card. It lies over the child, so the
    // white must be seen there as well.
    const QImage img = render(card);
    EXPECT_EQ(img.pixelColor(100, 50), QColor(Qt::white));
}

// The tone is set before the error is shown and has to reach both the text and the icon; the size,
// 13, is checked on the text.
TEST(FinanceKit, TheFailureViewTakesTheTone)
{
    applyTheme();
    ListStateView view(new QWidget);
    view.setFailureTone(finance::kRed, 13);
    view.showError(QStringLiteral("Ledger offline"));
    auto* text = view.findChild<QLabel*>(QStringLiteral("listError"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->palette().color(QPalette::WindowText), finance::kRed);
    EXPECT_EQ(text->font().pixelSize(), 13);
    EXPECT_EQ(test::named<IconLabel>(&view, "listFailureIcon")->color(), finance::kRed);
}

// The hint is shown as given until there is a day. The pattern belongs to one field: the second
// field writes the same day in the default form, 5 Mar 2026.
TEST(FinanceKit, DateFieldShowsItsPatternAndHint)
{
    applyTheme();
    DateField field;
    field.setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    field.setHint(QStringLiteral("YYYY-MM-DD"));
    EXPECT_EQ(field.text(), QStringLiteral("YYYY-MM-DD"));
    field.setDate(QDate(2026, 3, 5));
    EXPECT_EQ(field.text(), QStringLiteral("2026-03-05"));
    DateField plain;
    plain.setDate(QDate(2026, 3, 5));
    EXPECT_EQ(plain.text(), QStringLiteral("5 Mar 2026"));
}

} // namespace
} // namespace orv::test
