// The pieces of document lists and forms: status chips over shared filter and page holders, the
// date field with its calendar, the catalogue suggestions and the detail dialog.
#include "support/find_named.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/chips_header.h"
#include "widgets/date_field.h"
#include "widgets/doc_detail_dialog.h"
#include "widgets/primary_button.h"
#include "widgets/status_chips.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace orv;

namespace {

// The tests drive chips, header, date field, catalogue line and detail dialog with synthetic
// clicks, keys and direct calls, then read the outcome from accessors, signal spies, geometry and
// children looked up by name. Each test builds its own widgets and holders, so the theme is the
// one thing set up for all of them. Dialogs are answered in two steps, an accept or a reject and
// then a run of the pending events, because the result is checked only once both are done.
class DocumentKitTest : public testing::Test {
protected:
    // Static, so googletest runs it once ahead of the suite's first test and not before each one.
    static void SetUpTestSuite() { test::applyTheme(); }
};

// The calendar of an open date picker.
QCalendarWidget* calendarOf(OverlayDialog* picker) { return test::named<QCalendarWidget>(picker, QStringLiteral("datePickerCalendar")); }

// Gives index 0 the id draft and index 1 the id sent; a filter with another value, such as
// cancelled further down, matches neither.
std::vector<StatusChips::Chip> chips()
{
    return {{QStringLiteral("draft"), QStringLiteral("Draft")}, {QStringLiteral("sent"), QStringLiteral("Sent")}};
}

} // namespace

// The row works on the filter and page holders it is given: a tap writes to both, and a later
// write to the filter from outside shows in selectedIndex. The holders are declared before the row
// and so outlive it.
TEST_F(DocumentKitTest, ChipsToggleTheFilterAndEveryTapGoesToPageOne)
{
    StateCell<std::optional<QString>> filter;
    // Starts at 4 so that the return to page 1 can be seen; with 1 here the check after the click
    // would pass without any write.
    StateCell<int> page{4};
    StatusChips row(chips(), filter, page);
    row.resize(row.sizeHint());
    row.show();
    // An empty filter selects no chip, which is reported as -1.
    EXPECT_EQ(row.selectedIndex(), -1);

    // QTest takes the position in the widget's own coordinates, which is what chipRect has to
    // return.
    QTest::mouseClick(&row, Qt::LeftButton, {}, row.chipRect(1).center());
    EXPECT_EQ(filter.get(), std::optional<QString>(QStringLiteral("sent")));
    EXPECT_EQ(page.get(), 1);
    EXPECT_EQ(row.selectedIndex(), 1);

    // The selected chip again: no filter, and page 1 even though only the page had moved.
    page.set(3);
    // Works on the chip index directly, without a mouse event. Chip 1 already is the filter, so
    // the tap clears it: sent becomes nullopt and page 3 becomes 1.
    row.tap(1);
    EXPECT_EQ(filter.get(), std::nullopt);
    EXPECT_EQ(page.get(), 1);

    // Another chip replaces the filter; a value set elsewhere shows on its chip.
    row.tap(0);
    // The tap before this one left draft in the filter. Only a tap on the selected chip clears, so
    // this one must end at sent and not at nullopt.
    row.tap(1);
    EXPECT_EQ(filter.get(), std::optional<QString>(QStringLiteral("sent")));
    filter.set(QStringLiteral("draft"));
    EXPECT_EQ(row.selectedIndex(), 0);
    // A filter value that no chip carries is accepted and selects nothing; index 0 from the step
    // before must not linger.
    filter.set(QStringLiteral("cancelled"));
    EXPECT_EQ(row.selectedIndex(), -1);
}

// Takes one window from wide to narrow and back, checking each time both what the header reports
// and where the chips really lie. The return to 1100 shows that the arrangement follows the width
// and not the arrangement before it.
TEST_F(DocumentKitTest, HeaderMovesTheChipsUnderTheTitleRatherThanWidenTheWindow)
{
    StateCell<std::optional<QString>> filter;
    StateCell<int> page{1};
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* statusChips = new StatusChips(chips(), filter, page);
    auto* header = new ChipsHeader(QStringLiteral("Quotations"), statusChips, &window);
    header->addButton(new PrimaryButton(QStringLiteral("New Quotation"), Icon::Add, [] {}, true));
    column->addWidget(header);
    // The stretch takes the spare height, so the header keeps to its own height at the top of the
    // window.
    column->addStretch(1);
    // The chips sit beside the title, or on the line under its count.
    const auto below = [&] { return statusChips->geometry().top() > header->countLabel()->geometry().top(); };
    window.resize(1100, 300);
    window.show();
    // Layout follows show and resize through later events, so the condition is polled; a single
    // check right away could read old geometry. If it never becomes true, qWaitFor returns false
    // at its timeout and the expectation fails.
    EXPECT_TRUE(QTest::qWaitFor([&] { return header->chipsBeside() && !below(); }));

    // Narrower than title, chips and button together: the chips take a line of their own, and
    // the window is still allowed this narrow.
    window.resize(statusChips->sizeHint().width() + 120, 300);
    // The new width is the chips' own hint plus 120, so it follows the font: enough for the chips
    // on one line, too little for title and button next to them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !header->chipsBeside() && below(); }));
    // A header that still asked for title, chips and button side by side would raise this minimum
    // above the current width, and the user could not make the window this narrow.
    EXPECT_LE(window.minimumSizeHint().width(), window.width());

    window.resize(1100, 300);
    EXPECT_TRUE(QTest::qWaitFor([&] { return header->chipsBeside() && !below(); }));
}

