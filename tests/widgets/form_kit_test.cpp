// The small pieces of document forms: search delay, status toggle, line rows, banners, totals,
// the busy slot, the id drop-down, the field looks and field errors that go once the field changes.
#include "widgets/busy_slot.h"
#include "widgets/chip_picker.h"
#include "widgets/date_field.h"
#include "widgets/debounced_search_field.h"
#include "widgets/edit_panel.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/line_rows.h"
#include "widgets/primary_button.h"
#include "widgets/spinner.h"
#include "widgets/status_toggle.h"
#include "widgets/success_banner.h"
#include "widgets/tap_button.h"
#include "widgets/totals_block.h"

#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

using namespace orv;

namespace {

// The small form widgets are put through clicks, keys, timers and direct calls, and the outcome is
// read from accessors, signal spies and rendered pixels. For widgets with a delay, spin lets real
// time pass while events are handled. Many tests build on their own earlier steps, such as a list
// filled, emptied and filled again, so statements cannot be moved freely within a test. Signals
// are often counted as zero first, to show what must stay silent, and then as one after the action
// that reports.
class FormKitTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
    // Runs the event loop until the deadline so that timers can fire; a plain sleep would hold
    // them back. The 5 ms limit on each pass brings control back to the deadline check.
    static void spin(int ms)
    {
        QDeadlineTimer until(ms);
        while (!until.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
};

} // namespace

// Four changes come in a row, three keys and one setText. Only the last text, amin, may come out,
// and only once. The wait of 150 ms leaves ample room beyond the delay of 60.
TEST_F(FormKitTest, SearchFieldFiresOnceForTheLastTextOfABurst)
{
    DebouncedSearchField field(60, QStringLiteral("Search invoices…"));
    QSignalSpy fired(&field, &DebouncedSearchField::searchRequested);
    field.show();
    QTest::keyClicks(&field, QStringLiteral("ama"));
    // A change made through setText joins the burst like a typed one; setTextSilently, tried in
    // the next test, is the way round that.
    field.setText(QStringLiteral("amin"));
    EXPECT_TRUE(field.isPending());
    EXPECT_EQ(fired.count(), 0);
    spin(150);
    ASSERT_EQ(fired.count(), 1);
    EXPECT_EQ(fired.at(0).at(0).toString(), QStringLiteral("amin"));
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Search invoices…"));
}

// Checks two rules in turn: a text put in silently is shown but starts no search, and deleting a
// field with a search still waiting cancels that search. Each wait of 80 ms is twice the field's
// delay of 40.
TEST_F(FormKitTest, SearchFieldFilledSilentlyFiresNothingAndItsTimerDiesWithIt)
{
    auto* field = new DebouncedSearchField(40, QString());
    QSignalSpy fired(field, &DebouncedSearchField::searchRequested);
    field->setTextSilently(QStringLiteral("stored"));
    EXPECT_EQ(field->text(), QStringLiteral("stored"));
    EXPECT_FALSE(field->isPending());
    spin(80);
    EXPECT_EQ(fired.count(), 0);

    int late = 0;
    // A second listener for the second half: it writes to a local counter, which can still be read
    // after the field has been deleted.
    QObject::connect(field, &DebouncedSearchField::searchRequested, [&late] { ++late; });
    field->setText(QStringLiteral("x"));
    // Comes right after setText and so within the 40 ms delay, while the search is still waiting.
    delete field;
    spin(80);
    EXPECT_EQ(late, 0);
}

// A value that is not listed leaves no segment selected, and nothing is painted in the selected
// colour. A click then selects a listed value and reports it once; clicking the same segment again
// reports nothing more.
TEST_F(FormKitTest, StatusToggleSelectsOnlyListedValues)
{
    StatusToggle toggle({{QStringLiteral("COMPLETED"), QStringLiteral("Completed")},
                         {QStringLiteral("PENDING"), QStringLiteral("Pending")}});
    QSignalSpy changed(&toggle, &StatusToggle::valueChanged);
    toggle.resize(240, 38);
    toggle.show();
    toggle.setValue(QStringLiteral("REFUNDED"));
    EXPECT_EQ(toggle.selectedIndex(), -1);
    QImage none = test::render(toggle);
    // Counts the pixels close to the selected colour; zero means that no segment is filled.
    EXPECT_EQ(test::countNear(none, StatusToggle::kSelected, 10), 0);

    QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.segmentRect(1).center());
    EXPECT_EQ(toggle.value(), QStringLiteral("PENDING"));
    EXPECT_EQ(toggle.selectedIndex(), 1);
    ASSERT_EQ(changed.count(), 1);
    QTest::mouseClick(&toggle, Qt::LeftButton, {}, toggle.segmentRect(1).center());
    EXPECT_EQ(changed.count(), 1); // a tap on the selected segment keeps it
    const QImage one = test::render(toggle);
    // One of two segments covers roughly 120 by 38 pixels, so a floor of 200 holds whatever the
    // label and the edges take away.
    EXPECT_GT(test::countNear(one, StatusToggle::kSelected, 10), 200);
    // The selected segment is on the right half.
    EXPECT_EQ(test::colorDistance(one.pixelColor(toggle.segmentRect(1).left() + 8, 19), StatusToggle::kSelected), 0);
}

