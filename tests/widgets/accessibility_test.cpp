// The accessible faces of the kit's painted controls, read and pressed as an assistive tool does:
// a list table's rows, cells and row actions, the parts of a chip row and a segmented toggle, a
// line edit's icons, and the names a labelled field takes from its label.
#include "widgets/accessibility.h"

#include "support/accessible_tree.h"
#include "support/find_named.h"
#include "widget_test_util.h"
#include "widgets/date_field.h"
#include "widgets/doc_table.h"
#include "widgets/form_field.h"
#include "widgets/password_field.h"
#include "widgets/row_list_view.h"
#include "widgets/status_toggle.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTableView>
#include <QVBoxLayout>

#include <ostream>

// GoogleTest finds this by argument-dependent lookup in QString's own namespace, the global one,
// so it has to stand outside the unnamed namespace. Without it a failed comparison prints the
// string as a container, element by element.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace orv;
using orv::test::findAccessible;
using orv::test::namelessControls;
using orv::test::pressAccessible;

namespace {

// The theme is applied once, ahead of the first test, and shared by all of them.
class AccessibilityTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }
};

TEST_F(AccessibilityTest, ATableSaysItsRowsAndCellsAndPressesItsRowActions)
{
    QWidget page;
    auto* column = new QVBoxLayout(&page);
    auto* table = new DocTable({{QStringLiteral("Invoice #"), 1.0},
                                {QStringLiteral("Status"), 1.0},
                                {QStringLiteral("Actions"), 1.0}},
                               &page);
    column->addWidget(table);
    PillLook paid;
    paid.label = QStringLiteral("Paid");
    table->setRows({{DocCell::mono(QStringLiteral("#945")), DocCell::tinted(paid),
                     DocCell::actions({{Icon::Visibility, Qt::blue, QStringLiteral("View")},
                                       {Icon::Delete, Qt::red, QStringLiteral("Delete")}})},
                    {DocCell::mono(QStringLiteral("#946")), DocCell::badge(QStringLiteral("DRAFT"), BadgeVariant::neutral),
                     DocCell::actions({{Icon::Visibility, Qt::blue, QStringLiteral("View")}})}});
    // Needed for the press on a row further down, which expects rowClicked.
    table->setRowsClickable(true);
    page.resize(700, 400);
    page.show();

    // The table's face belongs to the inner view, not to the DocTable around it.
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(table->view());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Table);
    // Two rows and nothing else: the column titles are not children. The check is fatal because
    // the children are dereferenced next.
    ASSERT_EQ(face->childCount(), 2);
    QAccessibleInterface* row = face->child(0);
    EXPECT_EQ(row->role(), QAccessible::Row);
    // The row says its cells, the pill's words among them, and not its actions.
    EXPECT_EQ(row->text(QAccessible::Name), QStringLiteral("#945, Paid"));
    // The actions cell is missing from the row's name but still counts as its third child.
    ASSERT_EQ(row->childCount(), 3);
    EXPECT_EQ(row->child(1)->text(QAccessible::Name), QStringLiteral("Paid"));
    // The column's title becomes the cell's description, so "Paid" is heard together with what it
    // is about.
    EXPECT_EQ(row->child(1)->text(QAccessible::Description), QStringLiteral("Status"));
    // Child, index and parent have to agree in both directions, since an assistive tool may walk
    // the tree either way.
    EXPECT_EQ(face->indexOfChild(row), 0);
    EXPECT_EQ(row->parent(), face);
    EXPECT_EQ(face->child(0), row); // the same face each time it is asked

    QAccessibleInterface* actions = row->child(2);
    ASSERT_EQ(actions->childCount(), 2);
    QAccessibleInterface* remove = actions->child(1);
    EXPECT_EQ(remove->role(), QAccessible::Button);
    EXPECT_EQ(remove->text(QAccessible::Name), QStringLiteral("Delete"));
    // Each row can have a button with the same word on it. The description repeats the row's name
    // to tell which row this one acts on.
    EXPECT_EQ(remove->text(QAccessible::Description), QStringLiteral("#945, Paid"));
    // iconRect answers in the viewport's coordinates and an accessible face in screen coordinates,
    // hence the mapping before the two are compared.
    EXPECT_EQ(remove->rect().center(), table->view()->viewport()->mapToGlobal(table->iconRect(0, 2, 1).center()));

    QSignalSpy icons(table, &DocTable::iconClicked);
    QSignalSpy rows(table, &DocTable::rowClicked);
    ASSERT_TRUE(pressAccessible(remove));
    ASSERT_EQ(icons.size(), 1);
    // Row 0, column 2, icon 1, the second in its cell.
    EXPECT_EQ(icons[0], (QVariantList{0, 2, 1}));
    // The row spy is read only after both presses. Its single entry is row 1, so the press on
    // Delete in row 0 did not count as a click on that row too.
    ASSERT_TRUE(pressAccessible(face->child(1)));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0], QVariantList{1});
    EXPECT_TRUE(namelessControls(&page).isEmpty()) << namelessControls(&page).join('\n').toStdString();

    // New rows: the faces read them afresh; a row that went is no longer valid.
    table->setRows({{DocCell::mono(QStringLiteral("#947")), DocCell::badge(QStringLiteral("SENT"), BadgeVariant::blue),
                     DocCell::actions({})}});
    // The table's face was fetched before the rows changed and is asked again without a new query,
    // so it must not hold on to the old count.
    EXPECT_EQ(face->childCount(), 1);
    EXPECT_EQ(face->child(0)->text(QAccessible::Name), QStringLiteral("#947, SENT"));
    // This pointer is called after its row has gone. The face object therefore has to outlive the
    // row it spoke for and answer that it is not valid.
    EXPECT_FALSE(remove->isValid());
    EXPECT_FALSE(pressAccessible(remove));
    // Still the one click from before: the refused press emitted nothing.
    EXPECT_EQ(icons.size(), 1);
}