// A null chips pointer is allowed. The header then has title, count and button, and chipsBeside
// stays true at the widths tried here, as there is nothing to move down.
TEST_F(DocumentKitTest, AHeaderWithoutChipsKeepsItsButtonAtTheRightAtAnyWidth)
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* header = new ChipsHeader(QStringLiteral("Credit Notes"), nullptr, &window);
    auto* button = new PrimaryButton(QStringLiteral("Create Credit Note"), Icon::Add, [] {}, true);
    header->addButton(button);
    column->addWidget(header);
    column->addStretch(1);
    window.resize(1100, 300);
    window.show();
    // The second 1100 comes after the narrow 420, so it also catches a button that does not travel
    // back to the right edge.
    for (const int width : {1100, 420, 1100}) {
        // Adds the width to a failure message, since the loop repeats the same expectations.
        SCOPED_TRACE(width);
        window.resize(width, 300);
        // QRect::right() is left plus width minus 1, so in a header 400 wide a button flush with
        // the edge ends at 399. The last condition wants the button to start above the lower edge
        // of the count label, that is, not on a line beneath it.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return header->width() > 0 && button->geometry().right() == header->width() - 1 &&
                   button->geometry().top() < header->countLabel()->geometry().bottom();
        }));
        EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("Credit Notes"));
        EXPECT_TRUE(header->chipsBeside());
    }
}

// Without a day the field shows its default hint. An invalid QDate is the way to clear it, and
// date() then gives nullopt, not an invalid day. The default pattern writes the day without a
// leading zero, 3 and not 03.
TEST_F(DocumentKitTest, DateFieldShowsItsDayOrTheHint)
{
    DateField field;
    EXPECT_EQ(field.text(), QStringLiteral("Pick a date"));
    field.setDate(QDate(2026, 3, 3));
    EXPECT_EQ(field.text(), QStringLiteral("3 Mar 2026"));
    field.setDate(QDate());
    EXPECT_EQ(field.date(), std::nullopt);
}

// Takes one field through three endings of its picker: rejected, accepted, and accepted after the
// field is gone. One spy runs across the first two, so its count must be 0 after the reject and
// exactly 1 after the accept.
TEST_F(DocumentKitTest, DatePickerIsBoundedAndOnlyAnAnswerStoresItsDay)
{
    QWidget window;
    window.resize(800, 600);
    auto* field = new DateField(&window);
    field->setGeometry(10, 10, 200, 40);
    // The bounds come from a callback. Its three days are the earliest, the latest and the one to
    // open on, here 31 May inside 1 May to 30 June.
    field->setBounds([] { return DateField::Bounds{QDate(2026, 5, 1), QDate(2026, 6, 30), QDate(2026, 5, 31)}; });
    window.show();
    QSignalSpy changed(field, &DateField::dateChanged);

    QTest::mouseClick(field, Qt::LeftButton);
    OverlayDialog* opened = test::named<OverlayDialog>(&window, QStringLiteral("datePicker"));
    // Fatal, because the lines after it dereference the pointer.
    ASSERT_NE(opened, nullptr);
    QCalendarWidget* calendar = calendarOf(opened);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->minimumDate(), QDate(2026, 5, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 6, 30));
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 5, 31));

    // Cancel leaves the field as it was.
    calendar->setSelectedDate(QDate(2026, 6, 2));
    // 2 June was selected just before, so an unchanged field shows that moving the selection
    // stores nothing by itself.
    opened->reject();
    // Lets pending events run before the checks; a late write to the field would go unseen without
    // it.
    QCoreApplication::processEvents();
    EXPECT_EQ(field->date(), std::nullopt);
    EXPECT_EQ(changed.count(), 0);

    // openPicker returns the dialog it opens, so no lookup by name is needed. The pointer to the
    // rejected dialog is replaced and not used again.
    opened = field->openPicker();
    calendarOf(opened)->setSelectedDate(QDate(2026, 6, 2));
    opened->accept();
    QCoreApplication::processEvents();
    EXPECT_EQ(field->date(), std::optional<QDate>(QDate(2026, 6, 2)));
    ASSERT_EQ(changed.count(), 1);

    // A day earlier than allowed opens at the earliest day.
    field->setDate(QDate(2026, 1, 1));
    // Bounds can be replaced, and the next picker goes by the new ones. The field's day and the
    // opening day are both 1 January here, so neither gives a day within the range.
    field->setBounds([] { return DateField::Bounds{QDate(2026, 5, 1), QDate(2026, 6, 30), QDate(2026, 1, 1)}; });
    QPointer<OverlayDialog> picker = field->openPicker();
    EXPECT_EQ(calendarOf(picker)->selectedDate(), QDate(2026, 5, 1));

    // The field goes while its calendar is open: the answer is dropped, nothing crashes.
    delete field;
    // The picker must survive the field it was opened from. Had the delete taken the dialog along,
    // the QPointer would be null and the accept below could not be tried.
    ASSERT_TRUE(picker);
    picker->accept();
    QCoreApplication::processEvents();
}

