/*
 * Builds the painted strips and the list settings that give the customers tabs a common look. The
 * functions take widgets the caller has already made, reparent them into a new Band and lay them
 * out there, so the band owns them from then on. Band paints its own ground, and the page ground
 * shared by the search band and the body area makes the two read as one surface.
 */
#include "screens/customers/tab_parts.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/tap_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace orv::customers {

namespace {

// A band on one ground, with an optional rule along its bottom.
class Band : public QWidget {
public:
    Band(const QColor& ground, bool rule, QWidget* parent) : QWidget(parent), m_ground(ground), m_rule(rule) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_ground);
        // Drawn after the ground, on the last pixel row: in a band 80 px high that is y = 79.
        if (m_rule)
            p.fillRect(QRect(0, height() - 1, width(), 1), theme::border);
    }

private:
    QColor m_ground;
    bool m_rule;
};

} // namespace

QWidget* headerBand(const QString& title, const QString& subtitle, QWidget* action, const QString& headingName,
                   QWidget* parent)
{
    auto* band = new Band(theme::surface, true, parent);
    band->setObjectName(QStringLiteral("customersHeader"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(28, 18, 28, 18);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = plainLabel(title, theme::font(theme::fontSizeHeadline - 2, QFont::Bold), theme::onSurface, band);
    heading->setObjectName(headingName);
    texts->addWidget(heading);
    auto* sub = plainLabel(subtitle, theme::font(theme::fontSizeCaption), theme::textMuted, band);
    sub->setObjectName(QStringLiteral("customersSubtitle"));
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    // The action may be null; the texts then have the whole row.
    if (action) {
        action->setParent(band);
        row->addWidget(action, 0, Qt::AlignVCenter);
    }
    return band;
}

QWidget* searchBand(QLineEdit* search, TapButton* clear, QLabel* counts, QWidget* parent, QWidget* filter)
{
    auto* band = new Band(theme::pageBackground, false, parent);
    band->setObjectName(QStringLiteral("customersSearchBand"));
    auto* row = new QHBoxLayout(band);
    row->setContentsMargins(28, 16, 28, 4);
    row->setSpacing(6);
    search->setParent(band);
    // The field stays between 200 px and kSearchWidth. It shares spare width with the stretch
    // further on; once it reaches its maximum the stretch takes the rest, which keeps the counts
    // at the right edge.
    search->setMaximumWidth(kSearchWidth);
    search->setMinimumWidth(200);
    row->addWidget(search, 1);
    clear->setParent(band);
    row->addWidget(clear, 0, Qt::AlignVCenter);
    // Without a filter the extra spacing is left out too, so no odd gap remains after the clear
    // button.
    if (filter) {
        filter->setParent(band);
        row->addSpacing(6);
        row->addWidget(filter, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
    counts->setParent(band);
    row->addWidget(counts, 0, Qt::AlignVCenter);
    return band;
}

QWidget* bodyArea(QWidget* content, QWidget* parent)
{
    // The list sits inside these margins and brings none of its own, as tabListSetup() arranges.
    auto* area = new Band(theme::pageBackground, false, parent);
    area->setObjectName(QStringLiteral("customersBody"));
    auto* column = new QVBoxLayout(area);
    column->setContentsMargins(28, 12, 28, 16);
    content->setParent(area);
    column->addWidget(content);
    return area;
}

ListSetup tabListSetup(const QString& name, std::vector<DocColumn> columns, QLabel* counts, Icon emptyIcon)
{
    // Fields not set here keep the defaults of ListSetup. The counts label is the one placed in
    // the search band, so the list writes its count outside its own area.
    ListSetup setup;
    setup.name = name;
    setup.columns = std::move(columns);
    setup.headingCount = counts;
    setup.pagerForm = Pager::Form::CentredPageOf;
    setup.emptyIcon = emptyIcon;
    setup.failureIcon = Icon::CloudOff;
    setup.contentMargins = {};
    // Nothing is added below the pager because bodyArea() already leaves 16 px there.
    setup.gapUnderPager = 0;
    setup.gapOverPager = 8;
    return setup;
}

void useHeaderCells(DocTable* table) { table->setHeadingLook(QStringLiteral("customers")); }

} // namespace orv::customers