TEST_F(AccessibilityTest, TheSegmentsOfAToggleAreRadioButtonsThatChooseWhenPressed)
{
    // Each pair holds the value first and the words shown second. The face is named "Pending",
    // while value() gives "PENDING".
    StatusToggle toggle({{QStringLiteral("COMPLETED"), QStringLiteral("Completed")},
                         {QStringLiteral("PENDING"), QStringLiteral("Pending")}});
    // The starting value is set before the spy exists, so the single change counted below comes
    // from the press.
    toggle.setValue(QStringLiteral("COMPLETED"));
    toggle.resize(300, 40);
    toggle.show();
    QSignalSpy changed(&toggle, &StatusToggle::valueChanged);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&toggle);
    ASSERT_EQ(face->childCount(), 2);
    QAccessibleInterface* pending = face->child(1);
    EXPECT_EQ(pending->role(), QAccessible::RadioButton);
    EXPECT_EQ(pending->text(QAccessible::Name), QStringLiteral("Pending"));
    EXPECT_FALSE(pending->state().checked);
    EXPECT_TRUE(face->child(0)->state().checked);
    EXPECT_EQ(face->indexOfChild(pending), 1);
    ASSERT_TRUE(pressAccessible(pending));
    EXPECT_EQ(toggle.value(), QStringLiteral("PENDING"));
    EXPECT_EQ(changed.size(), 1);
    // The same face is asked again after the press, so its state has to be read from the toggle
    // each time and not stored.
    EXPECT_TRUE(pending->state().checked);
}

TEST_F(AccessibilityTest, ALabelledFieldIsNamedByItsLabel)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* email = new QLineEdit;
    auto* method = new QComboBox;
    method->addItem(QStringLiteral("Cash"));
    // A field made of several parts: the label is put on the container, but the keyboard goes to
    // the line edit inside it.
    auto* parts = new QWidget;
    auto* inner = new QLineEdit(parts);
    auto* amp = new QLineEdit;
    auto* day = new DateField;
    column->addWidget(labelledField(QStringLiteral("Email Address"), email));
    column->addWidget(labelledField(QStringLiteral("Entry Date *"), day));
    column->addWidget(labelledField(QStringLiteral("Payment Method *"), method));
    column->addWidget(labelledField(QStringLiteral("Valid Until"), parts));
    column->addWidget(labelledField(QStringLiteral("Terms & Conditions"), amp));
    form.show();

    EXPECT_EQ(QAccessible::queryAccessibleInterface(email)->text(QAccessible::Name), QStringLiteral("Email Address"));
    // A combo box's name is its value here; its label comes through the buddy's relation.
    QAccessibleInterface* combo = QAccessible::queryAccessibleInterface(method);
    // Each relation is a pair of a face and its kind, so `first` is the face of the label itself.
    const auto labels = combo->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), QStringLiteral("Payment Method *"));
    // A field of several parts names its input; an ampersand stays text, never a mnemonic.
    EXPECT_EQ(inner->accessibleName(), QStringLiteral("Valid Until"));
    // The name holds the plain ampersand, neither doubled nor dropped.
    EXPECT_EQ(amp->accessibleName(), QStringLiteral("Terms & Conditions"));
    // A QLabel with a buddy reads an ampersand as the mark of a shortcut key and draws it
    // differently. Such a label must stay without a buddy, so its field is named directly instead.
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->text().contains(u'&')) {
            EXPECT_EQ(label->buddy(), nullptr);
        }
    }
    EXPECT_TRUE(namelessControls(&form).isEmpty()) << namelessControls(&form).join('\n').toStdString();

    // A date field is a button that says its label and its day, and opens the calendar pressed.
    QAccessibleInterface* date = QAccessible::queryAccessibleInterface(day);
    EXPECT_EQ(date->role(), QAccessible::Button);
    // With no day chosen yet, the hint stands where the day will be.
    EXPECT_EQ(date->text(QAccessible::Name), QStringLiteral("Entry Date *: ") + DateField::kHint);
    day->setDate(QDate(2026, 3, 3));
    // The expected words come from day->text(), so the test does not depend on how a date is
    // written. The face was fetched before the date was set and must follow it.
    EXPECT_EQ(date->text(QAccessible::Name), QStringLiteral("Entry Date *: ") + day->text());
    ASSERT_TRUE(pressAccessible(date));
    // The dialog is looked for in the field's window, by object name, straight after the press and
    // without running the event loop.
    EXPECT_NE(test::named<OverlayDialog>(day->window(), QStringLiteral("datePicker")), nullptr);
}

