/*
 * Builds the strip's items once and afterwards changes just the first of them. The constructor
 * lays out icon-and-text pairs through one local helper and keeps pointers to the first pair. It
 * then subscribes to the sync state, and applySync() reads that state and rewrites the pair's
 * icon, text and colour.
 */
#include "shell/status_bar.h"

#include "providers/app_state.h"
#include "theme/app_theme.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace orv {

namespace {

const QColor kGreen{0x4A, 0xDE, 0x80};
const QColor kDivider{0xFF, 0xFF, 0xFF, 0x1F};

class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent) : QWidget(parent) { setFixedSize(17, 14); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The 1 px line sits in the middle of the 17 px widget with 8 px free on both sides. The
        // divider thus brings its own gap, which is why the row's spacing is 0.
        p.fillRect(QRect(8, 0, 1, height()), kDivider);
    }
};

} // namespace

AppStatusBar::AppStatusBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appStatusBar"));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(0);

    // Returns the icon and the label; the icon is null for Icon::Blank, and the text then starts
    // at the box's left edge. The label is also appended to m_texts, so the order of the calls is
    // the order texts() reports.
    auto addItem = [&](Icon icon, const QString& text, const QColor& color, int px = theme::fontSizeSmall) {
        auto* box = new QWidget(this);
        auto* inner = new QHBoxLayout(box);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(5);
        IconLabel* glyph = nullptr;
        if (icon != Icon::Blank) {
            glyph = new IconLabel(icon, 14, color, box);
            inner->addWidget(glyph, 0, Qt::AlignVCenter);
        }
        QLabel* label = plainLabel(text, theme::font(px), color, box);
        inner->addWidget(label, 0, Qt::AlignVCenter);
        m_texts.append(label);
        row->addWidget(box, 0, Qt::AlignVCenter);
        return std::pair{glyph, label};
    };

    // This item needs a real icon, because applySync() and syncIcon() use m_syncIcon without a
    // null test.
    auto [syncIcon, syncText] = addItem(Icon::CloudDone, QStringLiteral("Synced"), kGreen);
    m_syncIcon = syncIcon;
    m_syncText = syncText;
    row->addWidget(new Divider(this), 0, Qt::AlignVCenter);
    addItem(Icon::Receipt, QStringLiteral("eTIMS: Active"), kGreen);
    row->addWidget(new Divider(this), 0, Qt::AlignVCenter);
    addItem(Icon::Print, QStringLiteral("EPSON TM-T20III"), theme::chromeTextMuted);
    row->addWidget(new Divider(this), 0, Qt::AlignVCenter);
    addItem(Icon::QrCodeScanner, QStringLiteral("Scanner: Ready"), theme::chromeTextMuted);
    row->addStretch(1);
    addItem(Icon::Business, QStringLiteral("Orvanta Ltd"), theme::chromeTextMuted);
    row->addWidget(new Divider(this), 0, Qt::AlignVCenter);
    addItem(Icon::DesktopWindows, QStringLiteral("Windows"), theme::chromeTextMuted);
    row->addWidget(new Divider(this), 0, Qt::AlignVCenter);
    addItem(Icon::Blank, QStringLiteral("v1.0.2"), theme::chromeTextMuted, 11);

    m_sync = appState().syncStatusProvider.subscribe([this] { applySync(); });
    // Replaces the starting values above with the real state before the bar is first shown.
    applySync();
}

QString AppStatusBar::syncText() const
{
    return m_syncText->text();
}

Icon AppStatusBar::syncIcon() const
{
    return m_syncIcon->glyph();
}

QStringList AppStatusBar::texts() const
{
    QStringList out;
    for (const QLabel* l : m_texts)
        out << l->text();
    return out;
}

void AppStatusBar::applySync()
{
    const bool synced = appState().syncStatusProvider.get();
    const QColor color = synced ? kGreen : theme::offlineAmber;
    m_syncIcon->setIcon(synced ? Icon::CloudDone : Icon::CloudOff);
    m_syncIcon->setColor(color);
    m_syncText->setText(synced ? QStringLiteral("Synced") : QStringLiteral("Offline"));
    // QLabel draws its text in the palette's WindowText colour, so recolouring means changing a
    // copy of the palette and setting it back.
    QPalette pal = m_syncText->palette();
    pal.setColor(QPalette::WindowText, color);
    m_syncText->setPalette(pal);
}

void AppStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::chrome);
    p.fillRect(QRect(0, 0, width(), 1), kDivider);
}

} // namespace orv
