/*
 * Builds a list tab from a ListSetup: a head, then the count, table and pager in one content
 * widget, and a state view that is given that content. The setup decides whether the list fills
 * the tab or sits in a scrolling page. Taps, searches and page requests are passed on to functions
 * such as actionClicked() and pageRequested() instead of being handled here. Hiding and showing
 * the tab can release and resume the list through hideEvent and showEvent.
 */
#include "widgets/list_page.h"

#include "theme/app_theme.h"
#include "widgets/card_box.h"
#include "widgets/inline_form_slot.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"

#include <QFrame>
#include <QHideEvent>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

ListPageBase::ListPageBase(ListSetup setup, bool emptyInvites, bool noMatch, QWidget* parent)
    : QWidget(parent), m_spec(std::move(setup))
{
    const QString& name = m_spec.name;
    setObjectName(name + QStringLiteral("List"));
    // Actions are taken to be the last column: five columns give index 4. Icon clicks in other
    // columns are ignored below.
    m_actionsColumn = int(m_spec.columns.size()) - 1;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_spec.spacing);

    QWidget* head = m_spec.header;
    if (!m_spec.searchHint.isEmpty()) {
        // Without an add label the strip gets an empty callback. With one, onAdd must be set,
        // since the lambda calls it unchecked.
        TapButton::Callback onAdd = m_spec.addLabel.isEmpty() ? TapButton::Callback() : [this] { m_spec.onAdd(); };
        m_strip = new SearchStrip(m_spec.searchHint, m_spec.addLabel, onAdd, SearchStrip::kDelayMs, this);
        m_strip->setObjectName(name + QStringLiteral("Strip"));
        connect(m_strip, &SearchStrip::searchApplied, this, [this](const QString& text) { searchApplied(text); });
        if (m_spec.formSlot)
            m_strip->setMinimumHeight(m_strip->sizeHint().height()); // the row keeps its height while the button is hidden
        // A search strip takes the head's place, so m_spec.header serves only when there is no
        // search hint.
        head = m_strip;
    }
    // A form slot makes the page scroll too, as an open form adds height over the list. Only
    // headScrolls moves the head into the scrolling page; otherwise it stays fixed above.
    const bool scrolled = m_spec.formSlot || m_spec.headScrolls;
    if (head && !m_spec.headScrolls)
        column->addWidget(head);

    // The list's own parts go in this page: the tab itself, or the page that scrolls under the head.
    QWidget* page = this;
    m_listColumn = column;
    if (scrolled) {
        auto* scroll = new QScrollArea(this);
        scroll->setObjectName(name + QStringLiteral("Scroll"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        if (!m_spec.scrollsSideways)
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scrollPage = new QWidget(scroll);
        m_scrollPage->setObjectName(name + QStringLiteral("Page"));
        m_listColumn = new QVBoxLayout(m_scrollPage);
        if (m_spec.headScrolls) {
            m_listColumn->setContentsMargins(m_spec.contentMargins);
            m_listColumn->setSpacing(m_spec.spacing);
            if (head)
                m_listColumn->addWidget(head);
        } else {
            m_listColumn->setContentsMargins(20, 8, 20, 16);
            m_listColumn->setSpacing(12);
        }
        if (m_spec.formSlot) {
            // The slot hides the strip's add button while a form is open; with no strip it gets
            // null and has nothing to hide.
            m_formSlot =
                new InlineFormSlot(m_strip ? static_cast<QWidget*>(m_strip->addButton()) : nullptr, m_scrollPage);
            m_formSlot->setObjectName(name + QStringLiteral("FormSlot"));
            m_listColumn->addWidget(m_formSlot);
        }
        scroll->setWidget(m_scrollPage);
        column->addWidget(scroll, 1);
        page = m_scrollPage;
    }

    // Count, table, no-match line and pager share this widget so that the state view can be handed
    // all of them at once.
    auto* content = new QWidget(page);
    auto* contentColumn = new QVBoxLayout(content);
    // In the first two cases the scrolling page has already set the outer margins, so none are
    // added here. Only a list that fills the tab applies contentMargins at this level.
    if (m_spec.formSlot) {
        contentColumn->setContentsMargins(0, 0, 0, 0);
        contentColumn->setSpacing(8);
    } else if (m_spec.headScrolls) {
        contentColumn->setContentsMargins(0, 0, 0, 0);
        contentColumn->setSpacing(0);
    } else {
        contentColumn->setContentsMargins(m_spec.contentMargins);
        contentColumn->setSpacing(0);
    }
    if (m_spec.headingCount) {
        // A label supplied for the heading is used where it stands and only gets its object name
        // here; it is not added to this column.
        m_count = m_spec.headingCount;
    } else if (m_spec.countOverRows) {
        m_count = plainLabel(QString(), theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::textMuted, content);
        contentColumn->addWidget(m_count);
    }
    if (m_count)
        m_count->setObjectName(name + QStringLiteral("Count"));

    m_table = new DocTable(m_spec.columns, content);
    m_table->setObjectName(name + QStringLiteral("Table"));
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int col, int icon) {
        if (col == m_actionsColumn)
            actionClicked(row, icon);
    });
    // A scrolled list grows with its rows; one that fills the tab gives the table the room.
    QWidget* tableBox = m_table;
    if (m_spec.tableInCard) {
        // The rows bring their own spacing; the card draws the edge and cuts the table to its corners.
        m_tableCard = new CardBox(m_table, 0, m_spec.tableCardRadius, content);
        m_tableCard->setObjectName(name + QStringLiteral("Card"));
        // One less than the card's radius, so the table's corners lie just inside the card's edge:
        // 12 gives 11.
        m_table->setCardCorners(m_spec.tableCardRadius - 1);
        // The card goes with its table (a filter that leaves no row hides the table).
        m_table->installEventFilter(this);
        tableBox = m_tableCard;
    }
    contentColumn->addWidget(tableBox, scrolled ? 0 : 1);
    if (noMatch) {
        m_noMatch = plainLabel(QString(), theme::font(15), theme::textMuted, content);
        m_noMatch->setObjectName(name + QStringLiteral("NoMatch"));
        m_noMatch->setAlignment(Qt::AlignCenter);
        m_noMatch->setContentsMargins(0, 60, 0, 60);
        m_noMatch->hide();
        contentColumn->addWidget(m_noMatch);
    }
    if (!m_spec.formSlot && m_spec.gapOverPager > 0)
        contentColumn->addSpacing(m_spec.gapOverPager);
    m_pager = new Pager(m_spec.pagerForm, content);
    m_pager->setObjectName(name + QStringLiteral("Pager"));
    connect(m_pager, &Pager::pageRequested, this, [this](std::int64_t p) { pageRequested(p); });
    contentColumn->addWidget(m_pager);
    if (!m_spec.formSlot && m_spec.gapUnderPager > 0)
        contentColumn->addSpacing(m_spec.gapUnderPager);

    m_state = new ListStateView(content, page);
    m_state->setObjectName(name + QStringLiteral("State"));
    if (m_spec.failureIcon)
        m_state->setFailureIcon(*m_spec.failureIcon);
    if (m_spec.emptyIcon != Icon::Blank)
        m_state->setEmptyIcon(m_spec.emptyIcon);
    // The empty state offers the add button only when the caller wants it and both the callback
    // and its label are there.
    if (emptyInvites && m_spec.onAdd && !m_spec.addLabel.isEmpty()) {
        auto* invite = new PrimaryButton(m_spec.addLabel, Icon::Add, [this] { m_spec.onAdd(); }, true);
        invite->setObjectName(name + QStringLiteral("EmptyAdd"));
        m_state->setEmptyAction(invite);
    }
    connect(m_state, &ListStateView::retryRequested, this, [this] { retryRequested(); });
    // In a scrolling page the stretch takes the spare height, which keeps a short list at the top;
    // otherwise the state view itself takes it.
    if (scrolled) {
        m_listColumn->addWidget(m_state);
        m_listColumn->addStretch(1);
    } else {
        m_listColumn->addWidget(m_state, 1);
    }
}

