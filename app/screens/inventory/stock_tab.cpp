/*
 * Lists stock adjustments and records new ones through an inline card built by hand at each
 * opening. The card's widgets are reachable through member pointers that are all null while it is
 * closed, so openForm() and closeForm() have to set and clear them as a group. submit() checks the
 * fields, lets stockBody() build the request and hands it to post(), a static coroutine. When the
 * reply arrives, post() refreshes the lists on success and touches the card only if the slot's
 * session is still the one it was sent from.
 */
#include "screens/inventory/stock_tab.h"

#include "models/sent_times.h"
#include "providers/app_state.h"
#include "screens/inventory/stock_tab_rules.h"
#include "services/api_client.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/doc_table.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/inline_form_slot.h"
#include "widgets/search_strip.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/record_send.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace orv::inventory {


namespace {

// The cells follow the order of setup.columns in the constructor. A missing product name shows as
// a dash, while a missing SKU leaves the second line empty.
DocRow rowOf(const ApiStockAdjustment& a)
{
    DocCell product = DocCell::titled(a.productName.value_or(QStringLiteral("—")), a.productSku.value_or(QString()));
    product.monoSubtitle = true;
    DocCell quantity = DocCell::plain(quantityText(a.quantity), true);
    return {
        DocCell::wrapped(stockDateText(sentCreatedAt(a)), 2),
        product,
        DocCell::tinted(typeLook(a.type)),
        quantity,
        DocCell::wrapped(reasonNotes(a), 2),
    };
}

// The reply's rows are passed on by pointer, not copied, so a PagedReply is usable only as long as
// the response it was made from.
ListPage<ApiStockAdjustmentsResponse, ApiStockAdjustment>::Look look()
{
    return {[](const ApiStockAdjustmentsResponse& r) {
                return PagedReply<ApiStockAdjustment>{r.count, r.per, &r.adjustments};
            },
            stockCountText, stockEmptyText, rowOf, false};
}

} // namespace