// The add button adds nothing by itself: it emits addRequested, and the handler here makes the
// field and calls addRow. The remove buttons follow the count, hidden at one line, shown on both
// at two, and hidden again after a removal.
TEST_F(FormKitTest, RemoveButtonsShowOnlyWithTwoOrMoreLines)
{
    LineRows rows(Icon::RemoveCircleOutline);
    int added = 0;
    QObject::connect(&rows, &LineRows::addRequested, [&] {
        ++added;
        rows.addRow(new QLineEdit);
    });
    rows.show();
    rows.addRow(new QLineEdit);
    // isHidden reads the button's own state, so unlike isVisible it does not depend on its parents
    // being on the screen.
    EXPECT_TRUE(rows.removeButton(0)->isHidden());
    QTest::mouseClick(rows.addButton(), Qt::LeftButton);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_FALSE(rows.removeButton(0)->isHidden());
    EXPECT_FALSE(rows.removeButton(1)->isHidden());
    EXPECT_EQ(rows.addButton()->label(), QStringLiteral("Add Line Item"));

    // Watches the second line, to show that removal deletes its widget and does not just take it
    // out of the layout.
    QPointer<QWidget> second = rows.row(1);
    QTest::mouseClick(rows.removeButton(1), Qt::LeftButton);
    // Carries out pending deferred deletes at once, as no event loop is running that would do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_TRUE(rows.removeButton(0)->isHidden());
    rows.removeRow(rows.row(0)); // never below one line
    EXPECT_EQ(rows.rowCount(), 1);
}

