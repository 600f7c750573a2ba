#pragma once
// A settings tab that lists the organisation's records of one kind as cards, read-only, with a
// details pane for the one clicked. The selection is the clicked record itself: a refresh of the
// list does not change it. A kind gives its query, texts, card and detail rows.
#include "screens/settings/card_list_view.h"
#include "screens/settings/tax_payment_rules.h"
#include "state/async_value.h"
#include "state/query.h"
#include "state/subscription.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace orv::settings {

template <class Record>
struct CardListKind {
    QString name; // the panel's object name
    QString title;
    QString line;
    QString empty;
    std::function<SettingsCardRow(const Record&, bool selected)> card;
    std::function<std::vector<DetailRow>(const Record&)> details;
};

template <class Record>
class CardListPanel : public QWidget {
public:
    CardListPanel(Query<std::vector<Record>> query, CardListKind<Record> kind, QWidget* parent = nullptr)
        : QWidget(parent), m_query(std::move(query)), m_kind(std::move(kind)),
          m_view(new CardListView(m_kind.title, m_kind.line, this))
    {
        setObjectName(m_kind.name);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_view);
        connect(m_view, &CardListView::retryRequested, this, [this] { m_query.invalidate(); });
        connect(m_view, &CardListView::cardActivated, this, [this](int row) {
            if (row < 0 || row >= int(m_shown.size()))
                return;
            const Record record = m_shown[std::size_t(row)]; // a copy: the toggle replaces the list
            m_selected = toggledSelection(m_selected, record);
            show();
        });
        connect(m_view, &CardListView::detailsClosed, this, [this] {
            m_selected.reset();
            show();
        });
        m_subscription = m_query.subscribe([this] { show(); });
        show();
    }

    const std::optional<Record>& selected() const { return m_selected; }

private:
    void show()
    {
        const auto& value = m_query.get();
        if (const std::vector<Record>* list = value.valueOrNull()) {
            m_shown = *list;
            std::vector<SettingsCardRow> cards;
            cards.reserve(list->size());
            for (const Record& record : *list)
                cards.push_back(m_kind.card(record, isSelected(m_selected, record)));
            m_view->showCards(cards, m_kind.empty);
        } else if (value.hasError()) {
            m_view->showError(value.errorMessage());
            return;
        } else {
            m_view->showLoading();
            return;
        }
        m_view->showDetails(m_selected ? m_kind.details(*m_selected) : std::vector<DetailRow>{});
    }

    Query<std::vector<Record>> m_query;
    CardListKind<Record> m_kind;
    CardListView* m_view;
    std::vector<Record> m_shown;
    std::optional<Record> m_selected;
    Subscription m_subscription;
};

} // namespace orv::settings
