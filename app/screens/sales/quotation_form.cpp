#include "screens/sales/quotation_form.h"

#include "core/clock.h"
#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/sales/make_sale_rules.h"
#include "services/api_exception.h"
#include "services/api_write.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/catalog_line_edit.h"
#include "widgets/date_field.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/form_banner.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/text_button.h"
#include "widgets/totals_block.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace orv::sales {

namespace {

const QColor kRemoveRed{0xE1, 0x1D, 0x48};

QLabel* heading(const QString& text, QWidget* parent)
{
    return plainLabel(text, theme::font(theme::fontSizeCaption, QFont::DemiBold), theme::textMuted, parent);
}

// The line columns, shared by the header and every line. The two text cells keep a readable
// width; below it the form scrolls sideways instead of squeezing them.
constexpr int kQtyWidth = 64, kPriceWidth = 100, kDiscountWidth = 80, kRemoveWidth = 32;
constexpr int kNameMinWidth = 150, kDescriptionMinWidth = 100;

QFont totalFont() { return theme::font(theme::fontSizeBody, QFont::Bold); }

// Wide enough for a five-figure amount in this face.
int totalWidth()
{
    return std::max(90, QFontMetrics(totalFont()).horizontalAdvance(format::money(99999.99)) + 4);
}

QWidget* lineHeader(QWidget* parent)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("quotationLineHeader"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const auto cell = [&](const QString& text, int stretch, int width, Qt::Alignment align = Qt::AlignLeft) {
        QLabel* label = heading(text, box);
        label->setAlignment(align | Qt::AlignVCenter);
        if (width > 0)
            label->setFixedWidth(width);
        row->addWidget(label, stretch);
        return label;
    };
    cell(QStringLiteral("Product / Name"), 4, 0)->setMinimumWidth(kNameMinWidth);
    cell(QStringLiteral("Description"), 3, 0)->setMinimumWidth(kDescriptionMinWidth);
    cell(QStringLiteral("Qty"), 0, kQtyWidth);
    cell(QStringLiteral("Unit Price"), 0, kPriceWidth);
    cell(QStringLiteral("Discount"), 0, kDiscountWidth);
    cell(QStringLiteral("Total"), 0, totalWidth(), Qt::AlignRight);
    row->addSpacing(kRemoveWidth);
    return box;
}

} // namespace

QuotLineRow::QuotLineRow(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_name = new CatalogLineEdit(this);
    m_name->setPlaceholderText(QStringLiteral("Type name or search catalog…"));
    m_name->setMinimumWidth(kNameMinWidth);
    row->addWidget(m_name, 4);
    m_chosenBox = new QWidget(this);
    auto* chosen = new QHBoxLayout(m_chosenBox);
    chosen->setContentsMargins(0, 0, 0, 0);
    m_chosen = plainLabel(QString(), theme::font(theme::fontSizeBody, QFont::DemiBold), theme::onSurface, m_chosenBox);
    m_chosen->setObjectName(QStringLiteral("quotationLineChosen"));
    m_chosen->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    chosen->addWidget(m_chosen, 1);
    m_swap = new RowIconButton(Icon::SwapHoriz, theme::primary, QStringLiteral("Change product"), [this] { swap(); },
                               m_chosenBox);
    m_swap->setObjectName(QStringLiteral("quotationLineSwap"));
    chosen->addWidget(m_swap);
    m_chosenBox->setMinimumWidth(kNameMinWidth);
    row->addWidget(m_chosenBox, 4);
    m_chosenBox->hide();
    m_description = new QLineEdit(this);
    m_description->setObjectName(QStringLiteral("quotationLineDescription"));
    m_description->setPlaceholderText(QStringLiteral("Optional"));
    m_description->setMinimumWidth(kDescriptionMinWidth);
    row->addWidget(m_description, 3);
    m_qty = new DecimalLineEdit(QStringLiteral("1"), this);
    m_qty->setObjectName(QStringLiteral("quotationLineQty"));
    m_qty->setFixedWidth(kQtyWidth);
    row->addWidget(m_qty);
    m_price = new DecimalLineEdit(this);
    m_price->setObjectName(QStringLiteral("quotationLinePrice"));
    m_price->setFixedWidth(kPriceWidth);
    row->addWidget(m_price);
    m_discount = new DecimalLineEdit(QStringLiteral("0.00"), this);
    m_discount->setObjectName(QStringLiteral("quotationLineDiscount"));
    m_discount->setFixedWidth(kDiscountWidth);
    row->addWidget(m_discount);
    m_total = plainLabel(QString(), totalFont(), theme::primary, this);
    m_total->setObjectName(QStringLiteral("quotationLineTotal"));
    m_total->setFixedWidth(totalWidth());
    m_total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_total);
    m_remove = new RowIconButton(Icon::RemoveCircleOutline, kRemoveRed, QStringLiteral("Remove line"),
                                 [this] { emit removeRequested(); }, this);
    m_remove->setObjectName(QStringLiteral("quotationLineRemove"));
    m_remove->setFixedWidth(kRemoveWidth);
    row->addWidget(m_remove);
    connect(m_name, &CatalogLineEdit::chosen, this, [this](int i) {
        if (m_products && i >= 0 && i < int(m_products->size()))
            choose((*m_products)[std::size_t(i)]);
    });
    for (QLineEdit* field : {static_cast<QLineEdit*>(m_name), static_cast<QLineEdit*>(m_qty),
                             static_cast<QLineEdit*>(m_price), static_cast<QLineEdit*>(m_discount)})
        connect(field, &QLineEdit::textChanged, this, [this] { refresh(); });
    refresh();
}