// Both kinds go through the same steps, each with its own colours for text, ground and edge. The
// message contains tags, which must be kept and shown as they are.
TEST_F(FormKitTest, BannersShowPlainTextInTheirColours)
{
    struct Case {
        FormBanner::Kind kind;
        QColor text, ground, edge;
    };
    const Case cases[] = {
        {FormBanner::Kind::Success, QColor(0x15, 0x80, 0x3D), QColor(0xE7, 0xF6, 0xEE), QColor(0xBB, 0xF7, 0xD0)},
        {FormBanner::Kind::Error, QColor(0xE1, 0x1D, 0x48), QColor(0xFE, 0xF2, 0xF2), QColor(0xFE, 0xCA, 0xCA)},
    };
    for (const Case& c : cases) {
        FormBanner banner(c.kind, QStringLiteral("<b>Saved</b>"), true);
        QSignalSpy closed(&banner, &FormBanner::closeRequested);
        banner.resize(360, 44);
        banner.show();
        auto* label = banner.findChild<QLabel*>(QStringLiteral("bannerText"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
        EXPECT_EQ(banner.text(), QStringLiteral("<b>Saved</b>"));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.text);
        const QImage img = test::render(banner);
        // The bottom pixel row holds the edge colour; the next check reads three pixels below the
        // top, inside the edge, where the ground shows.
        EXPECT_EQ(img.pixelColor(img.width() / 2, img.height() - 1).rgb(), c.edge.rgb());
        EXPECT_EQ(img.pixelColor(img.width() - 60, 3).rgb(), c.ground.rgb());
        ASSERT_NE(banner.closeButton(), nullptr);
        QTest::mouseClick(banner.closeButton(), Qt::LeftButton);
        EXPECT_EQ(closed.count(), 1);
    }
    // A banner made without a close button returns null from closeButton(), so a caller has to
    // check before using it.
    FormBanner bare(FormBanner::Kind::Error, QStringLiteral("x"), false);
    EXPECT_EQ(bare.closeButton(), nullptr);
    EXPECT_EQ(FormBanner::colors(FormBanner::Kind::Success).icon, QColor(0x16, 0xA3, 0x4A));
}

// Figures are looked up by the label of their line: Total gives its text, while Change, which is
// not in the list, gives nullopt. An empty list takes every label away again.
TEST_F(FormKitTest, TotalsBlockShowsItsLines)
{
    TotalsBlock block;
    block.setRows({{QStringLiteral("Subtotal"), QStringLiteral("Ksh 100.00")},
                   {QStringLiteral("Discount"), QStringLiteral("-Ksh 5.00"), QColor(Qt::red)},
                   {QStringLiteral("Total"), QStringLiteral("Ksh 95.00"), std::nullopt, true, true}});
    EXPECT_EQ(block.valueOf(QStringLiteral("Total")), QStringLiteral("Ksh 95.00"));
    EXPECT_EQ(block.valueOf(QStringLiteral("Change")), std::nullopt);
    const auto values = block.findChildren<QLabel*>(QStringLiteral("totalsValue"));
    ASSERT_EQ(values.size(), 3);
    // The optional colour of the Discount line has to reach its value label.
    EXPECT_EQ(values[1]->palette().color(QPalette::WindowText), QColor(Qt::red));
    // Total is given two flags that the other lines leave out. It comes out in larger type than
    // Subtotal, and the block holds exactly one divider.
    EXPECT_GT(values[2]->font().pixelSize(), values[0]->font().pixelSize());
    EXPECT_EQ(block.findChildren<QFrame*>(QStringLiteral("totalsDivider")).size(), 1);
    block.setRows({});
    EXPECT_TRUE(block.findChildren<QLabel*>().isEmpty());
}

// Takes both busy styles through one cycle: begin, a refused second begin, presses that do
// nothing, end, and a press that counts again. They differ in the spinner's place: centred on the
// face for SpinnerForLabel, left of the centre for SpinnerForIcon.
TEST_F(FormKitTest, ABusyGreenButtonKeepsItsFaceWithAWhiteSpinnerAndIgnoresPresses)
{
    const struct {
        PrimaryButton::Busy busy;
        bool labelStays;
    } cases[] = {{PrimaryButton::Busy::SpinnerForLabel, false}, {PrimaryButton::Busy::SpinnerForIcon, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.busy));
        int pressed = 0;
        auto* button = new PrimaryButton(QStringLiteral("Record Adjustment"), Icon::Check, [&] { ++pressed; }, true);
        BusySlot slot(button, c.busy);
        slot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&slot));
        // Taken before begin, as going busy must not change the size and shift what stands around
        // the button.
        const QSize before = button->size();
        ASSERT_TRUE(slot.begin());
        EXPECT_FALSE(slot.begin());
        // The button stays where it was, as large, green, with the white spinner on it.
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->size(), before);
        auto* spinner = slot.findChild<Spinner*>(QStringLiteral("busySpinner"));
        ASSERT_NE(spinner, nullptr);
        EXPECT_TRUE(spinner->isVisible());
        // As a child of the button the spinner has its geometry in the button's coordinates, so it
        // can be compared with the face without mapping.
        EXPECT_EQ(spinner->parentWidget(), button);
        EXPECT_EQ(spinner->color(), QColor(Qt::white));
        // The button's rectangle includes room for its shadow; taking the margins off leaves the
        // face.
        const QRect face = button->rect().marginsRemoved(PrimaryButton::shadowMargins());
        EXPECT_TRUE(face.contains(spinner->geometry()));
        // grab returns device pixels, which outnumber the logical ones on a scaled screen. Scaling
        // back to the widget's size lets the face coordinates be used on the image.
        const QImage img = button->grab().toImage().scaled(button->size());
        const QColor ground = img.pixelColor(face.left() + 6, face.center().y());
        // Compares channels and not one fixed colour, so the shade of green is free, but a grey
        // face fails because its red and green are equal.
        EXPECT_GT(ground.green(), ground.red() + 40) << "the face stays green";
        if (c.labelStays)
            EXPECT_LT(spinner->geometry().center().x(), face.center().x()) << "in the icon's place, before the label";
        else
            EXPECT_NEAR(spinner->geometry().center().x(), face.center().x(), 1) << "in the label's place";
        test::saveShot(slot.grab().toImage(), QStringLiteral("busy_green_button_%1").arg(int(c.busy)));
        QTest::mouseClick(button, Qt::LeftButton);
        // The Space key is the other way to press a button, and the busy state has to stop it too.
        QTest::keyClick(button, Qt::Key_Space);
        EXPECT_EQ(pressed, 0);
        slot.end();
        EXPECT_FALSE(spinner->isVisible());
        // The same click counts now, so what stopped it before was the busy state and not the
        // place clicked.
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(pressed, 1);
    }
}

