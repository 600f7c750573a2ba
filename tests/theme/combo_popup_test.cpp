// Every drop-down of the themed application opens tall enough for its entries, up to ten before
// it scrolls, whichever entry is chosen and whatever look the box has: the kit's id box and the
// plain boxes of the forms.
#include "theme/app_theme.h"

#include "../widgets/widget_test_util.h"
#include "widgets/id_combo_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>

namespace orv::test {
namespace {

// Holds the themed page that each box is placed on. The page is shown and exposed before a test
// body runs, because a popup is positioned from a box that is on screen.
class ComboPopupTest : public testing::Test {
protected:
    void SetUp() override
    {
        applyTheme();
        page.resize(600, 500);
        new QVBoxLayout(&page);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    void TearDown() override
    {
        // An open popup is a window of its own, so it is closed here while its box still exists;
        // page destroys the boxes later.
        for (QComboBox* box : page.findChildren<QComboBox*>())
            box->hidePopup();
    }

    // Rows shown whole in the open popup.
    static int rowsInView(QComboBox* box)
    {
        QAbstractItemView* view = box->view();
        const QRect shown = view->viewport()->rect();
        int whole = 0;
        for (int i = 0; i < box->count(); ++i) {
            const QRect row = view->visualRect(view->model()->index(i, 0));
            // visualRect() is in viewport coordinates, so a row counts only if both its edges lie
            // inside. With a viewport from 0 to 99 and rows 30 high, rows 0 to 2 count and row 3,
            // from 90 to 119, does not. The height test drops the empty rectangle of a row that is
            // not laid out: its top is 0 and its bottom -1, which would pass the other two tests.
            if (row.height() > 0 && row.top() >= shown.top() && row.bottom() <= shown.bottom())
                ++whole;
        }
        return whole;
    }

    QWidget page;
};

struct PopupCase {
    const char* name;
    int entries;
    int chosen; // -1: nothing chosen
    FieldLook look;
    // Chooses the class under test: IdComboBox if true, a plain QComboBox if false.
    bool idBox;
};

class ComboPopup : public ComboPopupTest, public testing::WithParamInterface<PopupCase> {};

TEST_P(ComboPopup, OpensTallEnoughForItsEntries)
{
    const PopupCase& c = GetParam();
    QComboBox* box = nullptr;
    if (c.idBox) {
        auto* id = new IdComboBox(QStringLiteral("Select payment method"), &page);
        std::vector<IdComboBox::Item> items;
        // Ids count from 0 and the shown texts from 1: the first item is "id0" with "Entry 1".
        for (int i = 0; i < c.entries; ++i)
            items.push_back({QStringLiteral("id%1").arg(i), QStringLiteral("Entry %1").arg(i + 1)});
        id->setItems(items);
        if (c.chosen >= 0)
            id->setChosenId(QStringLiteral("id%1").arg(c.chosen));
        box = id;
    } else {
        box = new QComboBox(&page);
        for (int i = 0; i < c.entries; ++i)
            box->addItem(QStringLiteral("Entry %1").arg(i + 1));
        // Needed even for a plain choice other than the first, since adding an entry to an empty
        // QComboBox already selects it. An index of -1 would clear the choice.
        box->setCurrentIndex(c.chosen);
    }
    AppTheme::setFieldLook(box, c.look);
    page.layout()->addWidget(box);
    // Lets the layout place and size the box before the popup opens from it.
    QCoreApplication::processEvents();
    box->showPopup();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->view()->window()));
    QCoreApplication::processEvents();
    // Three entries expect 3 rows and no scrolling; ten expect 10, still without scrolling; twelve
    // expect 10 rows and a scroll bar with a range above 0.
    const int expected = std::min(c.entries, 10);
    EXPECT_EQ(rowsInView(box), expected);
    EXPECT_EQ(box->view()->verticalScrollBar()->maximum() > 0, c.entries > 10);
    // The file name is built from the chosen index and the entry count, so a new case that repeats
    // such a pair would share its name with an old one.
    saveShot(box->view()->window()->grab().toImage(),
             QStringLiteral("combo_popup_%1_of_%2").arg(c.chosen).arg(c.entries));
}

INSTANTIATE_TEST_SUITE_P(
    Looks, ComboPopup,
    testing::Values(PopupCase{"three payment methods, none chosen", 3, -1, FieldLook::Form, true},
                    PopupCase{"three payment methods, the last chosen", 3, 2, FieldLook::Form, true},
                    PopupCase{"debit or credit", 2, 0, FieldLook::Finance, false},
                    PopupCase{"debit or credit, credit chosen", 2, 1, FieldLook::Finance, false},
                    PopupCase{"adjustment types", 3, 0, FieldLook::Form, false},
                    PopupCase{"tax categories", 4, 1, FieldLook::Inline, false},
                    PopupCase{"plain look", 5, 4, FieldLook::Standard, false},
                    PopupCase{"ten fit", 10, 9, FieldLook::Compact, true},
                    PopupCase{"twelve scroll after ten", 12, 0, FieldLook::Form, false}),
    [](const testing::TestParamInfo<PopupCase>& info) {
        // GoogleTest accepts only letters, digits and underscores here, and the results must stay
        // unique. "debit or credit, credit chosen" becomes "debit_or_credit__credit_chosen", the
        // comma and the space each giving an underscore.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

} // namespace
} // namespace orv::test