StockTab::StockTab(QWidget* parent) : QWidget(parent), m_products(appState().allProductsProvider)
{
    setObjectName(QStringLiteral("stockTab"));
    setAccessibleName(QStringLiteral("Stock Management"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // On a narrow window the date's first line and the widest type pill keep their width; the
    // product and the reason give it up (they wrap or cut).
    const int dateMin = DocTable::widthFor(QStringLiteral("Sep 30, 2026"));
    // Measured from a sample cell, like the date width, instead of a fixed number of pixels. A
    // longer date format or type label needs a new sample here.
    const int typeMin = DocTable::widthFor(typeLook(QStringLiteral("CORRECTION")));
    ListSetup setup;
    setup.name = QStringLiteral("adjustments");
    setup.columns = {{QStringLiteral("Date"), 1.6, Qt::AlignLeft, 0, dateMin},
                    {QStringLiteral("Product"), 2.4},
                    {QStringLiteral("Type"), 1.4, Qt::AlignLeft, 0, typeMin},
                    {QStringLiteral("Qty"), 0.8, Qt::AlignLeft, 0, 60},
                    {QStringLiteral("Reason / Notes"), 3}};
    setup.searchHint = QStringLiteral("Search adjustments…");
    setup.addLabel = QStringLiteral("New Adjustment");
    setup.onAdd = [this] { openForm(); };
    setup.formSlot = true;
    setup.countOverRows = true;
    setup.emptyIcon = Icon::SwapHoriz;
    setup.failureIcon = Icon::CloudOff;
    // The family itself serves as the source, since this tab adds no filter of its own to page and
    // search. The empty braces are the row actions: an adjustment cannot be edited or deleted from
    // here.
    m_list = new ListPage<ApiStockAdjustmentsResponse, ApiStockAdjustment>(
        std::move(setup), appState().stockAdjustmentsFamily, look(), {}, this);
    m_list->table()->setFitToRows(true);
    column->addWidget(m_list);

    // Keeps an open form's drop-down up to date when the products arrive after it was opened.
    m_productsSubscription = m_products.subscribe([this] { fillProducts(); });
}

StockTab::~StockTab() = default;

void StockTab::setPage(std::int64_t page) { m_list->setPage(page); }

void StockTab::applySearch(const QString& text) { m_list->applySearch(text); }

// m_product doubles as the sign that a form is open. The text shows the stock beside the name, as
// in "Tea (stock: 5)", while the id is what the choice returns.
void StockTab::fillProducts()
{
    if (!m_product)
        return;
    // While the list loads or after it fails the form offers no products.
    std::vector<IdComboBox::Item> items;
    if (const auto* list = m_products.get().valueOrNull())
        for (const auto& p : *list)
            items.push_back({p.id, p.name + QStringLiteral(" (stock: ") + QString::number(p.stock) + QLatin1Char(')')});
    m_product->setItems(items);
}

// Builds the whole card, puts it in the slot and then fills the products. Nothing carries over
// from an earlier opening: the quantity is 1 again and the type an addition.
void StockTab::openForm()
{
    // An open form is kept with what was typed. Building a second one would overwrite the member
    // pointers while the first card was still in the slot.
    if (m_form)
        return;
    m_form = new QFrame(m_list->formSlot());
    m_form->setObjectName(QStringLiteral("stockForm"));
    m_form->setProperty("orvRole", QStringLiteral("card"));
    auto* column = new QVBoxLayout(m_form);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->addWidget(new IconLabel(Icon::SwapHoriz, 20, theme::primary, m_form));
    header->addWidget(plainLabel(QStringLiteral("New Stock Adjustment"), theme::font(theme::fontSizeBody + 2, QFont::Bold),
                                 theme::onSurface, m_form));
    header->addStretch(1);
    m_headerCancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { closeForm(); }, m_form);
    m_headerCancel->setObjectName(QStringLiteral("stockHeaderCancel"));
    header->addWidget(m_headerCancel);
    column->addLayout(header);
    column->addWidget(plainLabel(QStringLiteral("Record a stock addition, removal, or correction for a product."),
                                 theme::font(theme::fontSizeCaption), theme::textMuted, m_form));
    m_error = new FormBanner(FormBanner::Kind::Error, QString(), false, m_form);
    m_error->hide();
    column->addWidget(m_error);

    auto* first = new QHBoxLayout;
    first->setSpacing(12);
    m_product = new IdComboBox(QStringLiteral("Select product"), m_form);
    m_product->setObjectName(QStringLiteral("stockProduct"));
    m_productBoxField = inlineField(QStringLiteral("Product *"), m_product, m_form);
    m_productBoxField->setObjectName(QStringLiteral("stockProductField"));
    first->addWidget(m_productBoxField, 2);
    m_type = new QComboBox(m_form);
    m_type->setObjectName(QStringLiteral("stockAdjustmentType"));
    // The first entry becomes the current one, and the quantity label below is made for "ADDITION"
    // to match it. Reordering these entries means changing that label's starting value too.
    m_type->addItem(QStringLiteral("Addition"), QStringLiteral("ADDITION"));
    m_type->addItem(QStringLiteral("Removal"), QStringLiteral("REMOVAL"));
    m_type->addItem(QStringLiteral("Correction (set exact)"), QStringLiteral("CORRECTION"));
    first->addWidget(inlineField(QStringLiteral("Adjustment Type *"), m_type, m_form), 1);
    m_quantity = new DecimalLineEdit(QStringLiteral("1"), m_form);
    m_quantity->setObjectName(QStringLiteral("stockAdjustmentQuantity"));
    m_quantityBoxField = inlineField(stockQuantityLabel(QStringLiteral("ADDITION")), m_quantity, m_form);
    m_quantityBoxField->setObjectName(QStringLiteral("stockQuantityField"));
    // Found by object name within the field; the pointer may be null, so the handler below and
    // quantityLabel() test it.
    m_quantityLabel = m_quantityBoxField->findChild<QLabel*>(QStringLiteral("fieldLabel"));
    first->addWidget(m_quantityBoxField, 1);
    column->addLayout(first);
    // Connected only after the entries and the label exist. Adding the first item to an empty box
    // already changes its index and would emit the signal.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] {
        if (m_quantityLabel)
            m_quantityLabel->setText(stockQuantityLabel(m_type->currentData().toString()));
    });

    auto* second = new QHBoxLayout;
    second->setSpacing(12);
    m_reason = new QLineEdit(m_form);
    m_reason->setObjectName(QStringLiteral("stockReason"));
    second->addWidget(inlineField(QStringLiteral("Reason (optional)"), m_reason, m_form), 1);
    m_notes = new QLineEdit(m_form);
    m_notes->setObjectName(QStringLiteral("stockAdjustmentNotes"));
    second->addWidget(inlineField(QStringLiteral("Notes (optional)"), m_notes, m_form), 1);
    column->addLayout(second);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_bottomCancel = new TextButton(QStringLiteral("Cancel"), Icon::Blank, theme::textDarkGrey, [this] { closeForm(); }, m_form);
    m_bottomCancel->setObjectName(QStringLiteral("stockBottomCancel"));
    actions->addWidget(m_bottomCancel);
    m_record = new PrimaryButton(QStringLiteral("Record Adjustment"), Icon::Check, [this] { submit(); }, true);
    m_record->setObjectName(QStringLiteral("stockRecord"));
    m_recordSlot = new BusySlot(m_record, PrimaryButton::Busy::SpinnerForLabel, m_form);
    actions->addWidget(m_recordSlot);
    column->addLayout(actions);

    // The card goes into the slot once it is complete. fillProducts() needs m_product, and the
    // focus comes last, when the field is in place.
    m_list->formSlot()->open(m_form);
    fillProducts();
    m_product->setFocus(Qt::OtherFocusReason);
}