// Without a busy style for a green button, the slot hides its widget and shows the spinner
// instead, unlike the test above, where the button stays visible. The widget need not be a button:
// a line edit does here.
TEST_F(FormKitTest, BusySlotRefusesASecondStartAndSwapsTheButton)
{
    auto* button = new QLineEdit;
    BusySlot slot(button);
    slot.show();
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(slot.begin());
    EXPECT_FALSE(slot.begin());
    EXPECT_TRUE(slot.isBusy());
    EXPECT_FALSE(button->isVisible());
    EXPECT_TRUE(slot.findChild<QWidget*>(QStringLiteral("busySpinner"))->isVisible());
    slot.end();
    EXPECT_TRUE(button->isVisible());
    // end frees the slot completely, so a new start is accepted.
    EXPECT_TRUE(slot.begin());
}

// The chosen id and the list are kept apart: the id can be set before the items arrive, stays when
// the list no longer has it, and selects its row again when it returns. Neither signal is sent
// during all this; only a pick from the list reports idChosen.
TEST_F(FormKitTest, IdComboKeepsTheChosenIdAndRepopulatesSilently)
{
    IdComboBox box(QStringLiteral("Select customer"));
    QSignalSpy chosen(&box, &IdComboBox::idChosen);
    QSignalSpy index(&box, &QComboBox::currentIndexChanged);
    // c-2 is chosen while the box is still empty, as happens when a form is filled before its list
    // has loaded.
    box.setChosenId(QStringLiteral("c-2"));
    box.setItems({{QStringLiteral("c-1"), QStringLiteral("Amina")}, {QStringLiteral("c-2"), QStringLiteral("Baraka")}});
    EXPECT_EQ(box.currentText(), QStringLiteral("Baraka"));
    box.setItems({{QStringLiteral("c-1"), QStringLiteral("Amina")}});
    // Baraka is missing from this list, so no row is selected, and the box must not slip to Amina,
    // the only row left. The id is kept all the same.
    EXPECT_EQ(box.currentIndex(), -1);
    EXPECT_EQ(box.chosenId(), QStringLiteral("c-2"));
    box.setItems({{QStringLiteral("c-2"), QStringLiteral("Baraka")}});
    EXPECT_EQ(box.currentText(), QStringLiteral("Baraka"));
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(index.count(), 0);

    box.show();
    emit box.activated(0); // what a pick from the list does
    ASSERT_EQ(chosen.count(), 1);
    // c-2 is the only item of the last list and so sits at row 0, which is why activating row 0
    // reports it.
    EXPECT_EQ(chosen.at(0).at(0).toString(), QStringLiteral("c-2"));
}

