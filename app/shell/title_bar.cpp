/*
 * Draws the window's top strip and turns mouse input on it into calls to the platform's window
 * controller. The child buttons handle their own clicks; a press that reaches the bar arms a drag,
 * which starts once the pointer has moved far enough, and a double click toggles the maximised
 * state. The pill has two sources: the pulse clock sends the dot's opacity, and the sync
 * subscription switches text and colours. The controller is fetched anew for each action, and a
 * null one makes the action do nothing.
 */
#include "shell/title_bar.h"

#include "platform/platform_registry.h"
#include "providers/app_state.h"
#include "shell/product_mark.h"
#include "shell/pulse_clock.h"
#include "theme/app_theme.h"
#include "widgets/accessibility.h"
#include "widgets/labels.h"
#include "widgets/shortcuts_dialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace orv {

namespace {

const QColor kLightText{0xE8, 0xEE, 0xEA};
const QColor kHover{0xFF, 0xFF, 0xFF, 0x1A};
const QColor kSyncGreen{0x22, 0xC5, 0x5E};


} // namespace

// The sync indicator: a green pill with a pulsing dot, or an amber one without the pulse.
class SyncPill : public QWidget {
public:
    explicit SyncPill(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("syncPill"));
        // Mouse events go straight to the bar beneath, so the pill counts as part of the drag
        // area.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        accessibility::describe(this, QAccessible::StaticText);
        setAccessibleName(text());
    }

    // The two texts differ in width, so the layout has to ask sizeHint() again. The accessible
    // name is a stored copy of the text and must be renewed with it.
    void setSynced(bool synced)
    {
        m_synced = synced;
        setAccessibleName(text());
        updateGeometry();
        update();
    }
    bool synced() const { return m_synced; }
    QString text() const { return m_synced ? QStringLiteral("Online & Synced") : QStringLiteral("Offline"); }
    // Runs on every step of the pulse: only the dot is repainted, and only when its colour
    // would change on screen.
    void setDotOpacity(qreal opacity)
    {
        // Compares the 8-bit alpha values: 0.500 and 0.501 both round to 128, so that step
        // repaints nothing. The opacity is stored even then and while offline, so the dot resumes
        // at the pulse's current phase when sync returns.
        const bool visibleChange = qRound(opacity * 255) != qRound(m_opacity * 255);
        m_opacity = opacity;
        if (m_synced && visibleChange)
            update(dotRect().toAlignedRect().adjusted(-1, -1, 1, 1));
    }
    qreal dotOpacity() const { return m_opacity; }

    // Left padding 10, dot 8, gap 6, the text, right padding 10. The text therefore starts at x =
    // 24, the same offset paintEvent() uses; change both together.
    QSize sizeHint() const override { return {10 + 8 + 6 + theme::textWidth(font(), text()) + 10, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor tone = m_synced ? kSyncGreen : theme::offlineAmber;
        QColor fill = tone;
        fill.setAlpha(0x26);
        QColor edge = tone;
        edge.setAlpha(0x55);
        // The half-pixel inset centres the 1 px pen on whole pixels, which keeps the outline sharp
        // and inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(edge, 1));
        p.setBrush(fill);
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        p.setPen(Qt::NoPen);
        QColor dot = tone;
        // Offline the dot stays opaque, whatever opacity the pulse last sent.
        if (m_synced)
            dot.setAlphaF(m_opacity);
        p.setBrush(dot);
        p.drawEllipse(dotRect());
        // The dot spans x = 10 to 18, and its update adds 1 px on both sides, so a pulse frame
        // ends left of x = 24 and skips the text. The pill's fill is still painted in such a frame
        // because it shows through the translucent dot.
        const QRect textRect(24, 0, width() - 24, height());
        if (!event->rect().intersects(textRect))
            return; // a frame of the pulse
        p.setPen(tone);
        p.setFont(font());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    QRectF dotRect() const { return {10, height() / 2.0 - 4, 8, 8}; }

    bool m_synced = true;
    qreal m_opacity = 1.0;
};

MenuCaption::MenuCaption(const QString& caption, std::function<void()> onTap, QWidget* parent)
    : QAbstractButton(parent), m_onTap(std::move(onTap))
{
    setText(caption);
    setFont(theme::font(theme::fontSizeCaption));
    // A click here leaves the keyboard focus in the field that has it.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Captions without an action stay clickable, and calling an empty std::function would throw,
    // hence the test.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
}

QSize MenuCaption::sizeHint() const
{
    return {theme::textWidth(font(), text()) + 20, 26};
}

void MenuCaption::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_hovered) {
        p.setPen(Qt::NoPen);
        p.setBrush(kHover);
        p.drawRoundedRect(QRectF(rect()), 5, 5);
    }
    p.setPen(m_hovered ? kLightText : theme::chromeTextMuted);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

void MenuCaption::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void MenuCaption::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

WindowButton::WindowButton(Icon icon, int iconSize, bool isClose, QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_iconSize(iconSize), m_isClose(isClose)
{
    setFixedSize(46, 38);
    setFocusPolicy(Qt::NoFocus);
}

void WindowButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_hovered)
        p.fillRect(rect(), m_isClose ? theme::closeHover : kHover);
    icons::paint(p, rect(), m_icon, m_hovered ? QColor(Qt::white) : kLightText, m_iconSize);
}

void WindowButton::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void WindowButton::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