// Used by both "Cancel" buttons and by post() after a success.
void StockTab::closeForm()
{
    if (!m_list->formSlot()->close())
        return;
    // Every pointer into the card is cleared, because isSaving(), formError() and fillProducts()
    // decide by null checks whether there is a form. A new widget member of the card has to be
    // cleared here as well, or it would dangle.
    m_form = nullptr;
    m_error = nullptr;
    m_product = nullptr;
    m_productBoxField = nullptr;
    m_type = nullptr;
    m_quantity = nullptr;
    m_quantityBoxField = nullptr;
    m_quantityLabel = nullptr;
    m_reason = nullptr;
    m_notes = nullptr;
    m_headerCancel = nullptr;
    m_bottomCancel = nullptr;
    m_record = nullptr;
    m_recordSlot = nullptr;
}

QString StockTab::quantityLabel() const { return m_quantityLabel ? m_quantityLabel->text() : QString(); }

// Asks for the banner's own hidden flag, so an error still counts as shown while the tab is not
// the visible one.
QString StockTab::formError() const { return m_error && !m_error->isHidden() ? m_error->text() : QString(); }

// False without a form, so a closed card never counts as saving.
bool StockTab::isSaving() const { return m_recordSlot && m_recordSlot->isBusy(); }

// An empty text hides the banner, which is how submit() clears an earlier message.
void StockTab::setFormError(const QString& text)
{
    if (!m_error)
        return;
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

// Two layers of checks: messages beside the fields first, then whatever stockBody() refuses, shown
// in the banner. Only a body that passes both is posted.
void StockTab::submit()
{
    if (!m_form || isSaving())
        return;
    // The field checks first: a product shown in the box, and a quantity above 0.
    const QString productCheck = m_product->currentIndex() < 0 ? QStringLiteral("Required") : QString();
    const QString quantityCheck = quantityFieldError(m_quantity->text());
    // Both results are set before the return, so two faulty fields are marked at once, and an
    // empty text removes the mark of a field that has been corrected.
    setFieldError(m_productBoxField, productCheck);
    setFieldError(m_quantityBoxField, quantityCheck);
    if (!productCheck.isEmpty() || !quantityCheck.isEmpty())
        return;
    // The id and the type come from the boxes' stored data, not from the shown labels, so a label
    // can be reworded without changing the request.
    const auto body = stockBody({m_product->chosenId(), m_type->currentData().toString(), m_quantity->text(),
                                m_reason->text(), m_notes->text()});
    if (const QString* refusal = std::get_if<QString>(&body)) {
        setFormError(*refusal);
        return;
    }
    // Turns isSaving() on before the request starts, which stops a second press.
    m_recordSlot->begin();
    // Only the lower "Cancel" is locked. The one in the header still closes the card during the
    // request, and post() has to expect that.
    m_bottomCancel->setEnabled(false);
    setFormError(QString());
    // The session is taken at the moment of sending. If the card is closed and a new one opened
    // before the reply, the numbers differ and the new card is left alone.
    post(QPointer<StockTab>(this), QPointer<QWidget>(window()), m_list->formSlot()->session(), std::get<Json>(body));
}

// Static and with its own copies, so it can finish after the tab is destroyed; tab and window are
// then null and are tested before use.
QCoro::Task<> StockTab::post(QPointer<StockTab> tab, QPointer<QWidget> window, std::uint64_t session, Json body)
{
    QCoro::Task<RecordSent> sending = sendRecord(QStringLiteral("/stock-adjustments"), std::nullopt, std::move(body));
    const std::exception_ptr failure = (co_await std::move(sending)).failure;
    if (!failure) {
        // The product pick-list keeps what it loaded: only the two lists refresh.
        appState().stockAdjustmentsFamily.invalidateAll();
        // An adjustment changes a product's stock, so product lists loaded before it would show
        // the old figure.
        appState().productsFamily.invalidateAll();
    }
    // Evaluated after the wait and shared by both outcomes: a success closes only the card it came
    // from, and a failure is written only into that card.
    const bool same = tab && tab->m_list->formSlot()->isCurrent(session);
    if (!failure) {
        // No end() is needed on this path, since closing the card also drops the busy slot.
        if (same)
            tab->closeForm();
        co_return;
    }
    const QString text = stockFailureText(failure);
    if (same) {
        // Undoes what submit() locked and then shows the message; the entered values stay for
        // another attempt.
        tab->m_recordSlot->end();
        tab->m_bottomCancel->setEnabled(true);
        tab->setFormError(text);
    } else if (window) {
        // The card that sent the request is no longer there, so the failure goes to the window,
        // provided that still exists.
        MessageBar::error(window, text);
    }
}

} // namespace orv::inventory
