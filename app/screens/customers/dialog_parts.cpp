#include "screens/customers/dialog_parts.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace orv::customers {

DialogHeader::DialogHeader(Icon icon, const QColor& accent, const QColor& ground, const QString& title,
                           const QString& subtitle, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_ground(ground)
{
    setObjectName(QStringLiteral("dialogHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 18, 16, 18);
    row->setSpacing(12);
    row->addWidget(new IconLabel(icon, 22, accent, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_title = plainLabel(title, theme::font(theme::fontSizeTitle - 1, QFont::Bold), theme::onSurface, this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    texts->addWidget(m_title);
    if (!subtitle.isNull()) {
        m_subtitle = plainLabel(subtitle, theme::font(theme::fontSizeSmall), accent, this);
        m_subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
        texts->addWidget(m_subtitle);
    }
    row->addLayout(texts, 1);
    m_close = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Close"), std::move(onClose), this);
    m_close->setObjectName(QStringLiteral("dialogClose"));
    row->addWidget(m_close, 0, Qt::AlignVCenter);
}

QString DialogHeader::title() const { return m_title->text(); }
QString DialogHeader::subtitle() const { return m_subtitle ? m_subtitle->text() : QString(); }

void DialogHeader::paintEvent(QPaintEvent*)
{
    // Rounded at the top only, to sit flush in the dialog's rounded panel.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.setFillRule(Qt::WindingFill); // the two shapes overlap; odd-even would leave the overlap blank
    const QRectF r = rect();
    path.addRoundedRect(r, kRadius, kRadius);
    path.addRect(r.adjusted(0, kRadius, 0, 0));
    p.fillPath(path.simplified(), m_ground);
    p.fillRect(QRectF(r.left(), r.bottom(), r.width(), 1), theme::border);
}

DialogBody::DialogBody(QWidget* content, QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("dialogBody"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    setWidget(content);
    content->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    content->installEventFilter(this);
}

bool DialogBody::eventFilter(QObject* watched, QEvent* event)
{
    // The content's own size changed (a banner shown or hidden): ask the panel for the new room.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

QSize DialogBody::sizeHint() const
{
    // All the room the content asks for; the dialog's panel caps it at the window's height.
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {content.width(), content.height() + 2 * frameWidth()};
}

} // namespace orv::customers
