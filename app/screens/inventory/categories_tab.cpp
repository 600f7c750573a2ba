#include "screens/inventory/categories_tab.h"

#include "providers/app_state.h"
#include "screens/inventory/category_dialog.h"
#include "theme/app_theme.h"
#include "widgets/delete_flow.h"
#include "widgets/labels.h"
#include "widgets/list_state_view.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace orv {

namespace {

const QString kAdd = QStringLiteral("Add Category");
const QColor kIconGround{0xDC, 0xFC, 0xE7};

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
    m_card = new QFrame(page);
    m_card->setObjectName(QStringLiteral("listCard"));
    m_cardRows = new QVBoxLayout(m_card);
    m_cardRows->setContentsMargins(0, 0, 0, 0);
    m_cardRows->setSpacing(0);
    pageColumn->addWidget(m_card);
    pageColumn->addStretch(1);
    scroll->setWidget(page);

    m_body = new ListStateView(scroll, this);
    m_body->setFailureIcon(Icon::Blank);
    m_body->retryButton()->hide();
    m_body->setEmptyIcon(Icon::FolderOpen);
    m_body->setEmptyAction(new PrimaryButton(kAdd, Icon::Add, [this] { showCategoryDialog(std::nullopt); }, true));
    column->addWidget(m_body, 1);

    m_subscription = m_query.subscribe([this] { refresh(); });
    refresh();
}

CategoriesTab::~CategoriesTab() = default;

std::vector<QWidget*> CategoriesTab::rowWidgets() const
{
    std::vector<QWidget*> out;
    for (int i = 0; i < m_cardRows->count(); ++i)
        if (QWidget* w = m_cardRows->itemAt(i)->widget(); w && w->objectName() == QLatin1String("categoryRow"))
            out.push_back(w);
    return out;
}

void CategoriesTab::refresh()
{
    const auto& value = m_query.get();
    if (value.hasError()) {
        m_rows.clear();
        m_body->showError(value.errorMessage());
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
    while (QLayoutItem* item = m_cardRows->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        delete item;
    }
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (i > 0) {
            auto* rule = new QFrame(m_card);
            rule->setObjectName(QStringLiteral("listRule"));
            rule->setFixedHeight(1);
            rule->setFrameShape(QFrame::HLine);
            m_cardRows->addWidget(rule);
        }
        m_cardRows->addWidget(rowOf(m_rows[i], m_card));
    }
    m_body->showContent();
}

QWidget* CategoriesTab::rowOf(const ApiCategory& category, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("categoryRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 12, 12, 12);
    line->setSpacing(12);
    auto* icon = new IconLabel(Icon::Label, 18, theme::primary, row);
    icon->setObjectName(QStringLiteral("categoryIcon"));
    icon->setFixedSize(36, 36);
    icon->setAutoFillBackground(true);
    QPalette pal = icon->palette();
    pal.setColor(QPalette::Window, kIconGround);
    icon->setPalette(pal);
    line->addWidget(icon, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = plainLabel(category.name, theme::font(theme::fontSizeBody, QFont::DemiBold), theme::onSurface, row);
    name->setObjectName(QStringLiteral("categoryName"));
    texts->addWidget(name);
    if (category.description && !category.description->isEmpty()) {
        auto* description = plainLabel(*category.description, theme::font(theme::fontSizeCaption), theme::textMuted, row);
        description->setObjectName(QStringLiteral("categoryDescription"));
        description->setWordWrap(true);
        texts->addWidget(description);
    }
    line->addLayout(texts, 1);
    line->addWidget(new RowIconButton(Icon::Edit, theme::textMuted, QStringLiteral("Edit"),
                                      [this, category] { showCategoryDialog(category); }, row));
    line->addWidget(new RowIconButton(Icon::Delete, theme::danger, QStringLiteral("Delete"),
                                      [this, category] { deleteCategory(category); }, row));
    return row;
}

void CategoriesTab::showCategoryDialog(std::optional<ApiCategory> editing)
{
    // Not tied to this tab: a save that lands after the tab is gone still refreshes the list.
    CategoryDialog::open(this, std::move(editing), [] { appState().categoriesProvider.invalidate(); });
}

QCoro::Task<> CategoriesTab::deleteCategory(ApiCategory category)
{
    DeleteRequest request;
    request.title = QStringLiteral("Delete Category");
    request.sentence = deleteSentence(category.name);
    request.prefix = QStringLiteral("/categories");
    request.id = category.id;
    request.deletedMessage = QStringLiteral("Category deleted");
    request.serviceMessageAlone = true; // a refusal says why in the server's words
    std::function<void()> onDeleted = [] { appState().categoriesProvider.invalidate(); };
    QCoro::Task<bool> deleting = deleteWithConfirmation(this, std::move(request), std::move(onDeleted));
    co_await std::move(deleting);
}

} // namespace orv