// Sends the same wheel turn twice, first with the focus on another field and then on the box.
// Without focus the event is not accepted and nothing changes. With focus the box moves from Alpha
// to Beta, and that counts as a choice and is reported.
TEST_F(FormKitTest, IdComboTakesTheWheelOnlyWhileFocused)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* other = new QLineEdit(&page);
    column->addWidget(other);
    auto* box = new IdComboBox(QStringLiteral("Select"), &page);
    column->addWidget(box);
    box->setItems({{QStringLiteral("a"), QStringLiteral("Alpha")}, {QStringLiteral("b"), QStringLiteral("Beta")}});
    box->setChosenId(QStringLiteral("a"));
    QSignalSpy chosen(box, &IdComboBox::idChosen);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QApplication::setActiveWindow(&page);
    other->setFocus();
    // Returns whether the box accepted the event, since Qt offers an ignored wheel event to the
    // parent. An angle of 120 is one notch in Qt, and the minus sign turns it downwards, to the
    // next row.
    const auto turn = [&] {
        QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(box, &wheel);
        return wheel.isAccepted();
    };
    EXPECT_FALSE(turn()); // passed on, so the page around it scrolls
    EXPECT_EQ(box->chosenId(), QStringLiteral("a"));
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_FALSE(box->hasFocus());
    // StrongFocus takes the focus by click and Tab but not by wheel. With WheelFocus, which
    // QComboBox has by default, the turn itself could move the focus to the box.
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    box->setFocus();
    // Fatal, as the second turn proves nothing unless the box really has the focus.
    ASSERT_TRUE(box->hasFocus());
    turn();
    EXPECT_EQ(box->currentText(), QStringLiteral("Beta"));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(box->chosenId(), QStringLiteral("b"));
}

// Chips run on into further lines, so the height depends on the width: 0 without chips, one line
// at 2000 pixels, and at least three at 160. Taps and keys only report an id through toggled; the
// selection changes through setSelected.
TEST_F(FormKitTest, ChipPickerWrapsItsChipsAndReportsTaps)
{
    ChipPicker picker;
    QSignalSpy toggled(&picker, &ChipPicker::toggled);
    EXPECT_EQ(picker.heightForWidth(300), 0);
    std::vector<ChipPicker::Chip> chips;
    for (const char* name : {"Beverages", "Dairy", "Bakery", "Staples", "Household", "Services"})
        chips.push_back({QString::fromUtf8(name).toLower(), QString::fromUtf8(name), std::nullopt});
    // With a swatch on the last chip, the checks of size and overlap below cover chips with and
    // without one.
    chips.back().swatch = QColor(Qt::red);
    picker.setChips(chips);
    const int wide = picker.heightForWidth(2000);
    const int narrow = picker.heightForWidth(160);
    EXPECT_EQ(wide, ChipPicker::kHeight);
    // Three lines have two gaps between them, hence three heights plus two gaps as the least.
    EXPECT_GE(narrow, 3 * ChipPicker::kHeight + 2 * ChipPicker::kGap);
    picker.resize(260, picker.heightForWidth(260));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    // Each chip has to lie inside the picker and clear of the others. Because j stays below i,
    // each pair is compared once.
    for (int i = 0; i < 6; ++i) {
        const QRect r = picker.chipRect(i);
        EXPECT_TRUE(picker.rect().contains(r)) << i;
        EXPECT_EQ(r.height(), ChipPicker::kHeight);
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE(r.intersects(picker.chipRect(j))) << i << " " << j;
    }
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.chipRect(2).center());
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0).at(0).toString(), QStringLiteral("bakery"));
    EXPECT_TRUE(picker.selected().empty()); // the owner decides
    const int before = picker.chipRect(2).width();
    // No chip has the id gone. It must neither select anything nor be dropped from the set, so the
    // size read below is 2.
    picker.setSelected({QStringLiteral("bakery"), QStringLiteral("gone")});
    EXPECT_TRUE(picker.isChipSelected(2));
    EXPECT_FALSE(picker.isChipSelected(1));
    EXPECT_GT(picker.chipRect(2).width(), before); // room for its check mark
    EXPECT_EQ(picker.selected().size(), 2u); // ids not listed are kept

    // The keyboard: arrows move, Space taps.
    picker.setFocus();
    QTest::keyClick(&picker, Qt::Key_Right);
    QTest::keyClick(&picker, Qt::Key_Space);
    ASSERT_EQ(toggled.count(), 2);
    EXPECT_EQ(toggled.at(1).at(0).toString(), QStringLiteral("staples")); // one to the right of the clicked chip
}

