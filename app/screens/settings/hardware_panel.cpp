/*
 * Lays out a scrolling page with cards for the receipt printer, the barcode scanner and the
 * receipt paper, all built once in the constructor. Each block there fills a content widget and
 * hands it to section, which frames it under an icon and a title; field supplies the two labelled
 * printer inputs. Edits to those inputs land in member strings through callbacks. The buttons all
 * end in snack, which shows a fixed text in the message bar and talks to no device.
 */
#include "screens/settings/hardware_panel.h"

#include "theme/app_theme.h"
#include "widgets/badge_chip.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/secondary_button.h"
#include "widgets/tinted_box.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

namespace orv::settings {

namespace {

// A paper-width chip. Only 80 mm rolls are printed, so the chips show that and take no input.
QLabel* paperChip(const QString& text, bool chosen, QWidget* parent)
{
    auto* chip = plainLabel(text, theme::font(theme::fontSizeCaption, QFont::DemiBold),
                                  chosen ? theme::onPrimary : theme::textDarkGrey, parent);
    chip->setObjectName(QStringLiteral("paperChip"));
    // The state sits in dynamic properties, since a QLabel has no field for it. Two names carry
    // the same value, so they have to change together.
    chip->setProperty("chosen", chosen);
    chip->setProperty("orvRole", QStringLiteral("paperChip"));
    chip->setProperty("orvChosen", chosen);
    chip->setAlignment(Qt::AlignCenter);
    return chip;
}

// The row comes back without an owner, so the caller must pass it to addLayout, which takes it
// over. The trailing stretch keeps name and badge together at the left.
QHBoxLayout* nameWithBadge(const QString& name, BadgeChip* badge, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(plainLabel(name, theme::font(theme::fontSizeBody + 1, QFont::Bold), theme::onSurface, parent));
    row->addWidget(badge);
    row->addStretch(1);
    return row;
}

} // namespace

HardwarePanel::HardwarePanel(QWidget* parent) : QWidget(parent)
{
    auto* scroll = new QScrollArea(this);
    // Lets the page follow the width of the viewport; otherwise it would keep its own size and the
    // intro text would not wrap to the window.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("hardwareContent"));
    page->setProperty("orvRole", QStringLiteral("clearPage"));
    // The scroll area takes ownership of the page here, which is why the page is created without a
    // parent.
    scroll->setWidget(page);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    column->addWidget(plainLabel(QStringLiteral("Hardware Configuration"), theme::font(theme::fontSizeTitle, QFont::Bold),
                                       theme::onSurface, page));
    QLabel* intro = plainLabel(QStringLiteral("Configure printers, scanners, and cash drawers connected to this workstation."),
                                     theme::font(theme::fontSizeBody), theme::textMuted, page);
    intro->setWordWrap(true);
    column->addWidget(intro);

    // Receipt printer.
    {
        // Starts without a parent; section adopts it at the end of the block, together with
        // everything built inside it.
        auto* content = new QWidget;
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(14);
        m_printerBadge = new BadgeChip(m_printerStatus, BadgeVariant::green, content);
        m_printerBadge->setObjectName(QStringLiteral("printerStatus"));
        v->addLayout(nameWithBadge(QStringLiteral("EPSON TM-T20III"), m_printerBadge, content));

        auto* fields = new QHBoxLayout;
        fields->setSpacing(12);
        // The stretch factor of 1 gives the address all the width that the fixed 120 of the port
        // box leaves over.
        fields->addWidget(field(QStringLiteral("Printer IP Address"), [this](const QString& t) { m_printerAddress = t; },
                                m_printerAddress, QStringLiteral("printerAddress")),
                          1);
        QWidget* port = field(QStringLiteral("Port"), [this](const QString& t) { m_printerPort = t; }, m_printerPort,
                              QStringLiteral("printerPort"));
        port->setFixedWidth(120);
        fields->addWidget(port);
        // The boxes from field have no parent until this line. Adding their row to the content's
        // layout moves them under content, and so into the panel's ownership.
        v->addLayout(fields);

        auto* buttons = new QHBoxLayout;
        buttons->setSpacing(10);
        // The button callbacks hold a bare this. That holds because the buttons end up as
        // descendants of the panel and are deleted with it.
        auto* test = new SecondaryButton(QStringLiteral("Test Print"), Icon::Print, [this] { testPrint(); }, content);
        test->setObjectName(QStringLiteral("testPrintButton"));
        auto* drawer = new SecondaryButton(QStringLiteral("Open Cash Drawer"), Icon::Money, [this] { openCashDrawer(); }, content);
        drawer->setObjectName(QStringLiteral("cashDrawerButton"));
        auto* reconnect = new SecondaryButton(QStringLiteral("Reconnect"), Icon::Refresh, [this] { reconnectPrinter(); }, content);
        reconnect->setObjectName(QStringLiteral("reconnectButton"));
        buttons->addWidget(test);
        buttons->addWidget(drawer);
        buttons->addWidget(reconnect);
        buttons->addStretch(1);
        v->addLayout(buttons);
        column->addWidget(section(content, Icon::Print, QColor(0xDC, 0xFC, 0xE7), theme::primary,
                                  QStringLiteral("Receipt Printer")));
    }

    // Barcode scanner.
    {
        auto* content = new QWidget;
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(14);
        auto* badge = new BadgeChip(m_scannerStatus, BadgeVariant::green, content);
        badge->setObjectName(QStringLiteral("scannerStatus"));
        v->addLayout(nameWithBadge(QStringLiteral("USB HID Scanner"), badge, content));

        auto* info = new QFrame(content);
        info->setObjectName(QStringLiteral("scannerInfo"));
        info->setProperty("orvRole", QStringLiteral("paleTile"));
        auto* h = new QHBoxLayout(info);
        h->setContentsMargins(14, 12, 14, 12);
        h->setSpacing(10);
        // Top alignment keeps the icon beside the first line when the text wraps onto several.
        h->addWidget(new IconLabel(Icon::Info, 20, QColor(0x25, 0x63, 0xEB), info), 0, Qt::AlignTop);
        QLabel* text = plainLabel(QStringLiteral("USB HID barcode scanners are plug-and-play. Enable Barcode Mode in the "
                                                       "POS screen (F3) to activate scanning."),
                                        theme::font(theme::fontSizeCaption), theme::textDarkGrey, info);
        text->setWordWrap(true);
        h->addWidget(text, 1);
        v->addWidget(info);

        auto* test = new SecondaryButton(QStringLiteral("Test Scanner"), Icon::QrCodeScanner, [this] { testScanner(); },
                                         content);
        test->setObjectName(QStringLiteral("testScannerButton"));
        // Left alignment keeps the button at its preferred width instead of letting the column
        // stretch it across the card.
        v->addWidget(test, 0, Qt::AlignLeft);
        column->addWidget(section(content, Icon::QrCodeScanner, QColor(0xDB, 0xEA, 0xFE), QColor(0x25, 0x63, 0xEB),
                                  QStringLiteral("Barcode Scanner")));
    }

    // Receipt paper.
    {
        auto* content = new QWidget;
        auto* v = new QVBoxLayout(content);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(10);
        v->addWidget(plainLabel(QStringLiteral("Paper Width"), theme::font(theme::fontSizeBody, QFont::Medium),
                                      theme::textDarkGrey, content));
        auto* chips = new QHBoxLayout;
        chips->setSpacing(8);
        chips->addWidget(paperChip(QStringLiteral("58mm"), false, content));
        chips->addWidget(paperChip(QStringLiteral("80mm"), true, content));
        chips->addStretch(1);
        v->addLayout(chips);
        column->addWidget(section(content, Icon::Receipt, theme::hoverFill, theme::textDarkGrey,
                                  QStringLiteral("Receipt Paper")));
    }

    // Takes up the spare height of a tall window, so the cards stay together at the top instead of
    // spreading out.
    column->addStretch(1);
}

// Returns a card without a parent; the constructor's column adopts it when the card is added. The
// content passes to the card, so a caller must hand over a fresh widget each time.
QWidget* HardwarePanel::section(QWidget* content, Icon icon, const QColor& tile, const QColor& iconColor,
                                const QString& title)
{
    auto* card = new QFrame;
    card->setProperty("orvRole", QStringLiteral("card"));
    card->setObjectName(QStringLiteral("hardwareSection"));
    // All cards share one object name, so this property is what tells them apart in a lookup.
    card->setProperty("title", title);
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(20, 18, 20, 20);
    v->setSpacing(16);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    auto* tileBox = new TintedBox({tile}, card);
    tileBox->setObjectName(QStringLiteral("sectionTile"));
    tileBox->setFixedSize(36, 36);
    auto* tileLayout = new QHBoxLayout(tileBox);
    tileLayout->setContentsMargins(0, 0, 0, 0);
    // An icon of 20 centred in a tile of 36 leaves (36 - 20) / 2 = 8 on each side. The zero
    // margins above matter here, as default layout margins would eat into that room.
    tileLayout->addWidget(new IconLabel(icon, 20, iconColor, tileBox), 0, Qt::AlignCenter);
    header->addWidget(tileBox);
    header->addWidget(plainLabel(title, theme::font(theme::fontSizeBody + 2, QFont::Bold), theme::onSurface, card));
    header->addStretch(1);
    v->addLayout(header);

    content->setParent(card);
    // A name set by the caller is kept. The three blocks in the constructor set none, so their
    // contents all become sectionContent.
    content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("sectionContent") : content->objectName());
    v->addWidget(content);
    return card;
}

