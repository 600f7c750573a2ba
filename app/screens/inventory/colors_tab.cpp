#include "screens/inventory/colors_tab.h"

#include "providers/app_state.h"
#include "screens/inventory/color_dialog.h"
#include "screens/inventory/colors_rules.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"

#include <QVBoxLayout>

namespace orv {

namespace {

const QString kAdd = QStringLiteral("Add Color");

DocRow rowOf(const ApiColor& c)
{
    return {
        DocCell::swatch(colors::parseHex(c.hexCode)),
        DocCell::plain(c.name, true),
        DocCell::plain(c.hexCode.toUpper()),
        DocCell::actions({{Icon::Edit, theme::textMuted, QStringLiteral("Edit")},
                          {Icon::Delete, theme::danger, QStringLiteral("Delete")}}),
    };
}

} // namespace

ColorsTab::ColorsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("colorsTab"));
    setAccessibleName(QStringLiteral("Colors"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_strip = new SearchStrip(QStringLiteral("Search colors…"), kAdd, [this] { openDialog(std::nullopt); },
                              SearchStrip::kDelayMs, this);
    connect(m_strip, &SearchStrip::searchApplied, this, [this](const QString& text) { applySearch(text); });
    column->addWidget(m_strip);

    auto* content = new QWidget(this);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(20, 4, 20, 0);
    contentColumn->setSpacing(0);
    m_table = new DocTable({{QString(), 0.8}, {QStringLiteral("Name"), 3}, {QStringLiteral("Hex Code"), 2},
                            {QStringLiteral("Actions"), 2}},
                           content);
    m_table->setObjectName(QStringLiteral("colorsTable"));
    connect(m_table, &DocTable::iconClicked, this, [this](int row, int, int icon) {
        if (row < 0 || std::size_t(row) >= m_rows.size())
            return;
        const ApiColor color = m_rows[std::size_t(row)];
        if (icon == Edit)
            openDialog(color);
        else if (icon == Delete)
            deleteColor(color);
    });
    contentColumn->addWidget(m_table, 1);
    m_pager = new Pager(Pager::Form::Centred, content);
    connect(m_pager, &Pager::pageRequested, this, [this](std::int64_t page) { setPage(page); });
    contentColumn->addWidget(m_pager);
    contentColumn->addSpacing(16);

    m_body = new ListStateView(content, this);
    m_body->setFailureIcon(Icon::CloudOff);
    m_body->setEmptyIcon(Icon::Palette);
    m_body->setEmptyAction(new PrimaryButton(kAdd, Icon::Add, [this] { openDialog(std::nullopt); }, true));
    connect(m_body, &ListStateView::retryRequested, this, [] { appState().colorsFamily.invalidateAll(); });
    column->addWidget(m_body, 1);
    watch();
}

ColorsTab::~ColorsTab() = default;

void ColorsTab::setPage(std::int64_t page)
{
    if (page == m_page)
        return;
    m_page = page;
    watch();
}

void ColorsTab::applySearch(const QString& text)
{
    const bool changed = text != m_search || m_page != 1;
    m_search = text;
    m_page = 1;
    m_strip->setAppliedSearch(text);
    if (changed)
        watch();
}

void ColorsTab::watch()
{
    Query<ApiColorsResponse> query = appState().colorsFamily(PageSearch{m_page, m_search});
    Subscription next = query.subscribe([this] { refresh(); });
    m_query = query;
    m_subscription = std::move(next);
    refresh();
}

void ColorsTab::refresh()
{
    if (!m_query)
        return;
    const auto& value = m_query->get();
    if (value.hasError()) {
        m_rows.clear();
        m_strip->setCount(std::nullopt);
        m_body->showError(value.errorMessage());
        return;
    }
    const ApiColorsResponse* reply = value.valueOrNull();
    if (!reply) {
        m_strip->setCount(std::nullopt);
        m_body->showLoading();
        return;
    }
    const std::int64_t pages = pageCount(reply->count, reply->per);
    if (const auto back = pageAfterEmptyReply(m_page, std::int64_t(reply->colors.size()), pages)) {
        setPage(*back);
        return;
    }
    m_strip->setCount(colors::countText(reply->count));
    m_rows = reply->colors;
    if (m_rows.empty()) {
        m_body->showEmpty(colors::emptyText(m_search), m_search.isEmpty());
        return;
    }
    std::vector<DocRow> rows;
    rows.reserve(m_rows.size());
    for (const auto& c : m_rows)
        rows.push_back(rowOf(c));
    m_table->setRows(std::move(rows));
    m_pager->setPages(m_page, pages);
    m_body->showContent();
}

void ColorsTab::openDialog(std::optional<ApiColor> editing)
{
    // Adds and edits both refresh the paged list, even when the save lands after the tab is gone.
    ColorDialog::open(this, std::move(editing), [] { appState().colorsFamily.invalidateAll(); });
}

QCoro::Task<> ColorsTab::deleteColor(ApiColor color)
{
    DeleteRequest request;
    request.title = QStringLiteral("Delete Color");
    request.sentence = deleteSentence(color.name);
    request.prefix = QStringLiteral("/colors");
    request.id = color.id;
    request.deletedMessage = QStringLiteral("Color deleted");
    std::function<void()> onDeleted = [] { appState().colorsFamily.invalidateAll(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    co_await std::move(deleting);
}

} // namespace orv
