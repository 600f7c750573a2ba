#pragma once
// A text field that suggests entries of a loaded catalogue as the user types: those whose name
// contains the typed text in any case, in catalogue order, at most kMaxSuggestions; nothing for
// an empty text. Choosing a suggestion reports the catalogue row it came from.
#include <QLineEdit>
#include <QStringList>

#include <vector>

class QCompleter;
class QStringListModel;

namespace orv {

class CatalogLineEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int kMaxSuggestions = 8;

    explicit CatalogLineEdit(QWidget* parent = nullptr);

    // The names of the catalogue, in its order; the rows chosen refer to this list.
    void setCatalog(QStringList names);
    const QStringList& catalog() const { return m_names; }
    // The catalogue rows suggested for the current text.
    const std::vector<int>& suggestions() const { return m_rows; }
    // Chooses suggestion i, as a click in the list does.
    void chooseSuggestion(int i);

    static std::vector<int> matchingRows(const QStringList& names, const QString& text, int limit = kMaxSuggestions);

signals:
    void chosen(int catalogRow);

private:
    void suggest(const QString& text);

    QStringList m_names;
    std::vector<int> m_rows;
    QStringListModel* m_model;
    QCompleter* m_completer;
};

} // namespace orv
