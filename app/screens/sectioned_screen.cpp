/*
 * Keeps a top bar over one tab body and swaps the body when the section holder changes.
 * Construction, refresh() and holder changes all go through apply(), which resolves the value to a
 * tab, sets the title and rebuilds the body if forced or if the tab differs.
 */
#include "screens/sectioned_screen.h"

#include "screens/placeholder_page.h"
#include "shell/top_bar.h"

#include <QVBoxLayout>

#include <algorithm>

namespace orv {

SectionedScreen::SectionedScreen(StateCell<QString>& section, std::vector<SectionTab> tabs, QString defaultSlug,
                                 QString moduleTitle, QWidget* parent)
    : QWidget(parent),
      m_section(section),
      m_tabs(std::move(tabs)),
      m_defaultSlug(std::move(defaultSlug)),
      m_moduleTitle(std::move(moduleTitle)),
      m_layout(new QVBoxLayout(this)),
      m_topBar(new AppTopBar(m_moduleTitle, this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_topBar);
    m_subscription = m_section.subscribe([this] { apply(false); });
    apply(true);
}

QWidget* SectionedScreen::buildTab(const SectionTab& tab)
{
    return new PlaceholderPage(tab.title);
}

void SectionedScreen::refresh()
{
    apply(true);
}

void SectionedScreen::apply(bool force)
{
    const QString& value = m_section.get();
    auto known = std::find_if(m_tabs.begin(), m_tabs.end(), [&](const SectionTab& t) { return t.slug == value; });
    auto shown = known != m_tabs.end()
                     ? known
                     : std::find_if(m_tabs.begin(), m_tabs.end(), [&](const SectionTab& t) { return t.slug == m_defaultSlug; });
    if (shown == m_tabs.end())
        return; // a screen always lists its default tab
    m_title = known != m_tabs.end() ? known->title : m_moduleTitle;
    m_topBar->setTitle(m_title);
    // The title is set before this return because it can change while the body stays: going from
    // an unknown value to the default slug shows the same tab but swaps the module's title for the
    // tab's.
    if (!force && shown->slug == m_shownSlug && m_body)
        return;
    m_shownSlug = shown->slug;
    // The old body lives until the event loop deletes it, so it leaves the layout and is hidden
    // first.
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = buildTab(*shown);
    m_body->setParent(this);
    m_layout->addWidget(m_body, 1);
    // setParent() hides the widget it moves, hence the explicit show.
    m_body->show();
}

} // namespace orv