// Stacks a caption over a line edit and reports each change with the whole new text. The box has
// no parent, so the caller has to place it in a layout. onChange must hold a callable, because it
// is invoked without a check and an empty std::function throws.
QWidget* HardwarePanel::field(const QString& label, std::function<void(const QString&)> onChange, const QString& initial,
                              const QString& name)
{
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    v->addWidget(plainLabel(label, theme::font(theme::fontSizeSmall, QFont::Medium), theme::textMuted, box));
    // The initial text goes in before the signal is connected, so filling the field does not run
    // the callback.
    auto* edit = new QLineEdit(initial, box);
    edit->setObjectName(name);
    // The caption is a separate label that is not set as the edit's buddy here, so its text is
    // repeated for screen readers.
    edit->setAccessibleName(label);
    // The callback is moved into the lambda because the parameter ends with this call. Passing
    // this as context drops the connection when the panel is destroyed. textChanged also fires for
    // changes made by code, not only for typing.
    connect(edit, &QLineEdit::textChanged, this, [onChange = std::move(onChange)](const QString& text) { onChange(text); });
    v->addWidget(edit);
    return box;
}

// The one route to the message bar for all four buttons, so their messages share the same kind and
// display time.
void HardwarePanel::snack(const QString& text) { MessageBar::show(this, text, MessageKind::Info, kMessageMs); }

void HardwarePanel::testPrint() { snack(kTestPrintMessage); }

void HardwarePanel::openCashDrawer() { snack(kCashDrawerMessage); }

// Nothing is connected, so the status text stays as it is.
void HardwarePanel::reconnectPrinter() { snack(kReconnectMessage); }

// Shows its text only; the scanner's badge and status text are left as they are.
void HardwarePanel::testScanner() { snack(kTestScannerMessage); }

} // namespace orv::settings