AppTitleBar::AppTitleBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appTitleBar"));
    // It fills itself: the pulse's frames need not repaint what lies beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    auto* row = new QHBoxLayout(this);
    // With no right or vertical margins, the 38 px high window buttons fill the bar's height and
    // the close button reaches the window's corner.
    row->setContentsMargins(12, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(new ProductMark(22, this), 0, Qt::AlignVCenter);
    row->addSpacing(10);
    row->addWidget(plainLabel(QStringLiteral("Orvanta ERP"), theme::font(theme::fontSizeCaption, QFont::Bold), kLightText, this));
    row->addSpacing(6);
    row->addWidget(plainLabel(QStringLiteral("\u2014 ERP System"), theme::font(theme::fontSizeCaption), theme::chromeTextMuted, this));
    row->addSpacing(18);

    for (const QString& caption : {QStringLiteral("File"), QStringLiteral("Edit"), QStringLiteral("View"),
                                   QStringLiteral("Tools"), QStringLiteral("Help")}) {
        // A new, empty function on each pass: it is moved into the caption below, and captions
        // other than Help receive it empty.
        std::function<void()> onTap;
        if (caption == QLatin1String("Help"))
            onTap = [this] { ShortcutsDialog::show(this); };
        auto* item = new MenuCaption(caption, std::move(onTap), this);
        m_captions.append(item);
        row->addWidget(item, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);

    m_pill = new SyncPill(this);
    m_pill->setFont(theme::font(theme::fontSizeSmall, QFont::Medium));
    row->addWidget(m_pill, 0, Qt::AlignVCenter);
    row->addSpacing(12);

    m_minimize = new WindowButton(Icon::Remove, 16, false, this);
    m_maximize = new WindowButton(Icon::CropSquare, 14, false, this);
    m_close = new WindowButton(Icon::Close, 16, true, this);
    m_minimize->setObjectName(QStringLiteral("minimizeButton"));
    m_maximize->setObjectName(QStringLiteral("maximizeButton"));
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_minimize->setAccessibleName(QStringLiteral("Minimise"));
    m_maximize->setAccessibleName(QStringLiteral("Maximise"));
    m_close->setAccessibleName(QStringLiteral("Close"));
    row->addWidget(m_minimize);
    row->addWidget(m_maximize);
    row->addWidget(m_close);
    connect(m_minimize, &QAbstractButton::clicked, this, [] {
        if (auto window = platform().windowController())
            window->minimize();
    });
    connect(m_maximize, &QAbstractButton::clicked, this, [] { toggleMaximized(); });
    connect(m_close, &QAbstractButton::clicked, this, [] {
        if (auto window = platform().windowController())
            window->close();
    });

    // 1.0 down to 0.3 over 2 s, back up over 2 s, for as long as the bar exists.
    m_pulse = new PulseClock(kPulseMs, kPulseLow, this);
    m_pulse->setObjectName(QStringLiteral("titleBarPulse"));
    // The pill is the connection's context object, so Qt drops the connection when the pill is
    // destroyed and the captured pointer is not used after that. The clock starts after
    // connecting, so its first step reaches the pill.
    connect(m_pulse, &PulseClock::opacityChanged, m_pill, [pill = m_pill](qreal opacity) { pill->setDotOpacity(opacity); });
    m_pulse->start();

    m_sync = appState().syncStatusProvider.subscribe([this] { applySync(); });
    applySync();
}

// Stops the clock while the pill still exists; the child widgets are deleted later, in the QWidget
// base destructor.
AppTitleBar::~AppTitleBar()
{
    m_pulse->stop();
}

QString AppTitleBar::syncText() const
{
    return m_pill->text();
}

qreal AppTitleBar::pulseOpacity() const
{
    return m_pill->dotOpacity();
}

void AppTitleBar::applySync()
{
    m_pill->setSynced(appState().syncStatusProvider.get());
}

// Serves both the maximise button and the double click. The state is asked of the controller each
// time, so there is no local flag that could get out of step with the window.
void AppTitleBar::toggleMaximized()
{
    auto window = platform().windowController();
    if (!window)
        return;
    if (window->isMaximized())
        window->unmaximize();
    else
        window->maximize();
}

// Must cover the whole rectangle: with WA_OpaquePaintEvent set, Qt does not erase the background
// first, and a pixel left out would keep stale content.
void AppTitleBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::chromeDark);
}

void AppTitleBar::mousePressEvent(QMouseEvent* event)
{
    // Presses on the captions and buttons never get here: they take them.
    if (event->button() == Qt::LeftButton) {
        // Kept in the bar's own coordinates, as mouseMoveEvent() compares it with the event's
        // local position. It has meaning only while m_pressed is set.
        m_pressAt = event->position().toPoint();
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// The distance is the sum of both axes. With a drag distance of 10, a move by (6, 3) gives 9 and
// waits, while (6, 4) gives 10 and starts the drag.
void AppTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    // The move starts once the pointer is dragged, so a double click still reaches the bar.
    if (m_pressed && (event->buttons() & Qt::LeftButton) &&
        (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        // Cleared before the hand-over, so one press starts at most one window move, even if no
        // release arrives here afterwards.
        m_pressed = false;
        if (auto window = platform().windowController())
            window->startDragging();
    }
    event->accept();
}

void AppTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

// Qt sends this in place of the second press, so the drag is not armed again. With the flag clear,
// moving the pointer while the button is still down does not drag the window that was just
// toggled.
void AppTitleBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        toggleMaximized();
        event->accept();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

} // namespace orv
