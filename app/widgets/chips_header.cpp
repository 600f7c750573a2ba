/*
 * Lays out a tab's head as a row of titles, chips, a stretch and buttons, with a second row below
 * that takes the chips when the first is too narrow. Each resize and each added button runs
 * placeChips, which compares the width with what the first row needs. m_beside records which row
 * holds the chips and starts true, as the constructor puts them in the first.
 */
#include "widgets/chips_header.h"

#include "theme/app_theme.h"
#include "widgets/labels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace orv {

ChipsHeader::ChipsHeader(const QString& title, QWidget* chips, QWidget* parent) : QWidget(parent), m_chips(chips)
{
    // Ignored: the width comes from the tab, never from the row's wish.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_row = new QHBoxLayout;
    m_row->setSpacing(16);
    m_titles = new QVBoxLayout;
    m_titles->setSpacing(2);
    m_title = plainLabel(title, theme::font(theme::fontSizeTitle + 2, QFont::Bold), theme::onSurface, this);
    m_titles->addWidget(m_title);
    m_count = plainLabel(QStringLiteral("Loading…"), theme::font(theme::fontSizeCaption), theme::textMuted, this);
    m_titles->addWidget(m_count);
    m_row->addLayout(m_titles);
    if (chips) {
        chips->setParent(this);
        m_row->addWidget(chips, 0, Qt::AlignVCenter);
    }
    m_row->addStretch(1);
    column->addLayout(m_row);
    m_chipsRow = new QHBoxLayout;
    m_chipsRow->addStretch(1);
    column->addLayout(m_chipsRow);
}

void ChipsHeader::addButton(QWidget* button)
{
    button->setParent(this);
    m_row->addWidget(button, 0, Qt::AlignVCenter);
    m_buttons.push_back(button);
    placeChips();
}

void ChipsHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChips();
}

void ChipsHeader::placeChips()
{
    if (!m_chips)
        return;
    int button = 0;
    for (QWidget* b : m_buttons)
        button = std::max(button, b->sizeHint().width());
    // Only the widest button counts, as one shows at a time. With titles 120, chips 300, button 90
    // and three gaps of 16, 558 is needed: at 557 the chips go below.
    const int needed = m_titles->sizeHint().width() + m_chips->sizeHint().width() + button + 3 * m_row->spacing();
    const bool beside = width() >= needed;
    // Without this return each resize would take the chips out and put them back.
    if (beside == m_beside)
        return;
    m_beside = beside;
    if (beside) {
        m_chipsRow->removeWidget(m_chips);
        // Index 1 is just after the titles, before the stretch and the buttons.
        m_row->insertWidget(1, m_chips, 0, Qt::AlignVCenter);
    } else {
        m_row->removeWidget(m_chips);
        m_chipsRow->insertWidget(0, m_chips, 0, Qt::AlignLeft);
    }
}

} // namespace orv