// The banner starts hidden, appears with announce and holds the id of its record until it is
// closed. Two things take it away: its own close button, and formOpened, which is connected here
// to the panel's opened signal.
TEST_F(FormKitTest, ASuccessBannerGoesWhenClosedOrWhenAnotherFormOpens)
{
    QWidget page;
    auto* banner = new SuccessBanner(&page);
    EXPECT_TRUE(banner->isHidden());
    banner->announce(QStringLiteral("<b>Quotation</b> created successfully."), QStringLiteral("q-9"));
    EXPECT_FALSE(banner->isHidden());
    EXPECT_EQ(banner->recordId(), std::optional<QString>(QStringLiteral("q-9")));
    EXPECT_EQ(banner->findChild<QLabel*>(QStringLiteral("bannerText"))->textFormat(), Qt::PlainText);
    ASSERT_NE(banner->closeButton(), nullptr);
    banner->closeButton()->click();
    EXPECT_TRUE(banner->isHidden());
    EXPECT_FALSE(banner->recordId());

    banner->announce(QStringLiteral("Quotation updated."), QStringLiteral("q-9"));
    EditPanel panel;
    // The caller makes this link between banner and panel. Without it, opening a form would leave
    // the message of the previous record standing.
    QObject::connect(&panel, &EditPanel::opened, banner, &SuccessBanner::formOpened);
    panel.open(QStringLiteral("Edit Quotation #8"));
    EXPECT_TRUE(banner->isHidden());
    // Opened again on another document while it is still shown.
    banner->announce(QStringLiteral("Quotation updated."), QStringLiteral("q-8"));
    // Leaves an error from the earlier document on the panel. open has to clear it while setting
    // the new heading, and has to send opened again although the panel was never closed.
    panel.setError(QStringLiteral("Quotation is locked"));
    panel.open(QStringLiteral("Edit Quotation #9"));
    EXPECT_TRUE(banner->isHidden());
    EXPECT_EQ(panel.heading(), QStringLiteral("Edit Quotation #9"));
    EXPECT_TRUE(panel.error().isEmpty());
}

