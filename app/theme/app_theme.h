#pragma once
// The application's one light theme: named colours and sizes for code that paints, plus the
// palette, font and style sheet applied once to the whole application.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <QStringList>

class QApplication;
class QWidget;

namespace orv {

namespace theme {

// Identity colours.
inline const QColor primary{0x15, 0x80, 0x3D};
inline const QColor onPrimary{Qt::white};
inline const QColor secondary{0x12, 0x7A, 0x39};
inline const QColor onSecondary{Qt::white};
inline const QColor error{0xB0, 0x00, 0x20};
inline const QColor onError{Qt::white};
inline const QColor surface{Qt::white};
inline const QColor onSurface{0x0F, 0x17, 0x14};
inline const QColor pageBackground{0xF4, 0xF7, 0xF5};
inline const QColor border{0xE8, 0xEC, 0xE9};
inline const QColor chrome{0x0C, 0x16, 0x11};      // sidebar, status bar, behind the content
inline const QColor chromeDark{0x0A, 0x12, 0x0E};  // title bar

// The primary button's vertical gradient and shadow.
inline const QColor gradientTop{0x22, 0xC5, 0x5E};
inline const QColor gradientBottom{0x12, 0x7A, 0x39};
inline const QColor primaryShadow{0x15, 0x80, 0x3D, 0x55};

// A chosen tab, menu entry or card: a light green ground, a paler one with a green edge.
inline const QColor selectedGround{0xDC, 0xFC, 0xE7};
inline const QColor selectedFill{0xF0, 0xFD, 0xF4};
inline const QColor selectedEdge{0xBB, 0xF7, 0xD0};

// Text shades.
inline const QColor textMuted{0x6B, 0x76, 0x70};      // captions, subtitles, hints
inline const QColor textDarkGrey{0x37, 0x41, 0x3C};   // outlined buttons
inline const QColor fieldFill{0xF7, 0xF9, 0xF8};      // filled text fields
inline const QColor hoverFill{0xF1, 0xF4, 0xF2};

// Message bars.
inline const QColor messageError{0xE1, 0x1D, 0x48};
inline const QColor messageSuccess{0x16, 0xA3, 0x4A}; // every confirmation, on every screen
inline const QColor messageInfo{0x1F, 0x2A, 0x24};

// Failures: red text and icons, banners on a pale red ground with a light red edge.
inline const QColor danger{0xDC, 0x26, 0x26};
inline const QColor dangerGround{0xFE, 0xF2, 0xF2};
inline const QColor dangerEdge{0xFE, 0xCA, 0xCA};

// The window's close button under the pointer.
inline const QColor closeHover{0xE8, 0x11, 0x23};

// On the dark chrome: muted text and the offline tone.
inline const QColor chromeTextMuted{0x8A, 0x96, 0x8F};
inline const QColor offlineAmber{0xF5, 0x9E, 0x0B};

// Sizes in logical pixels.
inline constexpr int fontSizeBody = 14;
inline constexpr int fontSizeSmall = 12;
inline constexpr int fontSizeCaption = 13;
inline constexpr int fontSizeTitle = 18;
inline constexpr int fontSizeHeadline = 24;
inline constexpr int radiusCard = 12;
inline constexpr int radiusButton = 10;
inline constexpr int radiusButtonCompact = 8;
inline constexpr int radiusField = 10;
inline constexpr int radiusChip = 6;
inline constexpr int borderWidth = 1;

// "Segoe UI" first; on systems without it, the closest common sans-serif faces.
QStringList fontFamilies();
// The monospaced face of key labels: "Consolas" first.
QStringList monoFamilies();

// A font of the theme's family at a pixel size and weight.
QFont font(int pixelSize = fontSizeBody, QFont::Weight weight = QFont::Normal);
QFont monoFont(int pixelSize = fontSizeSmall);

// Width text needs in font, rounded up (integer advances can fall short by a fraction).
int textWidth(const QFont& font, const QString& text);
// text when it fits in width, else cut with an ellipsis.
QString fitText(const QFont& font, const QString& text, int width);

// "#rrggbb" / "rgba(r,g,b,a)" for style sheets.
QString css(const QColor& c);

} // namespace theme

// The looks of form fields, chosen by the "fieldLook" property the style sheet keys on: Form is
// the labelled field of document forms (grey edge, green and thicker while focused, pale fill);
// Compact the denser field inside a line table (same edges, white fill, tighter padding).
// Inline is the field of the inventory tabs' inline forms: 13 px text, a pale fill, a thin light
// edge, green while focused. Finance is the dense field of the accounting and expense forms: a
// cool pale fill, a 9 px light edge, green while focused.
enum class FieldLook { Standard, Form, Compact, Inline, Finance };

class AppTheme {
public:
    static constexpr const char* kFieldLookProperty = "fieldLook";
    // Set to "violet" on a form field (before its look) for the violet focus edge of login forms.
    static constexpr const char* kFieldAccentProperty = "fieldAccent";
    // Gives field the look (re-polishing it so the change shows at once).
    static void setFieldLook(QWidget* field, FieldLook look);

    // The palette and style sheet of the light theme (there is no other).
    static QPalette palette();
    static QString styleSheet();
    // Applies palette, font and style sheet to the application, with the focus ring and
    // single-line text fields (widgets/single_line.h) that every screen shares.
    static void light(QApplication& app);
};

} // namespace orv
