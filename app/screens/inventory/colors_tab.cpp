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

PagedList<ApiColorsResponse, ApiColor>::Look look()
{
    return {[](const ApiColorsResponse& r) { return PagedReply<ApiColor>{r.count, r.per, &r.colors}; },
            colors::countText, colors::emptyText, rowOf, true};
}

} // namespace

ColorsTab::ColorsTab(QWidget* parent) : QWidget(parent), m_paged(appState().colorsFamily, look())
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
        const auto& shown = m_paged.rows();
        if (row < 0 || std::size_t(row) >= shown.size())
            return;
        const ApiColor color = shown[std::size_t(row)];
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
    m_paged.attach({m_strip, m_body, m_table, m_pager});
}

ColorsTab::~ColorsTab() = default;

void ColorsTab::setPage(std::int64_t page) { m_paged.setPage(page); }

void ColorsTab::applySearch(const QString& text) { m_paged.applySearch(text); }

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
    request.serviceMessageAlone = true; // a refusal says why in the server's words
    std::function<void()> onDeleted = [] { appState().colorsFamily.invalidateAll(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    co_await std::move(deleting);
}

} // namespace orv