// The error belongs to the box that labelledField returns. Setting one shows a label and marks the
// field with fieldInvalid; setting an empty text hides the label and takes the mark off.
TEST_F(FormKitTest, FieldErrorsShowUnderTheFieldUntilCleared)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* edit = new QLineEdit;
    QWidget* box = labelledField(QStringLiteral("SKU *"), edit, &page);
    column->addWidget(box);
    EXPECT_TRUE(fieldError(box).isEmpty());
    EXPECT_EQ(box->findChild<QLabel*>(QStringLiteral("fieldError")), nullptr); // none made until needed
    setFieldError(box, QStringLiteral("<b>Required</b>"));
    page.show();
    auto* label = box->findChild<QLabel*>(QStringLiteral("fieldError"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(fieldError(box), QStringLiteral("<b>Required</b>"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_TRUE(edit->property("fieldInvalid").toBool());
    setFieldError(box, QString());
    EXPECT_TRUE(fieldError(box).isEmpty());
    // The label is hidden and not deleted, so the pointer found earlier can still be used here.
    EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(edit->property("fieldInvalid").toBool());
}

// Each case makes one sort of field and says how it changes; the loop sets an error, makes the
// change and expects both the error and the mark to go. The second round shows that a field still
// reacts after its first error has been cleared. The round number keeps values different where it
// matters: 150 then 151, or one row then the other.
TEST_F(FormKitTest, AFieldErrorLeavesAtTheFieldsNextChange)
{
    struct Case {
        const char* name;
        std::function<QWidget*()> make;    // the field given to labelledField
        std::function<void(QWidget*, int)> fill; // what the user (or the form) does to it, anew each round
    };
    const std::vector<IdComboBox::Item> items{{QStringLiteral("t1"), QStringLiteral("Rent")},
                                              {QStringLiteral("t2"), QStringLiteral("Fuel")}};
    // QComboBox sends activated only for a user's pick, not for setCurrentIndex, so the lambda
    // moves the index and then sends the signal itself.
    const auto pick = [](IdComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    const Case cases[] = {
        {"a line typed into", [] { return new QLineEdit; },
         [](QWidget* w, int) { QTest::keyClicks(static_cast<QLineEdit*>(w), QStringLiteral("S")); }},
        {"a line filled in by the form", [] { return new QLineEdit; },
         [](QWidget* w, int round) { static_cast<QLineEdit*>(w)->setText(QString::number(150 + round)); }},
        {"a note typed into", [] { return new QPlainTextEdit; },
         [](QWidget* w, int) { QTest::keyClicks(static_cast<QPlainTextEdit*>(w), QStringLiteral("x")); }},
        {"a drop-down picked from",
         [&] {
             auto* box = new IdComboBox(QStringLiteral("Select type"));
             box->setItems(items);
             return box;
         },
         [&](QWidget* w, int round) { pick(static_cast<IdComboBox*>(w), round); }},
        {"a drop-down inside a stack",
         [&] {
             // Here labelledField gets the stack and not the drop-down, which sits on its second
             // page behind a loading label. A change in the inner box must still clear the error.
             // The rounds pick row 1 and then row 0.
             auto* stack = new QStackedWidget;
             auto* box = new IdComboBox(QStringLiteral("Select type"));
             box->setItems(items);
             stack->addWidget(new QLabel(QStringLiteral("Loading…")));
             stack->addWidget(box);
             stack->setCurrentIndex(1);
             return stack;
         },
         [&](QWidget* w, int round) { pick(w->findChild<IdComboBox*>(), 1 - round); }},
        {"a date picked",
         [] { return new DateField; },
         [](QWidget* w, int) {
             auto* date = static_cast<DateField*>(w);
             // Accepts without selecting a day, so the day the picker opened on is the answer. In
             // the second round the field already has a day, and the answer must clear the error
             // again.
             date->openPicker()->accept();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget page;
        page.resize(480, 480);
        auto* column = new QVBoxLayout(&page);
        QWidget* field = c.make();
        QWidget* box = labelledField(QStringLiteral("Field *"), field, &page);
        column->addWidget(box);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        for (int round = 0; round < 2; ++round) { // and again once it has gone
            setFieldError(box, QStringLiteral("Required"));
            // Handles events for 20 ms without touching the field, so an error that went away
            // through mere painting, layout or focus would be noticed.
            spin(20);
            EXPECT_EQ(fieldError(box), QStringLiteral("Required")) << "round " << round; // nothing else takes it away
            c.fill(field, round);
            // Checked straight after the change with no further run of events, so the error has to
            // go as part of the change itself.
            EXPECT_TRUE(fieldError(box).isEmpty()) << "round " << round;
            EXPECT_FALSE(field->property("fieldInvalid").toBool()) << "round " << round;
        }
    }
}

// The look is a text property on the field: setFieldLook writes compact, and labelledField gives
// its field the form look. A plain line edit is the reference for the standard fill.
TEST_F(FormKitTest, FieldLooksAreOneThemeProperty)
{
    QLineEdit plain;
    QLineEdit compact;
    AppTheme::setFieldLook(&compact, FieldLook::Compact);
    QLineEdit inner;
    QWidget* field = labelledField(QStringLiteral("Notes"), &inner);
    EXPECT_EQ(inner.property(AppTheme::kFieldLookProperty).toString(), QStringLiteral("form"));
    EXPECT_EQ(compact.property(AppTheme::kFieldLookProperty).toString(), QStringLiteral("compact"));
    EXPECT_EQ(field->findChild<QLabel*>(QStringLiteral("fieldLabel"))->text(), QStringLiteral("Notes"));
    plain.resize(200, 40);
    compact.resize(200, 40);
    // The compact field is white; the standard one keeps the pale fill.
    const QImage a = test::render(plain);
    const QImage b = test::render(compact);
    // The point is the middle of an empty field of 200 by 40, so neither text nor border gets in
    // the way.
    EXPECT_EQ(b.pixelColor(100, 20).rgb(), theme::surface.rgb());
    EXPECT_EQ(a.pixelColor(100, 20).rgb(), theme::fieldFill.rgb());
    // inner is a local variable but has become a child inside field. Left there, it would be
    // deleted along with field and then destroyed a second time at the end of the scope.
    inner.setParent(nullptr);
    delete field;
    // An empty caption makes no label at all, so no blank line is left above the field.
    QWidget* bare = labelledField(QString(), new QLineEdit);
    EXPECT_EQ(bare->findChild<QLabel*>(QStringLiteral("fieldLabel")), nullptr);
    delete bare;
}
