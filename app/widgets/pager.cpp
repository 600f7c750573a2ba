/*
 * Draws the strip with the previous and next buttons and the page text, and holds the page
 * arithmetic used by lists. setPages() brings the whole strip up to date: it stores the numbers,
 * shows or hides the parts, gives a button a tap handler only where there is a page to go to, and
 * sets the height. A tap merely emits pageRequested, so the strip keeps its old page until the
 * owner calls setPages() again.
 */
#include "widgets/pager.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/tap_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace orv {

// Rounds up: 41 rows at 20 a page give 2 + 1 = 3 pages, and 40 give 2. Testing the remainder
// avoids adding to total, which could overflow near the top of the range. A page size below 1
// would break the division, so it counts as one page.
std::int64_t pageCount(std::int64_t total, std::int64_t pageSize)
{
    if (pageSize < 1)
        return 1;
    if (total <= 0)
        return 0; // what the formula gives for 0; a negative count has no pages either
    return total / pageSize + (total % pageSize != 0 ? 1 : 0);
}

// Page 5 with 3 pages left goes to 3; page 3, empty although the server still counts 3, goes to 2;
// with 0 pages the answer is 1. The result is below the page asked for each time, so a list that
// keeps stepping back comes to an end.
std::optional<std::int64_t> pageAfterEmptyReply(std::int64_t page, std::int64_t rowsOnPage, std::int64_t pages)
{
    if (page <= 1 || rowsOnPage > 0)
        return std::nullopt;
    return std::max<std::int64_t>(1, std::min(page - 1, pages));
}

namespace {

const QColor kOffIcon{0xB8, 0xC0, 0xBB};

// The square chevron button; a disabled one is paler with a grey icon and ignores taps. Plain, it
// is the bare icon, with a round pale ground under the pointer.
class PageButton : public TapButton {
public:
    PageButton(Icon icon, bool plain, QWidget* parent) : TapButton(QString(), icon, {}, parent), m_plain(plain)
    {
        setFixedSize(Pager::kButtonSize, Pager::kButtonSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isTappable();
        if (m_plain) {
            if (on && isHovered()) {
                p.setPen(Qt::NoPen);
                p.setBrush(theme::hoverFill);
                p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
            }
            icons::paint(p, rect(), glyph(), on ? theme::textDarkGrey : kOffIcon, Pager::kIconPx);
            return;
        }
        p.setPen(QPen(theme::border, 1));
        p.setBrush(on ? (isHovered() ? theme::hoverFill : theme::surface) : theme::pageBackground);
        // The half-pixel inset puts the 1 px border on pixel centres, which keeps it sharp under
        // antialiasing.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::radiusButtonCompact,
                          theme::radiusButtonCompact);
        icons::paint(p, rect(), glyph(), on ? theme::onSurface : kOffIcon, Pager::kIconPx);
    }

private:
    bool m_plain;
};

} // namespace

Pager::Pager(QWidget* parent) : Pager(Form::PageOf, parent) {}

Pager::Pager(Form form, QWidget* parent) : QWidget(parent), m_form(form)
{
    setObjectName(QStringLiteral("pager"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 8, 4, 0);
    row->setSpacing(8);
    m_label = plainLabel(QString(), theme::font(theme::fontSizeCaption), theme::textMuted, this);
    m_label->setObjectName(QStringLiteral("pagerText"));
    m_previous = new PageButton(Icon::ChevronLeft, form == Form::Centred, this);
    m_previous->setObjectName(QStringLiteral("pagerPrevious"));
    m_previous->setAccessibleName(QStringLiteral("Previous page"));
    m_next = new PageButton(Icon::ChevronRight, form == Form::Centred, this);
    m_next->setObjectName(QStringLiteral("pagerNext"));
    m_next->setAccessibleName(QStringLiteral("Next page"));
    if (form == Form::PageOf) {
        // The label takes all the spare width, pushing both buttons to the right edge.
        row->addWidget(m_label, 1);
        row->addWidget(m_previous);
        row->addWidget(m_next);
    } else {
        row->addStretch(1);
        row->addWidget(m_previous);
        row->addWidget(m_label);
        row->addWidget(m_next);
        row->addStretch(1);
    }
    // One page of one: the strip starts with its label and buttons hidden and no tap handlers.
    setPages(1, 1);
}

void Pager::setEmptyHeight(int height)
{
    m_emptyHeight = height;
    updateHeight();
}

void Pager::updateHeight()
{
    // The buttons and the strip's top margin when shown; the list's gap otherwise.
    setFixedHeight(isShown() ? kButtonSize + 8 : m_emptyHeight);
}

void Pager::setPages(std::int64_t page, std::int64_t pages)
{
    // Stored first, because text() below reads both members.
    m_page = page;
    m_pages = pages;
    const bool shown = pages > 1;
    m_label->setVisible(shown);
    m_previous->setVisible(shown);
    m_next->setVisible(shown);
    m_label->setText(text());
    // On page 1 of 3 the previous button gets an empty handler and the next one asks for page 2.
    // The handlers read m_page when tapped, not when set.
    if (page > 1)
        m_previous->setOnTap([this] { emit pageRequested(m_page - 1); });
    else
        m_previous->setOnTap({});
    if (page < pages)
        m_next->setOnTap([this] { emit pageRequested(m_page + 1); });
    else
        m_next->setOnTap({});
    // paintEvent() chooses its colours by whether the button can be tapped, so both are repainted
    // after the handlers change.
    m_previous->update();
    m_next->update();
    updateHeight();
}

QString Pager::text() const
{
    if (m_pages <= 1)
        return {};
    if (m_form == Form::Centred)
        return QString::number(m_page) + QStringLiteral(" / ") + QString::number(m_pages);
    return QStringLiteral("Page ") + QString::number(m_page) + QStringLiteral(" of ") + QString::number(m_pages);
}

} // namespace orv