TEST_F(AccessibilityTest, ALineEditsIconsAreNamedButtonsOrPictures)
{
    QWidget box;
    auto* column = new QVBoxLayout(&box);
    auto* search = new QLineEdit;
    search->setAccessibleName(QStringLiteral("Search products"));
    // Marked as decoration, this icon should turn up as a picture. The other one is not marked and
    // has to be a button. Empty icons will do, since only roles and names are compared.
    accessibility::setDecorative(search->addAction(QIcon(), QLineEdit::LeadingPosition));
    QAction* clear = search->addAction(QIcon(), QLineEdit::TrailingPosition);
    // The action has no text, so its tool tip is where the button's name has to come from.
    clear->setToolTip(QStringLiteral("Clear search"));
    auto* password = new PasswordField;
    password->setAccessibleName(QStringLiteral("Password"));
    column->addWidget(search);
    column->addWidget(password);
    box.show();

    QAccessibleInterface* searchFace = QAccessible::queryAccessibleInterface(search);
    // The icons are the children of the line edit, the leading one before the trailing one.
    ASSERT_EQ(searchFace->childCount(), 2);
    EXPECT_EQ(searchFace->child(0)->role(), QAccessible::Graphic);
    EXPECT_EQ(searchFace->child(1)->role(), QAccessible::Button);
    EXPECT_EQ(searchFace->child(1)->text(QAccessible::Name), QStringLiteral("Clear search"));
    QSignalSpy cleared(clear, &QAction::triggered);
    ASSERT_TRUE(pressAccessible(searchFace->child(1)));
    EXPECT_EQ(cleared.size(), 1);

    // The eye is searched for from the outer box by role and name, the way a tool would come upon
    // it, and not through PasswordField.
    QAccessibleInterface* eye = findAccessible(&box, QAccessible::Button, QStringLiteral("Show password"));
    ASSERT_NE(eye, nullptr);
    ASSERT_TRUE(pressAccessible(eye));
    EXPECT_FALSE(password->isObscured());
    // After the press the same face offers the opposite action.
    EXPECT_EQ(eye->text(QAccessible::Name), QStringLiteral("Hide password"));
    EXPECT_TRUE(namelessControls(&box).isEmpty()) << namelessControls(&box).join('\n').toStdString();
}

TEST_F(AccessibilityTest, AListsRowsAreItemsThatActivateWhenPressed)
{
    // The model is declared before the list and so outlives it. Its last row is empty because a
    // widget will stand there.
    QStringListModel model({QStringLiteral("Mpesa"), QStringLiteral("Cash"), QString()});
    RowListView list;
    list.setModel(&model);
    auto* pager = new QPushButton(QStringLiteral("Next page"));
    // A view takes an index widget only for an index of its own model, so setModel has to come
    // first. From here on the view owns the button.
    list.setIndexWidget(model.index(2), pager);
    list.resize(300, 200);
    list.show();
    QSignalSpy activated(&list, &RowListView::rowActivated);

    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&list);
    EXPECT_EQ(face->role(), QAccessible::List);
    QAccessibleInterface* cash = findAccessible(&list, QAccessible::ListItem, QStringLiteral("Cash"));
    ASSERT_NE(cash, nullptr);
    // A row's place among the children is its row in the model: "Cash" is 1 in both, as the
    // signal's argument confirms below.
    EXPECT_EQ(face->indexOfChild(cash), 1);
    ASSERT_TRUE(pressAccessible(cash));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated[0], QVariantList{1});
    // The row that holds a widget is that widget's: the pager's button shows in the tree, and
    // no empty item stands for its row.
    EXPECT_NE(findAccessible(&list, QAccessible::Button, QStringLiteral("Next page")), nullptr);
    // An item made for the empty third row would have no name and would be listed here.
    EXPECT_TRUE(namelessControls(&list).isEmpty()) << namelessControls(&list).join('\n').toStdString();
}

