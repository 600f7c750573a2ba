/*
 * Filters a list of names by the typed text and offers the matches in a completer popup. suggest()
 * keeps the catalogue rows in m_rows in step with the strings in the model, so a popup position
 * can be turned back into a catalogue row when chosen.
 */
#include "widgets/catalog_line_edit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QStringListModel>

namespace orv {

CatalogLineEdit::CatalogLineEdit(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("catalogLineEdit"));
    m_model = new QStringListModel(this);
    m_completer = new QCompleter(m_model, this);
    m_completer->setObjectName(QStringLiteral("catalogSuggester"));
    // The list is filtered here, so the completer shows it as given.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setMaxVisibleItems(kMaxSuggestions);
    m_completer->setWidget(this);
    // The popup is unfiltered, so its row number is also the position in m_rows.
    connect(m_completer, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            [this](const QModelIndex& index) { chooseSuggestion(index.row()); });
    // textEdited fires for the user's edits and not for setText(), so filling the field from code
    // opens no popup.
    connect(this, &QLineEdit::textEdited, this, &CatalogLineEdit::suggest);
}

std::vector<int> CatalogLineEdit::matchingRows(const QStringList& names, const QString& text, int limit)
{
    std::vector<int> rows;
    if (text.isEmpty())
        return rows;
    const QString needle = text.toLower();
    for (int i = 0; i < names.size() && int(rows.size()) < limit; ++i)
        if (names[i].toLower().contains(needle))
            rows.push_back(i);
    return rows;
}

void CatalogLineEdit::setCatalog(QStringList names)
{
    m_names = std::move(names);
    // A catalogue that arrives while the user is in the field is matched at once against what is
    // already typed.
    if (hasFocus())
        suggest(text());
}

void CatalogLineEdit::suggest(const QString& text)
{
    m_rows = matchingRows(m_names, text);
    QStringList shown;
    for (int row : m_rows)
        shown << m_names[row];
    m_model->setStringList(shown);
    if (m_rows.empty())
        m_completer->popup()->hide();
    else
        m_completer->complete();
}

void CatalogLineEdit::chooseSuggestion(int i)
{
    if (i < 0 || i >= int(m_rows.size()))
        return;
    // Read before m_rows is cleared below; the signal goes out last, when the popup and the
    // suggestions are already reset.
    const int row = m_rows[std::size_t(i)];
    m_completer->popup()->hide();
    m_rows.clear();
    m_model->setStringList({});
    emit chosen(row);
}

} // namespace orv