QuotLine QuotLineRow::line() const
{
    QuotLine l;
    l.productId = m_productId;
    l.taxRate = m_taxRate;
    l.name = m_productId ? m_chosen->text() : m_name->text();
    l.description = m_description->text();
    l.qtyText = m_qty->text();
    l.priceText = m_price->text();
    l.discountText = m_discount->text();
    return l;
}

void QuotLineRow::setCatalog(const std::vector<ApiProduct>* products)
{
    m_products = products;
    QStringList names;
    if (products)
        for (const ApiProduct& p : *products)
            names << p.name;
    m_name->setCatalog(names);
}

void QuotLineRow::choose(const ApiProduct& product)
{
    QuotLine l = line();
    l.setProduct(product);
    m_productId = l.productId;
    m_taxRate = l.taxRate;
    m_chosen->setText(l.name);
    m_chosen->setToolTip(plainToolTip(l.name));
    m_name->setText(l.name);
    m_price->setText(l.priceText);
    m_name->hide();
    m_chosenBox->show();
    refresh();
}

void QuotLineRow::swap()
{
    m_productId.reset();
    m_taxRate = 0;
    m_chosen->clear();
    m_name->clear();
    m_price->clear();
    m_chosenBox->hide();
    m_name->show();
    m_name->setFocus();
    refresh();
}

void QuotLineRow::setRemovable(bool removable) { m_remove->setVisible(removable); }

void QuotLineRow::refresh()
{
    // A larger total is cut with an ellipsis, not clipped at its front; the tooltip has it whole.
    const QString total = format::money(line().lineTotal());
    m_total->setText(theme::fitText(m_total->font(), total, m_total->width()));
    m_total->setToolTip(total);
    emit edited();
}