// Types each text key by key into an open picker, confirms with Return and looks at three things:
// whether the dialog was answered, the field's day and the number of dateChanged signals. An
// accepted text stores the day it spells; a refused one leaves the day alone and sends no signal.
TEST_F(DocumentKitTest, ADateTypedIntoThePickerIsReadAsTyped)
{
    QWidget window;
    window.resize(800, 600);
    auto* field = new DateField(&window);
    field->setGeometry(10, 10, 200, 40);
    // This sets how days are shown. Reading is wider: the cases below also accept 2031-2-7 without
    // zeros and 1 Nov 2026 with a month name.
    field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    // The bounds of the finance forms, opening on another day than the one typed.
    field->setBounds([] { return DateField::Bounds{QDate(2000, 1, 1), QDate(2100, 1, 1), QDate(2026, 3, 3)}; });
    window.show();
    // The application has a focus widget only while one of its windows is active, and the loop
    // below sends its keys to that widget. The wait after this is therefore fatal when it fails.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy changed(field, &DateField::dateChanged);

    // The refusals cover the day just before the lower bound, a day that does not exist (30
    // February), slashes and a year alone. The padded 2000-01-01 shows that the bound itself is
    // allowed and that blanks around a date do no harm.
    const struct {
        const char* typed;
        QDate day; // invalid: the typing is refused and the picker stays open
    } cases[] = {
        {"2026-11-01", QDate(2026, 11, 1)},
        {"2031-2-7", QDate(2031, 2, 7)},
        {"1 Nov 2026", QDate(2026, 11, 1)},
        {" 2000-01-01 ", QDate(2000, 1, 1)},
        {"1999-12-31", QDate()}, // before the earliest day
        {"2026-02-30", QDate()},
        {"01/11/2026", QDate()},
        {"2026", QDate()},
    };
    for (const auto& c : cases) {
        // Every case starts from 3 March 2026, a day no case types, so a stored day can be told
        // from an untouched one.
        field->setDate(QDate(2026, 3, 3));
        // Has to come after setDate, or a signal from that reset would be counted against the
        // case.
        changed.clear();
        OverlayDialog* picker = field->openPicker();
        // Goes null if the dialog is deleted, which the raw pointer cannot show.
        QPointer<OverlayDialog> guard(picker);
        // Typing starts on the calendar, where the focus is when it opens; each key goes where
        // the focus is then.
        ASSERT_TRUE(calendarOf(picker)->isAncestorOf(QApplication::focusWidget()));
        // The texts are plain ASCII, so toLatin1 loses nothing when a character becomes a key.
        for (const QChar key : QString::fromUtf8(c.typed))
            QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        if (c.day.isValid()) {
            // An accepted dialog may already be deleted or still exist as answered; either counts
            // as closed by the typing.
            EXPECT_TRUE(!guard || guard->isAnswered()) << c.typed;
            EXPECT_EQ(field->date(), std::optional<QDate>(c.day)) << c.typed;
            EXPECT_EQ(changed.count(), 1) << c.typed;
        } else {
            // Fatal, since the clean-up below goes through the guard.
            ASSERT_TRUE(guard && !guard->isAnswered()) << c.typed;
            EXPECT_EQ(field->date(), std::optional<QDate>(QDate(2026, 3, 3))) << c.typed;
            EXPECT_EQ(changed.count(), 0) << c.typed;
            // Closes the refused picker, so that the next round has only its own one open.
            guard->reject();
            QCoreApplication::processEvents();
        }
    }

    // A day picked on the calendar shows in the typed line, and OK takes it.
    OverlayDialog* last = field->openPicker();
    calendarOf(last)->setSelectedDate(QDate(2026, 6, 2));
    auto* typed = test::named<QLineEdit>(last, QStringLiteral("datePickerTyped"));
    ASSERT_NE(typed, nullptr);
    // The typed line follows the field's display pattern, so 2 June 2026 reads 2026-06-02.
    EXPECT_EQ(typed->text(), QStringLiteral("2026-06-02"));
    test::saveShot(window.grab().toImage(), QStringLiteral("date_picker_typed"));
    last->accept();
    QCoreApplication::processEvents();
    EXPECT_EQ(field->date(), std::optional<QDate>(QDate(2026, 6, 2)));
}

