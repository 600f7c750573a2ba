/*
 * Configures a generic paged list for colours and connects its buttons to the colour dialog and
 * the delete flow. The list page does the paging and searching over colorsFamily, while look()
 * tells it how to unpack a reply and turn a colour into cells. Saving and deleting never touch the
 * shown rows directly: they invalidate colorsFamily, and the list follows from there.
 */
#include "screens/inventory/colors_tab.h"

#include "providers/app_state.h"
#include "screens/inventory/color_dialog.h"
#include "screens/inventory/colors_rules.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/search_strip.h"

#include <QVBoxLayout>

namespace orv::inventory {

namespace {

const QString kAdd = QStringLiteral("Add Color");
constexpr int kActionGap = 8; // between "Edit" and "Delete"

// The cells stand in the order of the first three columns set up in the constructor, so a column
// moved there must be moved here too. The "Actions" column has no cell.
DocRow rowOf(const ApiColor& c)
{
    return {
        DocCell::swatch(tableSwatchColor(c.hexCode)),
        DocCell::plain(c.name, true),
        DocCell::plain(c.hexCode.toUpper()),
    };
}

ListPage<ApiColorsResponse, ApiColor>::Look look()
{
    // The reply's colours are handed over by pointer, not copied, so the PagedReply must not
    // outlive the response it was made from.
    return {[](const ApiColorsResponse& r) { return PagedReply<ApiColor>{r.count, r.per, &r.colors}; },
            colorCountText, colorEmptyText, rowOf, true};
}

} // namespace

ColorsTab::ColorsTab(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("colorsTab"));
    setAccessibleName(QStringLiteral("Colors"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    ListSetup setup;
    setup.name = QStringLiteral("colors");
    setup.columns = {{QString(), 0.8}, {QStringLiteral("Name"), 3}, {QStringLiteral("Hex Code"), 2},
                    {QStringLiteral("Actions"), 2}};
    setup.searchHint = QStringLiteral("Search colors…");
    setup.addLabel = kAdd;
    // No colour to edit means a new one; the Edit action below passes its row's colour through the
    // same method.
    setup.onAdd = [this] { openDialog(std::nullopt); };
    setup.pagerForm = Pager::Form::Centred;
    setup.emptyIcon = Icon::Palette;
    setup.failureIcon = Icon::CloudOff;
    m_list = new ListPage<ApiColorsResponse, ApiColor>(
        std::move(setup), appState().colorsFamily, look(),
        {{Icon::Edit, theme::textMuted, QStringLiteral("Edit"), [this](const ApiColor& c) { openDialog(c); }},
         {Icon::Delete, theme::danger, QStringLiteral("Delete"), [this](const ApiColor& c) { deleteColor(c); }}},
        this);
    // Set after construction, since the table belongs to the list page and is reached through it.
    m_list->table()->setIconGap(kActionGap);
    column->addWidget(m_list);
}

ColorsTab::~ColorsTab() = default;

void ColorsTab::setPage(std::int64_t page) { m_list->setPage(page); }

void ColorsTab::applySearch(const QString& text) { m_list->applySearch(text); }

void ColorsTab::openDialog(std::optional<ApiColor> editing)
{
    // Adds and edits both refresh the paged list, even when the save lands after the tab is gone.
    ColorDialog::open(this, std::move(editing), [] { appState().colorsFamily.invalidateAll(); });
}

// The colour is taken by value because the coroutine suspends while the user confirms and the
// service answers; a reference to a row could be left dangling by a reload.
QCoro::Task<> ColorsTab::deleteColor(ApiColor color)
{
    DeleteRequest request;
    request.title = QStringLiteral("Delete Color");
    request.sentence = deleteSentence(color.name);
    request.prefix = QStringLiteral("/colors");
    request.id = color.id;
    request.deletedMessage = QStringLiteral("Color deleted");
    request.serviceMessageAlone = true; // a refusal says why in the server's words
    // Captures nothing, so it can run without the tab.
    std::function<void()> onDeleted = [] { appState().colorsFamily.invalidateAll(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    co_await std::move(deleting);
}

} // namespace orv::inventory