QuotationForm::QuotationForm(Created onCreated, QWidget* parent) : QFrame(parent), m_onCreated(std::move(onCreated))
{
    setObjectName(QStringLiteral("quotationForm"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(14);
    column->addWidget(plainLabel(QStringLiteral("New Quotation"), theme::font(theme::fontSizeTitle, QFont::Bold),
                                 theme::onSurface, this));
    m_error = new FormBanner(FormBanner::Kind::Error, QString(), true, this);
    m_error->hide();
    connect(m_error, &FormBanner::closeRequested, this, [this] { setError({}); });
    column->addWidget(m_error);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    auto* customerColumn = new QVBoxLayout;
    customerColumn->addWidget(heading(QStringLiteral("Customer (optional)"), this));
    m_customer = new QComboBox(this);
    m_customer->setObjectName(QStringLiteral("quotationCustomer"));
    customerColumn->addWidget(m_customer);
    top->addLayout(customerColumn, 1);
    auto* dateColumn = new QVBoxLayout;
    dateColumn->addWidget(heading(QStringLiteral("Valid Until (optional)"), this));
    m_validUntil = new DateField(this);
    m_validUntil->setObjectName(QStringLiteral("quotationValidUntil"));
    m_validUntil->setBounds([this] {
        const QDate today = clock::nowLocal().toQDateTime().date();
        return DateField::Bounds{today, today.addDays(730), m_validUntil->date().value_or(today.addDays(30))};
    });
    dateColumn->addWidget(m_validUntil);
    top->addLayout(dateColumn, 1);
    column->addLayout(top);

    column->addWidget(heading(QStringLiteral("LINE ITEMS"), this));
    column->addWidget(lineHeader(this));
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(8);
    column->addLayout(m_rows);
    column->addWidget(new TextButton(QStringLiteral("Add Line Item"), Icon::Add, theme::primary, [this] { addLine(); }, this),
                      0, Qt::AlignLeft);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("divider"));
    column->addWidget(line);
    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(20);
    m_notes = new QPlainTextEdit(this);
    m_notes->setObjectName(QStringLiteral("quotationNotes"));
    m_notes->setPlaceholderText(QStringLiteral("Notes (optional)"));
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(QFontMetrics(m_notes->font()).lineSpacing() * 4 + 22);
    bottom->addWidget(m_notes, 1, Qt::AlignTop);
    auto* side = new QVBoxLayout;
    m_totals = new TotalsBlock(this);
    side->addWidget(m_totals);
    auto* create = new PrimaryButton(QStringLiteral("Create Quotation"), Icon::CheckCircle, [this] { submit(); }, false, this);
    m_submit = new BusySlot(create, this);
    side->addWidget(m_submit);
    auto* sideBox = new QWidget(this);
    sideBox->setLayout(side);
    sideBox->setFixedWidth(280);
    bottom->addWidget(sideBox, 0, Qt::AlignTop);
    column->addLayout(bottom);
    column->addStretch(1);

    addLine();
    m_productsWatch = appState().allProductsProvider.subscribe([this] { showProducts(); });
    m_customersWatch = appState().allCustomersProvider.subscribe([this] { showCustomers(); });
    showProducts();
    showCustomers();
}

QuotationForm::~QuotationForm() = default;

void QuotationForm::showProducts()
{
    const auto& value = appState().allProductsProvider.get();
    m_products = value.hasValue() ? value.value() : std::vector<ApiProduct>{};
    for (QuotLineRow* row : m_lines)
        row->setCatalog(&m_products);
}

void QuotationForm::showCustomers()
{
    const auto& value = appState().allCustomersProvider.get();
    const QString chosen = m_customer->currentData().toString();
    m_customer->clear();
    m_customer->addItem(QStringLiteral("Walk-in / No customer"), QString());
    if (value.hasValue())
        for (const ApiCustomer& c : value.value())
            m_customer->addItem(c.name, c.id);
    const int at = chosen.isEmpty() ? 0 : m_customer->findData(chosen);
    m_customer->setCurrentIndex(at < 0 ? 0 : at);
}

void QuotationForm::addLine()
{
    auto* row = new QuotLineRow(this);
    row->setCatalog(&m_products);
    connect(row, &QuotLineRow::edited, this, &QuotationForm::refreshTotals);
    connect(row, &QuotLineRow::removeRequested, this, [this, row] { removeLine(row); });
    m_lines.push_back(row);
    m_rows->addWidget(row);
    for (QuotLineRow* r : m_lines)
        r->setRemovable(m_lines.size() > 1);
    refreshTotals();
}

void QuotationForm::removeLine(QuotLineRow* row)
{
    if (m_lines.size() < 2)
        return;
    std::erase(m_lines, row);
    row->hide();
    row->deleteLater();
    for (QuotLineRow* r : m_lines)
        r->setRemovable(m_lines.size() > 1);
    refreshTotals();
}

QuotationDraft QuotationForm::form() const
{
    QuotationDraft f;
    const QString customer = m_customer->currentData().toString();
    if (!customer.isEmpty())
        f.customerId = customer;
    f.validUntil = m_validUntil->date();
    f.notes = m_notes->toPlainText();
    for (QuotLineRow* row : m_lines)
        f.lines.push_back(row->line());
    return f;
}

void QuotationForm::refreshTotals()
{
    std::vector<QuotLine> lines;
    for (QuotLineRow* row : m_lines)
        lines.push_back(row->line());
    m_totals->setRows(quotationTotalsRows(quotationTotals(lines)));
}

void QuotationForm::setError(const QString& text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

void QuotationForm::submit()
{
    const QuotationDraft f = form();
    if (const auto refusal = quotationCreateRefusal(f)) {
        setError(*refusal);
        return;
    }
    if (!m_submit->begin())
        return;
    setError({});
    send(quotationCreateBody(f));
}

QCoro::Task<> QuotationForm::send(Json body)
{
    QPointer<QuotationForm> self(this);
    QPointer<QWidget> window(this->window());
    Created onCreated = m_onCreated;
    std::optional<QString> id;
    std::exception_ptr failure;
    bool refused = false;
    try {
        QCoro::Task<WriteReply> posting = postWrite(QStringLiteral("/quotations"), std::move(body), appState().auth.token());
        const WriteReply written = co_await std::move(posting);
        id = createdId(written.body);
    } catch (const ApiException&) {
        failure = std::current_exception();
        refused = true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) {
        appState().quotationsListProvider.invalidate();
        if (onCreated)
            onCreated(self.data(), id);
        co_return;
    }
    const QString text = refused ? errorMessage(failure) : kQuotationCreateFailed;
    if (!self) {
        if (window)
            MessageBar::error(window, text);
        co_return;
    }
    self->m_submit->end();
    self->setError(text);
}

} // namespace orv::sales
