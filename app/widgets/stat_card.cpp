/*
 * Lays out a card with the title and a tinted icon square on top and the value and subtitle below,
 * over a rounded background it paints itself. The labels hold the only copy of the three texts,
 * and the getters read them back from there. The card and its icon square each paint just their
 * own ground; Qt then draws the child widgets over it.
 */
#include "widgets/stat_card.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace orv {

namespace {

// The rounded tinted square behind the icon.
class IconBox : public QWidget {
public:
    IconBox(const QColor& fill, QWidget* parent) : QWidget(parent), m_fill(fill)
    {
        // The fixed size keeps the box square whatever room the layout has to give.
        setFixedSize(StatCard::kIconBox, StatCard::kIconBox);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Without a pen there is no outline, and the tint alone forms the shape.
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }

private:
    QColor m_fill;
};

} // namespace

StatCard::StatCard(const QString& title, const QString& value, const QString& subtitle, Icon icon,
                   const QColor& iconBackground, const QColor& iconColor, QWidget* parent)
    : QFrame(parent), m_iconBackground(iconBackground)
{
    // Cards side by side share out the width, while each keeps the height its contents ask for.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    m_title = plainLabel(title, theme::font(kTitlePx, QFont::Medium), theme::textMuted, this);
    m_value = plainLabel(value, theme::font(kValuePx, QFont::Bold), theme::onSurface, this);
    m_subtitle = plainLabel(subtitle, theme::font(kSubtitlePx), theme::textMuted, this);
    m_title->setObjectName(QStringLiteral("statTitle"));
    m_value->setObjectName(QStringLiteral("statValue"));
    m_subtitle->setObjectName(QStringLiteral("statSubtitle"));

    m_iconBox = new IconBox(iconBackground, this);
    // The icon is a child of the box and not of the card, so it is drawn on top of the tint and
    // moves with it.
    m_icon = new IconLabel(icon, kIconPx, iconColor, m_iconBox);
    m_icon->setObjectName(QStringLiteral("statIcon"));
    auto* boxLayout = new QHBoxLayout(m_iconBox);
    boxLayout->setContentsMargins(0, 0, 0, 0);
    boxLayout->addWidget(m_icon, 0, Qt::AlignCenter);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    // The stretch gives the title the free width and so pushes the icon box to the right edge;
    // both stay at the top if their heights differ.
    top->addWidget(m_title, 1, Qt::AlignTop | Qt::AlignLeft);
    top->addWidget(m_iconBox, 0, Qt::AlignTop | Qt::AlignRight);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(4);
    column->addLayout(top);
    column->addSpacing(2);
    column->addWidget(m_value);
    column->addWidget(m_subtitle);
}

QString StatCard::title() const { return m_title->text(); }
QString StatCard::value() const { return m_value->text(); }
QString StatCard::subtitle() const { return m_subtitle->text(); }

// Replaces QFrame's own painting, so a frame shape set on the card would not appear.
void StatCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::border, theme::borderWidth));
    p.setBrush(theme::surface);
    // A pen is centred on its path, so on the bare rectangle half of the border would fall outside
    // and be clipped. For a card 200 px wide the path runs from 0.5 to 199.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::radiusCard, theme::radiusCard);
}

} // namespace orv
