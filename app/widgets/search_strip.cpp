/*
 * Builds the row of search field, count and add button, and turns both a typing pause and the
 * clear action into searchApplied. The strip does not record the search it announces: the receiver
 * has to call setAppliedSearch(), and until then appliedSearch() and the clear action stay as they
 * were.
 */
#include "widgets/search_strip.h"

#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/debounced_search_field.h"
#include "widgets/labels.h"
#include "widgets/primary_button.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace orv {

SearchStrip::SearchStrip(const QString& hint, const QString& addLabel, TapButton::Callback onAdd, int delayMs,
                         QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("searchStrip"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 14, 20, 14);
    row->setSpacing(14);
    m_field = new DebouncedSearchField(delayMs, hint, this);
    m_field->setObjectName(QStringLiteral("stripSearch"));
    m_field->setProperty("stripField", true);
    m_clear = m_field->addAction(icons::icon(Icon::Close, theme::textMuted, 16), QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("stripClear"));
    m_clear->setToolTip(QStringLiteral("Clear search"));
    m_clear->setVisible(false);
    connect(m_clear, &QAction::triggered, this, [this] { clear(); });
    connect(m_field, &DebouncedSearchField::searchRequested, this, [this](const QString& text) {
        emit searchApplied(text);
    });
    row->addWidget(m_field, 1);
    m_count = plainLabel(QString(), theme::font(theme::fontSizeCaption, QFont::Medium), theme::textMuted, this);
    m_count->setObjectName(QStringLiteral("stripCount"));
    m_count->hide();
    row->addWidget(m_count);
    if (addLabel.isEmpty())
        return; // a read-only list
    m_add = new PrimaryButton(addLabel, Icon::Add, std::move(onAdd), true, this);
    m_add->setObjectName(QStringLiteral("stripAdd"));
    row->addWidget(m_add);
}

// Inserting at the count's own index keeps tools in the order they were added. With the field at 0
// and the count at 1, the first tool takes 1 and moves the count to 2, where the second tool then
// goes. The cast holds because the constructor installs a QHBoxLayout.
void SearchStrip::addTool(QWidget* tool)
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    row->insertWidget(row->indexOf(m_count), tool);
}

// Neither changes the field's text nor emits, so calling it from a searchApplied handler starts no
// loop.
void SearchStrip::setAppliedSearch(const QString& text)
{
    m_applied = text;
    m_clear->setVisible(!text.isEmpty());
}

// An empty string is still a count: the label is shown and count() returns the empty text. Only
// nullopt hides it.
void SearchStrip::setCount(const std::optional<QString>& text)
{
    m_count->setText(text.value_or(QString()));
    m_count->setVisible(text.has_value());
}

std::optional<QString> SearchStrip::count() const
{
    if (m_count->isHidden())
        return std::nullopt;
    return m_count->text();
}

// The field is emptied silently, so the signal has to be emitted here.
void SearchStrip::clear()
{
    m_field->setTextSilently(QString()); // also stops a pending search
    emit searchApplied(QString());
}

void SearchStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::pageBackground);
}

} // namespace orv