void ListPageBase::addAbove(QWidget* widget, int stretch)
{
    // Inserting right before the state view keeps the order of calls: adding A and then B gives A,
    // B, list. An inline form slot stays above them.
    m_listColumn->insertWidget(m_listColumn->indexOf(m_state), widget, stretch);
}

bool ListPageBase::eventFilter(QObject* watched, QEvent* event)
{
    // The ToParent events report the table's own hiding and showing. Plain Hide also comes when
    // the whole tab is hidden, which would leave the card explicitly hidden, and plain Show would
    // not reach a table inside a hidden card.
    if (watched == m_table && m_tableCard) {
        if (event->type() == QEvent::HideToParent)
            m_tableCard->hide();
        else if (event->type() == QEvent::ShowToParent)
            m_tableCard->show();
    }
    return QWidget::eventFilter(watched, event);
}

void ListPageBase::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, for example when the window is minimised, and
    // do not release the list. The flag keeps a second hide from releasing it twice.
    if (!m_spec.releasedWhileHidden || event->spontaneous() || m_released)
        return;
    m_released = true;
    released();
}

void ListPageBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_released)
        return;
    // resumed() runs only after a release, so the first showing does not call it. The flag is
    // cleared beforehand so that the next hide can release again.
    m_released = false;
    resumed();
}

CountPlace ListPageBase::countPlace() const
{
    // The heading is tested first, in the same order as the constructor, so both agree when a
    // heading label and countOverRows are set together.
    if (m_spec.headingCount)
        return CountPlace::Heading;
    return m_spec.countOverRows ? CountPlace::OverRows : CountPlace::Strip;
}

// The strip, count and no-match entries depend on the setup, so users of the parts must allow for
// null there.
ListParts ListPageBase::parts() const { return {m_state, m_table, m_pager, m_strip, m_count, m_noMatch}; }

} // namespace orv