// Names, buddies and icon texts are for the bus alone: a form drawn with them and drawn again
// with every one of them taken away is the same picture.
TEST_F(AccessibilityTest, NamesAddNoVisibleText)
{
    QWidget form;
    auto* column = new QVBoxLayout(&form);
    auto* search = new QLineEdit;
    search->setPlaceholderText(QStringLiteral("Search products"));
    search->setAccessibleName(search->placeholderText());
    accessibility::setDecorative(search->addAction(QIcon(), QLineEdit::LeadingPosition));
    search->addAction(QIcon(), QLineEdit::TrailingPosition)->setToolTip(QStringLiteral("Clear search"));
    column->addWidget(search);
    column->addWidget(labelledField(QStringLiteral("Current Password"), new PasswordField));
    auto* method = new QComboBox;
    method->addItem(QStringLiteral("Cash"));
    column->addWidget(labelledField(QStringLiteral("Payment Method *"), method));
    column->addWidget(labelledField(QStringLiteral("Terms & Conditions"), new QLineEdit));
    // No caret: a blinking one would tell the two pictures apart.
    for (QWidget* w : form.findChildren<QWidget*>())
        w->setFocusPolicy(Qt::NoFocus);
    // A fixed size keeps the two pictures comparable whatever the size hints turn out to be.
    form.resize(360, 300);
    form.show();
    // Pending layout and style work is done before the first picture, so that it cannot show up
    // later as a difference.
    QCoreApplication::processEvents();
    const QImage named = form.grab().toImage();

    // Everything that serves only assistive tools is removed in turn: first the buddies, then the
    // names and the texts of the actions.
    for (QLabel* label : form.findChildren<QLabel*>())
        label->setBuddy(nullptr);
    for (QWidget* w : form.findChildren<QWidget*>()) {
        w->setAccessibleName(QString());
        for (QAction* action : w->actions())
            action->setText(QString());
    }
    // Any relayout or repaint the removal has caused gets its chance to show before the second
    // picture.
    QCoreApplication::processEvents();
    EXPECT_EQ(form.grab().toImage(), named);
}

// The walker itself: a button without a name, a painted control that takes the keyboard and says
// nothing, and an unlabelled combo box are each named as offenders.
TEST_F(AccessibilityTest, TheTreeWalkNamesEveryNamelessControl)
{
    QWidget box;
    box.setObjectName(QStringLiteral("box"));
    auto* column = new QVBoxLayout(&box);
    auto* bare = new QLineEdit;
    bare->setObjectName(QStringLiteral("bareField"));
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("bareCombo"));
    combo->addItem(QStringLiteral("Cash"));
    // A bare QWidget has the role Client and no name. The focus policy is what makes it count as a
    // control the user can reach.
    auto* painted = new QWidget;
    painted->setObjectName(QStringLiteral("paintedControl"));
    painted->setFocusPolicy(Qt::StrongFocus);
    painted->setMinimumSize(20, 20);
    // As nameless as the first field, but hidden below. The count of three shows that the walk
    // leaves it out.
    auto* hidden = new QLineEdit;
    column->addWidget(bare);
    column->addWidget(combo);
    column->addWidget(painted);
    column->addWidget(hidden);
    box.show();
    hidden->hide();

    const QStringList found = namelessControls(&box);
    // Fatal, because the three entries are indexed next.
    ASSERT_EQ(found.size(), 3) << found.join('\n').toStdString();
    // An entry starts with the role and the place and holds the object name after a `#`, which
    // leads a developer to the widget. The order is the one in which the controls were added.
    EXPECT_TRUE(found[0].startsWith(QStringLiteral("EditableText at ")) && found[0].contains(QStringLiteral("#bareField")));
    EXPECT_TRUE(found[1].startsWith(QStringLiteral("ComboBox at ")) && found[1].contains(QStringLiteral("#bareCombo")));
    EXPECT_TRUE(found[2].startsWith(QStringLiteral("Client at ")) && found[2].contains(QStringLiteral("#paintedControl")));
}

} // namespace
