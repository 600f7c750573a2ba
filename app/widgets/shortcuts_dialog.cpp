/*
 * Fills an overlay panel from the kSections table: a header with the close button, a divider, then
 * a heading and its rows for each section. show() is the way in and keeps a window from getting a
 * second copy. The table is display text only, so editing a key here changes what is listed and
 * not what any key does.
 */
#include "widgets/shortcuts_dialog.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace orv {

namespace {

// The keys are one string with a single space between them, as in "Ctrl P". A key name that itself
// held a space would be split into two chips.
struct Row {
    const char* action;
    const char* keys;
};
// An initializer_list only refers to its rows and does not own them. They last as long as
// kSections because each list is initialised in place there; a Section filled from a temporary
// list would be left pointing at dead rows.
struct Section {
    const char* title;
    std::initializer_list<Row> rows;
};

// Listed only: several of these keys are bound nowhere.
const Section kSections[] = {
    {"Navigation",
     {{"Go to Dashboard", ""}, {"Go to POS", ""}, {"Go to Inventory", ""}, {"Go to Sales", ""}, {"Search", ""}}},
    {"POS",
     {{"New Sale", "F2"},
      {"Toggle Barcode Mode", "F3"},
      {"Complete Sale", "F4"},
      {"Print Receipt", "Ctrl P"},
      {"Open POS in New Window", "Ctrl Shift N"}}},
    {"General", {{"Show Shortcuts", "Ctrl /"}}},
};

// One key in a small bordered box, in the monospaced face.
QLabel* keyChip(const QString& key, QWidget* parent)
{
    auto* chip = plainLabel(key, theme::monoFont(12), theme::onSurface, parent);
    chip->setObjectName(QStringLiteral("keyChip"));
    chip->setAlignment(Qt::AlignCenter);
    // A one-letter key such as "N" still gets a box of reasonable width, while a longer one such
    // as "Ctrl" can widen it.
    chip->setMinimumWidth(26);
    chip->setProperty("orvRole", QStringLiteral("keyChip"));
    return chip;
}

// Builds one line of the table: the action's name at the left and its key chips at the right. The
// row widget owns the label and the chips.
QWidget* shortcutRow(const QString& action, const QString& keys, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("shortcutRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 5, 0, 5);
    layout->setSpacing(4);
    auto* label = plainLabel(action, theme::font(theme::fontSizeBody), theme::onSurface, row);
    label->setObjectName(QStringLiteral("shortcutAction"));
    // The stretch gives the label all the spare width, which lines the chips up at the right edge
    // from row to row.
    layout->addWidget(label, 1);
    // "Ctrl Shift N" gives three chips; an empty key text gives one empty chip.
    for (const QString& part : keys.split(QLatin1Char(' ')))
        layout->addWidget(keyChip(part, row));
    return row;
}

} // namespace

ShortcutsDialog::ShortcutsDialog(QWidget* context) : OverlayDialog(context)
{
    setObjectName(QStringLiteral("shortcutsDialog"));
    // The title below is an ordinary label, so the dialog needs this name for screen readers to
    // announce it.
    setAccessibleName(QStringLiteral("Keyboard Shortcuts"));
    QWidget* body = panel();
    setPanelWidth(kPanelWidth);

    QVBoxLayout* column = panelLayout();
    column->setContentsMargins(24, 20, 24, 24);

    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new IconLabel(Icon::Keyboard, 22, theme::primary, body));
    auto* title = plainLabel(QStringLiteral("Keyboard Shortcuts"), theme::font(theme::fontSizeTitle, QFont::Bold),
                                   theme::onSurface, body);
    title->setObjectName(QStringLiteral("shortcutsTitle"));
    header->addWidget(title, 1);
    auto* close = new QToolButton(body);
    close->setObjectName(QStringLiteral("shortcutsClose"));
    close->setIcon(icons::icon(Icon::Close, theme::textMuted, 20));
    close->setIconSize(QSize(20, 20));
    close->setCursor(Qt::PointingHandCursor);
    close->setToolTip(QStringLiteral("Close"));
    close->setAutoRaise(true);
    close->setProperty("orvRole", QStringLiteral("closeButton"));
    // The close button ends the dialog through reject(), as a dismissal and not as an accepted
    // answer.
    connect(close, &QToolButton::clicked, this, &OverlayDialog::reject);
    header->addWidget(close);
    column->addLayout(header);

    column->addSpacing(14);
    auto* divider = new QFrame(body);
    // A QFrame with no shape set draws no line of its own; here it only supplies a strip one pixel
    // high.
    divider->setFixedHeight(1);
    divider->setProperty("orvRole", QStringLiteral("rule"));
    column->addWidget(divider);

    for (const Section& section : kSections) {
        column->addSpacing(16);
        QFont capitals = theme::font(11, QFont::DemiBold);
        // The font does the capitals, so the label's text() stays as written in the table, for
        // example "Navigation".
        capitals.setCapitalization(QFont::AllUppercase);
        capitals.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        auto* heading = plainLabel(QString::fromUtf8(section.title), capitals, theme::textMuted, body);
        heading->setObjectName(QStringLiteral("shortcutSection"));
        column->addWidget(heading);
        column->addSpacing(6);
        for (const Row& row : section.rows)
            column->addWidget(shortcutRow(QString::fromUtf8(row.action), QString::fromUtf8(row.keys), body));
    }
}

// Does nothing without a context. The test for an open overview is made per window, so two windows
// can each have one, and an open overlay of another kind does not prevent it.
void ShortcutsDialog::show(QWidget* context)
{
    if (!context)
        return;
    // One overview at a time.
    if (qobject_cast<ShortcutsDialog*>(OverlayDialog::openOver(context->window())))
        return;
    (new ShortcutsDialog(context))->open();
}

} // namespace orv
