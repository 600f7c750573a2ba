/*
 * Builds the application's look from the colour and size constants in the header and hands it to
 * Qt. light() is the entry point: it registers the compiled-in resources, then applies palette(),
 * the theme font and styleSheet() to the application, and lastly sets up the focus ring and the
 * one-line text fields. The palette and the sheet draw on the same constants, so one changed
 * colour reaches both. After that, setFieldLook() restyles a single field through a dynamic
 * property that selectors in the sheet match. The font, measuring and css() helpers keep no state
 * and also serve code that paints by itself.
 */
#include "theme/app_theme.h"

#include <QStyle>
#include <QWidget>
#include "theme/focus_ring.h"
#include "widgets/single_line.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QtMath>

// Outside any namespace, as the resource macro needs.
static void initThemeResources()
{
    // The argument is the base name of the .qrc file, so renaming that file means changing it
    // here. The explicit call matters when the resources are linked from a static library, where
    // the linker can drop their automatic registration; the sheet's :/theme/ arrow images would
    // then not be found.
    Q_INIT_RESOURCE(resources);
}

namespace orv {

namespace theme {

// The order is the order of preference: Qt takes the first family it can match, so a new fallback
// belongs where it should rank.
QStringList fontFamilies()
{
    return {QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans"),
            QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
}

// Kept apart from fontFamilies() because key labels need fixed-width faces. Here too the first
// match wins.
QStringList monoFamilies()
{
    return {QStringLiteral("Consolas"), QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
            QStringLiteral("Liberation Mono"), QStringLiteral("Courier New")};
}

// Sets the size in pixels rather than points, so text keeps its proportion to the pixel paddings
// and radii of the sheet. The size must be above zero: Qt warns about any other value and leaves
// the font's size as it was.
QFont font(int pixelSize, QFont::Weight weight)
{
    QFont f;
    f.setFamilies(fontFamilies());
    f.setPixelSize(pixelSize);
    f.setWeight(weight);
    return f;
}

// Takes no weight, so the result has QFont's normal one. As in font(), the pixel size must be
// positive.
QFont monoFont(int pixelSize)
{
    QFont f;
    f.setFamilies(monoFamilies());
    // Steers Qt's font matching towards a fixed-width face when none of the listed families is
    // installed.
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(pixelSize);
    return f;
}

// Measures the advance, meaning how far the pen moves, in fractions of a pixel and rounds up:
// 57.25 becomes 58, so a box of the returned width never falls short of it. Empty text gives 0
// without building font metrics. Like other font measuring in Qt, it needs the application object
// to exist.
int textWidth(const QFont& font, const QString& text)
{
    return text.isEmpty() ? 0 : qCeil(QFontMetricsF(font).horizontalAdvance(text));
}

// Decides with textWidth(), so the test uses the same rounding as code that sizes boxes with it:
// text that advances 80.25 counts as 81 and is cut for a width of 80, but returned unchanged for
// 81.
QString fitText(const QFont& font, const QString& text, int width)
{
    if (textWidth(font, text) <= width)
        return text;
    // A layout short of room can arrive at a negative width; it is treated as 0.
    return QFontMetrics(font).elidedText(text, Qt::ElideRight, qMax(0, width));
}

// An opaque colour gives the short form, so primary becomes "#15803d". A translucent one keeps its
// alpha: primaryShadow, with alpha 0x55, becomes "rgba(21,128,61,85)".
QString css(const QColor& c)
{
    // HexRgb leaves the alpha out, so this form is used only where no alpha is lost.
    if (c.alpha() == 255)
        return c.name(QColor::HexRgb);
    // The alpha is written on Qt's 0 to 255 scale, not as the 0 to 1 fraction of web CSS.
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

} // namespace theme

// Gives widgets and painting code that ask the palette the same colours as the style sheet. Roles
// not set here, such as LinkVisited, keep Qt's default.
QPalette AppTheme::palette()
{
    using namespace theme;
    QPalette p;
    // The three groups get the same colours, so a selection, for example, stays green when its
    // window loses focus. The disabled text colours are changed after the loop.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, pageBackground);
        p.setColor(group, QPalette::WindowText, onSurface);
        p.setColor(group, QPalette::Base, surface);
        p.setColor(group, QPalette::AlternateBase, pageBackground);
        p.setColor(group, QPalette::Text, onSurface);
        p.setColor(group, QPalette::Button, surface);
        p.setColor(group, QPalette::ButtonText, onSurface);
        p.setColor(group, QPalette::Highlight, primary);
        p.setColor(group, QPalette::HighlightedText, onPrimary);
        // Tool tips invert the page: the dark text colour becomes the ground and the white surface
        // the text, matching the QToolTip rule in the sheet.
        p.setColor(group, QPalette::ToolTipBase, onSurface);
        p.setColor(group, QPalette::ToolTipText, surface);
        p.setColor(group, QPalette::PlaceholderText, textMuted);
        p.setColor(group, QPalette::Link, primary);
        p.setColor(group, QPalette::Mid, border);
        p.setColor(group, QPalette::Light, surface);
        // A factor of 120 divides the brightness by 1.2, so the brightest channel of border goes
        // from 236 to about 197, and bevels drawn by the style get a visible darker side.
        p.setColor(group, QPalette::Dark, border.darker(120));
    }
    // These must follow the loop, which has just given the disabled group the normal text colour.
    // Placeholder text needs no such line, being muted in all groups already.
    p.setColor(QPalette::Disabled, QPalette::WindowText, textMuted);
    p.setColor(QPalette::Disabled, QPalette::Text, textMuted);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, textMuted);
    return p;
}

// Returns the sheet with its @ tokens filled in. Where rules have equal weight, the later one
// wins, so their order counts: a focused invalid "inline" field keeps the danger colour, its
// invalid rule coming after the focus rule, while in the "form" look the focus rule comes last and
// wins. Those looks, like "compact" and "finance", take one pixel off the padding when the focus
// edge grows from 1 to 2, so the text doesn't shift: 1 + 8 becomes 2 + 7.
QString AppTheme::styleSheet()
{
    using namespace theme;
    // Only standard controls are styled here; the shared controls paint themselves.
    QString s = QStringLiteral(R"(
QToolTip { color: @surface; background: @onSurface; border: none; padding: 4px 8px; border-radius: 4px; }

QFrame[orvRole="card"] { background: @surface; border: 1px solid @border; border-radius: @radiusCardpx; }
QFrame[orvRole="formCard"] { background: @surface; border: 1px solid @selectedEdge; border-radius: @radiusCardpx; }
QFrame[orvRole="paleBox"] { background: @pageBackground; border: 1px solid @border; border-radius: 8px; }
QFrame[orvRole="chosenBox"] { background: @selectedFill; border: 1px solid @selectedEdge; border-radius: 10px; }
QFrame#divider { background: @border; border: none; min-height: 1px; max-height: 1px; }
QFrame[orvRole="greenCard"] { background: #E7F6EE; border: 1px solid @selectedEdge; border-radius: 14px; }
QFrame[orvRole="headerBand"] { background: @surface; border: none; border-bottom: 1px solid @border; }
QFrame[orvRole="tabStrip"] { background: @surface; border: none; border-bottom: 1px solid @border; }
QFrame[orvRole="rule"] { background: @border; border: none; }
QFrame[orvRole="dangerBox"] { background: @dangerGround; border: 1px solid @dangerEdge; border-radius: 12px; }
QFrame[orvRole="paleTile"] { background: @pageBackground; border: none; border-radius: 8px; }
QFrame[orvRole="dialogCard"] { background: @surface; border: none; border-radius: 16px; }
QFrame[orvRole="scannerBanner"] { background: #DCFCE7; border: none; }
QFrame[orvRole="pickerBox"] { background: @fieldFill; border: 1px solid @border; border-radius: 10px; }
QFrame[orvRole="pickerBox"][orvChosen="true"] { border-color: #86EFAC; }
QWidget[orvRole="page"] { background: @pageBackground; }
QWidget[orvRole="clearPage"] { background: transparent; }
QWidget[orvRole="cartPanel"] { background: @surface; border: none; border-left: 1px solid @border; }
QLabel[orvRole="avatarTile"] { background: @primary; color: @onPrimary; border-radius: 8px; }
QLabel[orvRole="keyChip"] { color: @onSurface; background: @pageBackground; border: 1px solid #D5DBD7; border-radius: 5px; padding: 2px 7px; }
QToolButton[orvRole="closeButton"] { border: none; border-radius: 6px; padding: 4px; }
QToolButton[orvRole="closeButton"]:hover { background: @hoverFill; }
QLabel[orvRole="paperChip"] { color: @textDarkGrey; background: @hoverFill; border: 1px solid @border; border-radius: 8px; padding: 6px 16px; }
QLabel[orvRole="paperChip"][orvChosen="true"] { color: @onPrimary; background: @primary; border-color: @primary; }
QScrollArea[orvRole="sidebarScroll"], QScrollArea[orvRole="sidebarScroll"] > QWidget > QWidget { background: transparent; }
QScrollArea[orvRole="sidebarScroll"] QScrollBar:vertical { width: 6px; background: transparent; }
QScrollArea[orvRole="sidebarScroll"] QScrollBar::handle:vertical { background: rgba(255,255,255,40); border-radius: 3px; min-height: 24px; }
QScrollArea[orvRole="sidebarScroll"] QScrollBar::add-line, QScrollArea[orvRole="sidebarScroll"] QScrollBar::sub-line { height: 0; }

QLineEdit, QTextEdit, QPlainTextEdit, QAbstractSpinBox, QComboBox, QDateEdit {
    background: @fieldFill; color: @onSurface; border: 1px solid @border; border-radius: @radiusFieldpx;
    padding: 8px 12px; selection-background-color: @primary; selection-color: @onPrimary;
}
QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus, QAbstractSpinBox:focus, QComboBox:focus, QDateEdit:focus {
    border: 1px solid @primary;
}
QLineEdit:disabled, QTextEdit:disabled, QAbstractSpinBox:disabled, QComboBox:disabled { color: @textMuted; }
/* A drop-down inside a box that draws the field itself. */
QComboBox[orvRole="bare"], QComboBox[orvRole="bare"]:focus { border: none; background: transparent; padding: 4px 4px; }
QLineEdit[fieldLook="form"], QComboBox[fieldLook="form"], QDateEdit[fieldLook="form"], QPlainTextEdit[fieldLook="form"],
QTextEdit[fieldLook="form"] {
    background: @fieldFill; border: 1px solid @fieldEdge; border-radius: 8px; padding: 8px 12px;
}
QLineEdit[fieldLook="form"][fieldInvalid="true"], QComboBox[fieldLook="form"][fieldInvalid="true"] { border-color: @danger; }
QLineEdit[fieldLook="form"][lineTotal="true"] { background: @hoverFill; color: @textDarkGrey; }
QLineEdit[fieldLook="compact"], QComboBox[fieldLook="compact"], QDateEdit[fieldLook="compact"] {
    background: @surface; border: 1px solid @fieldEdge; border-radius: 6px; padding: 4px 8px;
}
QLineEdit[fieldLook="form"]:focus, QComboBox[fieldLook="form"]:focus, QDateEdit[fieldLook="form"]:focus,
QPlainTextEdit[fieldLook="form"]:focus, QTextEdit[fieldLook="form"]:focus {
    border: 2px solid @primary; padding: 7px 11px;
}
QLineEdit[fieldLook="form"][fieldAccent="violet"]:focus { border: 2px solid #7C3AED; padding: 7px 11px; }
QLineEdit[fieldLook="compact"]:focus, QComboBox[fieldLook="compact"]:focus, QDateEdit[fieldLook="compact"]:focus {
    border: 2px solid @primary; padding: 3px 7px;
}
QLineEdit[fieldLook="inline"], QComboBox[fieldLook="inline"], QDateEdit[fieldLook="inline"], QPlainTextEdit[fieldLook="inline"] {
    background: @fieldFill; border: 1px solid @border; border-radius: 8px; padding: 8px 12px; font-size: 13px;
}
QLineEdit[fieldLook="inline"]:focus, QComboBox[fieldLook="inline"]:focus, QDateEdit[fieldLook="inline"]:focus,
QPlainTextEdit[fieldLook="inline"]:focus {
    border: 2px solid @primary; padding: 7px 11px;
}
QLineEdit[fieldLook="inline"][fieldInvalid="true"], QComboBox[fieldLook="inline"][fieldInvalid="true"] { border-color: @danger; }
QLineEdit[fieldLook="finance"], QComboBox[fieldLook="finance"], QPlainTextEdit[fieldLook="finance"] {
    background: #F8FAFC; border: 1px solid @border; border-radius: 9px; padding: 6px 10px;
}
QLineEdit[fieldLook="finance"]:focus, QComboBox[fieldLook="finance"]:focus, QPlainTextEdit[fieldLook="finance"]:focus {
    border: 2px solid @primary; padding: 5px 9px;
}
QLineEdit[fieldLook="finance"][fieldInvalid="true"], QComboBox[fieldLook="finance"][fieldInvalid="true"] { border-color: @danger; }
QLineEdit[stripField="true"] { background: @surface; }
QLineEdit[stripField="true"][dense="true"] { padding: 6px 10px; }
QLineEdit[stripField="true"][dense="true"]:focus { border: 2px solid @primary; padding: 5px 9px; }
/* Every drop-down opens as a list under (or over) its box, as tall as its entries up to ten before
   it scrolls, whichever entry is chosen (the menu-like popup ignores the ten and sits its chosen
   entry over the box, which can cut the list). */
QComboBox { combobox-popup: 0; }
QComboBox::drop-down { border: none; width: 24px; subcontrol-origin: padding; subcontrol-position: center right; }
QComboBox::down-arrow { image: url(:/theme/chevron_down.svg); width: 12px; height: 12px; }
QComboBox::down-arrow:disabled { image: url(:/theme/chevron_down_muted.svg); }
QComboBox QAbstractItemView {
    background: @surface; border: 1px solid @border; selection-background-color: @hoverFill;
    selection-color: @onSurface; outline: none;
}
QComboBox QAbstractItemView::item { min-height: 20px; padding: 6px 12px; border: none; }
QComboBox QAbstractItemView::item:selected { background: @hoverFill; color: @onSurface; }

QPushButton {
    outline: none; background: @surface; color: @textDarkGrey; border: 1px solid @border; border-radius: @radiusButtonpx;
    padding: 8px 16px;
}
QPushButton:hover { background: @hoverFill; }
QPushButton:pressed { background: @border; }
QPushButton:disabled { color: @textMuted; }
QPushButton[flat="true"] { background: transparent; border: none; color: @primary; padding: 6px 10px; }
QPushButton[flat="true"]:hover { background: @hoverFill; }

QCheckBox, QRadioButton { color: @onSurface; spacing: 8px; }

QTabBar::tab { background: transparent; color: @textMuted; padding: 8px 16px; border: none; }
QTabBar::tab:selected { color: @primary; border-bottom: 2px solid @primary; }

QHeaderView::section {
    background: @pageBackground; color: @textMuted; border: none; border-bottom: 1px solid @border;
    padding: 8px 12px; font-weight: 600;
}
/* A table short of width draws its cells closer; the headings follow them. */
QTableView[cellLook="compact"] QHeaderView::section { padding: 8px 6px; }
/* The reports' column headings: small bold grey capitals on the reports' pale band. */
QTableView[headingLook="report"] QHeaderView, QTableView[headingLook="report"] QHeaderView::section {
    font-size: 10px; font-weight: 700; color: #8B978F; background: #F8FAFC;
}
/* The finance lists' column headings: small bold grey capitals. */
QTableView[headingLook="finance"] QHeaderView, QTableView[headingLook="finance"] QHeaderView::section {
    font-size: 11px; font-weight: 700;
}
/* The customers lists' column headings: small bold grey capitals. */
QTableView[headingLook="customers"] QHeaderView, QTableView[headingLook="customers"] QHeaderView::section {
    font-size: 10px; font-weight: 700; color: #8B978F;
}
QTableView, QListView, QTreeView {
    background: @surface; border: none; gridline-color: @border; selection-background-color: @hoverFill;
    selection-color: @onSurface; outline: none;
}

QMenu { background: @surface; border: 1px solid @border; border-radius: 8px; padding: 4px; }
QMenu::item { padding: 8px 16px; border-radius: 6px; color: @onSurface; }
QMenu::item:selected { background: @hoverFill; }
QMenu::item:disabled { color: @textMuted; background: transparent; }
QMenu::separator { height: 1px; background: @border; margin: 4px 8px; }

QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: #C9D1CC; border-radius: 4px; min-height: 32px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }
QScrollBar::handle:horizontal { background: #C9D1CC; border-radius: 4px; min-width: 32px; margin: 2px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }

QScrollArea { background: transparent; border: none; }
QFrame#productFormHeader { background: @surface; border: none; border-bottom: 1px solid @border; }
QListView#etimsResults { background: @surface; border: 1px solid @border; border-radius: 8px; }

QFrame#settingsTabStrip { background: @surface; border: none; border-bottom: 1px solid @border; }
QFrame#settingsSideMenu { background: @surface; border: none; border-right: 1px solid @border; }
QListView#cardList, QListView#pickerList, QListView#accountList, QListView#categoryList,
QListView#invoiceResultList, QListView#messageTiles { background: transparent; }
QFrame#infoNotice { background: #EFF6FF; border: 1px solid #BFDBFE; border-radius: 8px; }
QDialog { background: @surface; }

QScrollArea#loginScroll, QWidget#loginPage { background: transparent; }
QScrollArea#loginScroll QScrollBar:vertical { width: 8px; background: transparent; }
QScrollArea#loginScroll QScrollBar::handle:vertical { background: rgba(21,128,61,70); border-radius: 4px; min-height: 24px; }
QFrame#loginCard { background: @surface; border-radius: 16px; }
QFrame#loginBanner { background: @dangerGround; border: 1px solid @dangerEdge; border-radius: 10px; }
QLineEdit[orvRole="loginField"] {
    background: @fieldFill; color: @onSurface; border: 1px solid #D6DDD9; border-radius: 10px;
    padding: 0 10px; min-height: 44px; font-size: 14px;
}
QLineEdit[orvRole="loginField"]:focus { border: 2px solid @primary; }
QLineEdit[orvRole="loginField"][orvFailed="true"] { border: 1px solid @danger; }
)");
    // Each token used in the sheet needs an entry here, or it reaches Qt's parser as it stands.
    // Where one name begins another, the longer goes first: replacing "@danger" before
    // "@dangerGround" would leave "#dc2626Ground". Radii are bare numbers because the sheet writes
    // the unit after the token, so "@radiusCardpx" becomes "12px".
    const std::pair<const char*, QString> values[] = {
        {"@surface", css(surface)},
        {"@onSurface", css(onSurface)},
        {"@onPrimary", css(onPrimary)},
        {"@primary", css(primary)},
        {"@border", css(border)},
        {"@fieldFill", css(fieldFill)},
        {"@fieldEdge", css(QColor(0xD5, 0xDB, 0xD7))},
        {"@hoverFill", css(hoverFill)},
        {"@textMuted", css(textMuted)},
        {"@textDarkGrey", css(textDarkGrey)},
        {"@pageBackground", css(pageBackground)},
        {"@dangerGround", css(dangerGround)},
        {"@dangerEdge", css(dangerEdge)},
        {"@danger", css(danger)},
        {"@selectedFill", css(selectedFill)},
        {"@selectedEdge", css(selectedEdge)},
        {"@danger", css(danger)},
        {"@radiusCard", QString::number(radiusCard)},
        {"@radiusField", QString::number(radiusField)},
        {"@radiusButton", QString::number(radiusButton)},
    };
    // Plain, case-sensitive text replacement in table order, with no notion of where a name ends.
    // No value contains an @, so text already filled in is not replaced again.
    for (const auto& [key, value] : values)
        s.replace(QLatin1String(key), value);
    return s;
}

// Stores the look as a dynamic property and has the style evaluate the field again. The strings
// must match the sheet's fieldLook selectors exactly, and a new look needs both a case here and
// rules there. Those rules also name widget classes: "compact", for example, covers line edits,
// combo boxes and date edits, so a QPlainTextEdit given it keeps the standard rules.
void AppTheme::setFieldLook(QWidget* field, FieldLook look)
{
    if (!field)
        return;
    switch (look) {
    case FieldLook::Standard:
        // An invalid QVariant removes the dynamic property, so no fieldLook selector matches and
        // the general field rules apply again.
        field->setProperty(kFieldLookProperty, QVariant());
        break;
    case FieldLook::Form:
        field->setProperty(kFieldLookProperty, QStringLiteral("form"));
        break;
    case FieldLook::Compact:
        field->setProperty(kFieldLookProperty, QStringLiteral("compact"));
        break;
    case FieldLook::Inline:
        field->setProperty(kFieldLookProperty, QStringLiteral("inline"));
        break;
    case FieldLook::Finance:
        field->setProperty(kFieldLookProperty, QStringLiteral("finance"));
        break;
    }
    // Qt does not re-evaluate property selectors when a property changes, so the old styling is
    // taken off and the rules are matched anew. This happens even when the look stays the same,
    // and it also picks up other properties set beforehand, such as fieldAccent.
    field->style()->unpolish(field);
    field->style()->polish(field);
    field->update();
}

// Needs a constructed QApplication and is meant to run before the first window shows, so widgets
// start out in the theme.
void AppTheme::light(QApplication& app)
{
    // Comes first so that the images the sheet refers to are registered before any widget is
    // styled with it.
    initThemeResources();
    app.setPalette(palette());
    // Uses font()'s defaults, 14 pixels at normal weight; widgets without a font of their own or a
    // font-size rule in the sheet inherit it.
    app.setFont(theme::font());
    app.setStyleSheet(styleSheet());
    FocusRing::install(app);
    keepLineEditsOnOneLine(app);
}

} // namespace orv
