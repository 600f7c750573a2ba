#pragma once
// A module screen whose tab is chosen by a section holder (written by the sidebar): it watches
// the holder, heads itself with the tab's title and shows the tab's body. A value that names no
// tab shows the default tab under the module's own title. Changing the section discards the
// state of the tab it leaves.
#include "state/state_cell.h"
#include "state/subscription.h"

#include <QString>
#include <QWidget>

#include <vector>

class QVBoxLayout;

namespace orv {

class AppTopBar;

struct SectionTab {
    QString slug;
    QString title;
};

class SectionedScreen : public QWidget {
    Q_OBJECT
public:
    SectionedScreen(StateCell<QString>& section, std::vector<SectionTab> tabs, QString defaultSlug,
                    QString moduleTitle, QWidget* parent = nullptr);

    // The title handed to the top bar.
    QString title() const { return m_title; }
    // The slug of the tab shown (the default tab's for a value that names none).
    QString currentSlug() const { return m_shownSlug; }
    QWidget* currentTab() const { return m_body; }

    const std::vector<SectionTab>& tabs() const { return m_tabs; }

protected:
    // The body of one tab; a placeholder until the tab is built.
    virtual QWidget* buildTab(const SectionTab& tab);
    // Call from a subclass constructor that overrides buildTab (virtual calls do not reach it
    // from here); the base shows its placeholder tabs itself.
    void refresh();

private:
    void apply(bool force);

    StateCell<QString>& m_section;
    std::vector<SectionTab> m_tabs;
    QString m_defaultSlug;
    QString m_moduleTitle;
    QString m_title;
    QString m_shownSlug;
    QVBoxLayout* m_layout;
    AppTopBar* m_topBar;
    QWidget* m_body = nullptr;
    Subscription m_subscription;
};

} // namespace orv
