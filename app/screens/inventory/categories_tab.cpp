/*
 * Shows the product categories and starts their adding, editing and deleting. Data runs one way:
 * the query notifies refresh(), which copies the value to m_rows, fills the list and picks the
 * loading, error, empty or content view. Writes do not touch m_rows; dialog and deletion each end
 * by invalidating categoriesProvider, the provider the query was made from.
 */
#include "screens/inventory/categories_tab.h"

#include "providers/app_state.h"
#include "screens/inventory/category_dialog.h"
#include "screens/inventory/category_list.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv::inventory {

namespace {

const QString kAdd = QStringLiteral("Add Category");

} // namespace

CategoriesTab::CategoriesTab(QWidget* parent) : QWidget(parent), m_query(appState().categoriesProvider)
{
    setObjectName(QStringLiteral("categoriesTab"));
    setAccessibleName(QStringLiteral("Categories"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("listStrip"));
    strip->setAttribute(Qt::WA_StyledBackground);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(20, 14, 20, 14);
    stripRow->addWidget(plainLabel(QStringLiteral("Categories"), theme::font(theme::fontSizeTitle, QFont::Bold),
                                   theme::onSurface, strip));
    stripRow->addStretch(1);
    auto* add = new PrimaryButton(kAdd, Icon::Add, [this] { showCategoryDialog(std::nullopt); }, true, strip);
    add->setObjectName(QStringLiteral("addCategory"));
    stripRow->addWidget(add);
    column->addWidget(strip);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* page = new QWidget(scroll);
    auto* pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(20, 12, 20, 24);
    // The rows stand on a white card with a thin edge, as the other lists do.
    auto* card = new QFrame(page);
    card->setObjectName(QStringLiteral("categoriesCard"));
    card->setProperty("orvRole", QStringLiteral("card"));
    auto* cardColumn = new QVBoxLayout(card);
    // One pixel all round keeps the rows off the card's edge.
    cardColumn->setContentsMargins(1, 1, 1, 1);
    m_list = new CategoryList(card);
    // The list reports a row number, which is checked against m_rows because the two can differ:
    // on an error or an empty result refresh() changes m_rows and leaves the list's rows as they
    // were. The category is copied so that a refresh during the dialog cannot pull it away.
    connect(m_list, &CategoryList::actionRequested, this, [this](int row, CategoryList::Action action) {
        if (row < 0 || row >= int(m_rows.size()))
            return;
        const ApiCategory category = m_rows[std::size_t(row)];
        if (action == CategoryList::Edit)
            showCategoryDialog(category);
        else
            deleteCategory(category);
    });
    cardColumn->addWidget(m_list);
    pageColumn->addWidget(card);
    pageColumn->addStretch(1);
    scroll->setWidget(page);

    m_body = new ListStateView(scroll, this);
    m_body->setObjectName(QStringLiteral("categoriesState"));
    m_body->setFailureIcon(Icon::Blank);
    m_body->retryButton()->hide();
    m_body->setEmptyIcon(Icon::FolderOpen);
    auto* addFirst = new PrimaryButton(kAdd, Icon::Add, [this] { showCategoryDialog(std::nullopt); }, true);
    addFirst->setObjectName(QStringLiteral("categoriesEmptyAdd"));
    m_body->setEmptyAction(addFirst);
    column->addWidget(m_body, 1);

    // Comes after m_body and m_list are built, since refresh() uses both. The direct call shows
    // the state the query already has. m_subscription is declared after m_query and so is
    // destroyed before it.
    m_subscription = m_query.subscribe([this] { refresh(); });
    refresh();
}

CategoriesTab::~CategoriesTab() = default;

// An error wins over any value and empties m_rows, so shownCategories() then returns nothing.
// While loading, m_rows keeps its earlier content.
void CategoriesTab::refresh()
{
    const auto& value = m_query.get();
    if (value.hasError()) {
        m_rows.clear();
        m_body->showError(value.errorMessage());
        // Hidden here as well as in the constructor, so that the failure text stands alone after
        // each showError.
        m_body->retryButton()->hide();
        return;
    }
    const std::vector<ApiCategory>* list = value.valueOrNull();
    if (!list) {
        m_body->showLoading();
        return;
    }
    m_rows = *list;
    if (m_rows.empty()) {
        m_body->showEmpty(QStringLiteral("No categories yet."), true);
        return;
    }
    m_list->setCategories(m_rows);
    m_body->showContent();
}

void CategoriesTab::showCategoryDialog(std::optional<ApiCategory> editing)
{
    // Not tied to this tab: a save that lands after the tab is gone still refreshes the list.
    CategoryDialog::open(this, std::move(editing), [] { appState().categoriesProvider.invalidate(); });
}

// The category comes by value because a coroutine's reference parameters could dangle across
// co_await. The click handler drops the returned task; a QCoro task starts at once and runs on
// without its handle.
QCoro::Task<> CategoriesTab::deleteCategory(ApiCategory category)
{
    DeleteRequest request;
    request.title = QStringLiteral("Delete Category");
    request.sentence = deleteSentence(category.name);
    request.prefix = QStringLiteral("/categories");
    request.id = category.id;
    request.deletedMessage = QStringLiteral("Category deleted");
    request.serviceMessageAlone = true; // a refusal says why in the server's words
    // Captures nothing, so it does not depend on this tab still existing.
    std::function<void()> onDeleted = [] { appState().categoriesProvider.invalidate(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    // The bool result is not needed: the list is renewed through onDeleted.
    co_await std::move(deleting);
}

} // namespace orv::inventory