// matchingRows is static and returns indexes into the list it is given, not texts, so it is tried
// here without a widget.
TEST_F(DocumentKitTest, CatalogueSuggestsAtMostEightContainingMatchesInOrder)
{
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << (i % 2 ? QStringLiteral("Boiler %1").arg(i) : QStringLiteral("Olive OIL %1").arg(i));
    // The twelve generated names all contain oil in some case, Boiler for odd numbers and Olive
    // OIL for even ones. Sugar at index 3 makes thirteen entries with one that does not match, so
    // the first eight matches in list order are rows 0, 1, 2, 4, 5, 6, 7 and 8.
    names.insert(3, QStringLiteral("Sugar"));
    const std::vector<int> rows = CatalogLineEdit::matchingRows(names, QStringLiteral("oil"));
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows.front(), 0);
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
    EXPECT_EQ(std::find(rows.begin(), rows.end(), 3), rows.end());
    // An empty text matches nothing, although every string contains the empty one; otherwise an
    // empty line would offer suggestions.
    EXPECT_TRUE(CatalogLineEdit::matchingRows(names, QString()).empty());
    EXPECT_EQ(CatalogLineEdit::matchingRows(names, QStringLiteral("SUG")), std::vector<int>{3});
}

// Keeps the place in the suggestions apart from the row in the catalogue. Typing oil leaves
// catalogue rows 1 and 2, so choosing suggestion 1 must report 2, the row of Boiler, and not 1.
TEST_F(DocumentKitTest, CatalogueChoiceMapsBackToItsRow)
{
    CatalogLineEdit field;
    field.setCatalog({QStringLiteral("Sugar 1kg"), QStringLiteral("Olive Oil"), QStringLiteral("Boiler")});
    field.show();
    field.setFocus();
    QSignalSpy chosen(&field, &CatalogLineEdit::chosen);
    // Key events make QLineEdit emit textEdited, which setText does not, so the line is filled
    // here the way a user fills it.
    QTest::keyClicks(&field, QStringLiteral("oil"));
    ASSERT_EQ(field.suggestions(), (std::vector<int>{1, 2}));
    EXPECT_EQ(test::named<QCompleter>(&field, "catalogSuggester")->completionModel()->rowCount(), 2);
    field.chooseSuggestion(1);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 2);
    field.clear();
    // The line is already empty, so this key has nothing to delete; the suggestions for oil must
    // be gone afterwards.
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_TRUE(field.suggestions().empty());
}

// The body may be 540 high and no more. With more content than that, the scroll area must still
// measure exactly 540 once the dialog is open.
TEST_F(DocumentKitTest, DetailDialogDimsLightlyAndScrollsPastItsHeight)
{
    QWidget window;
    window.resize(1000, 900);
    window.show();
    auto* dialog = new DocDetailDialog(&window, 640, 540);
    QPointer<DocDetailDialog> guard(dialog);
    EXPECT_EQ(dialog->dim().alpha(), 66);
    EXPECT_EQ(dialog->panel()->width(), 640);
    // Forty labels pass the 540 limit as soon as each one takes more than 13.5 pixels.
    for (int i = 0; i < 40; ++i)
        dialog->bodyLayout()->addWidget(new QLabel(QStringLiteral("Line %1").arg(i)));
    dialog->open();
    QCoreApplication::processEvents();
    EXPECT_EQ(test::named<QScrollArea>(dialog, "docDetailBody")->height(), 540);
    dialog->reject();
    // A plain processEvents call here does not carry out deferred deletes, so they are sent by
    // hand. The guard then tells whether the reject had the dialog deleted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);
}
