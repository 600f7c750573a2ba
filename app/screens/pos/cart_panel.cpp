/*
 * Shows the sale being built and sends it off. Controls write to the providers in appState(), and
 * subscriptions made in the constructor call the refresh methods, which read the providers back
 * into the widgets; the tendered amount is the exception and lives only in its field.
 * refreshTotals stores the total it displays, and both the change row and the checkout use that
 * stored number. completeSale starts a coroutine that gathers the request, swaps the button for a
 * spinner while the sale is submitted, and then reports a failure or opens the success dialog.
 */
#include "screens/pos/cart_panel.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/pos/cart_line_tile.h"
#include "screens/pos/sale_submission.h"
#include "screens/pos/sale_success_dialog.h"
#include "services/api_exception.h"
#include "state/async_value.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/spinner.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <exception>

namespace orv::pos {

namespace {

constexpr int kPadX = 20;
// Used for failures other than an ApiException, in place of the message bar's default duration.
constexpr int kFailureMs = 6000;

QFrame* thinLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setProperty("orvRole", QStringLiteral("rule"));
    return line;
}

// "Clear" in red with a delete icon.
class ClearAction : public TapButton {
public:
    ClearAction(Callback onTap, QWidget* parent) : TapButton(QStringLiteral("Clear"), Icon::Delete, std::move(onTap), parent) {}
    // The width mirrors paintEvent: icon 18, gap 4, the text, and 6 of padding on each side. A
    // text 30 wide gives 64, and it is drawn from x = 28 to 58. Font and offsets must change in
    // both places together, or the word is clipped.
    QSize sizeHint() const override { return {18 + 4 + theme::textWidth(theme::font(13, QFont::DemiBold), label()) + 12, 28}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor c = isHovered() ? theme::messageError.darker(120) : theme::messageError;
        icons::paint(p, QRect(6, (height() - 18) / 2, 18, 18), Icon::Delete, c, 18);
        p.setPen(c);
        p.setFont(theme::font(13, QFont::DemiBold));
        p.drawText(QRect(28, 0, width() - 28, height()), Qt::AlignVCenter | Qt::AlignLeft, label());
    }
};

// A grey box with an icon in front of a drop-down that fills the width.
QFrame* pickerBox(Icon icon, QComboBox* combo, const QString& name, QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(name);
    box->setProperty("orvRole", QStringLiteral("pickerBox"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 0, 4, 0);
    row->setSpacing(6);
    row->addWidget(new IconLabel(icon, 18, theme::textMuted, box));
    // The combo boxes are created without a parent; this is where the box takes ownership of them.
    combo->setParent(box);
    // Together with the minimum length of 8, this bases the size hint on a fixed number of
    // characters, so a long customer name can't push against the panel's fixed width.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->setProperty("orvRole", QStringLiteral("bare"));
    row->addWidget(combo, 1);
    return box;
}

// A chosen entry edges its box in green.
void markChosen(QFrame* box, bool chosen)
{
    // A property that was never set reads as false, so a first call with false does nothing.
    // Unchanged states also skip the restyling below.
    if (box->property("orvChosen").toBool() == chosen)
        return;
    box->setProperty("orvChosen", chosen);
    // Qt doesn't re-evaluate style sheet rules when a dynamic property changes; unpolish followed
    // by polish makes it match them again.
    box->style()->unpolish(box);
    box->style()->polish(box);
}

} // namespace

CartPanel::CartPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("cartPanel"));
    setFixedWidth(kWidth);
    // A QWidget subclass doesn't paint a style sheet background by itself; this attribute turns
    // that on.
    setAttribute(Qt::WA_StyledBackground, true);
    setProperty("orvRole", QStringLiteral("cartPanel"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(kPadX, 10, kPadX - 6, 8);
    header->addWidget(plainLabel(QStringLiteral("Current Sale"), theme::font(theme::fontSizeTitle - 1, QFont::Bold),
                                theme::onSurface, this));
    header->addStretch(1);
    // Only the cart is touched here; the tiles, totals and button follow through the cart
    // subscription.
    m_clear = new ClearAction([] { appState().posCartProvider.clear(); }, this);
    m_clear->setObjectName(QStringLiteral("clearCartButton"));
    header->addWidget(m_clear);
    column->addLayout(header);
    column->addWidget(thinLine(this));

    // Page order matters: the empty notice is added first and gets index 0, the lines get index 1.
    // refreshLines and showsEmptyCart rely on these numbers.
    m_linesStack = new QStackedWidget(this);
    auto* empty = new QWidget(m_linesStack);
    empty->setObjectName(QStringLiteral("emptyCart"));
    auto* emptyColumn = new QVBoxLayout(empty);
    emptyColumn->setContentsMargins(0, 0, 0, 0); // fits the lines' least height
    emptyColumn->setSpacing(4);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(new IconLabel(Icon::ShoppingCart, 48, theme::border.darker(130), empty), 0, Qt::AlignHCenter);
    auto* none = plainLabel(QStringLiteral("No items yet"), theme::font(theme::fontSizeBody, QFont::DemiBold),
                           theme::textMuted, empty);
    emptyColumn->addWidget(none, 0, Qt::AlignHCenter);
    emptyColumn->addWidget(plainLabel(QStringLiteral("Click a product to add it"), theme::font(theme::fontSizeSmall),
                                     theme::textMuted, empty),
                           0, Qt::AlignHCenter);
    emptyColumn->addStretch(1);
    m_linesStack->addWidget(empty);

    auto* scroll = new QScrollArea(m_linesStack);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* linesHost = new QWidget;
    linesHost->setObjectName(QStringLiteral("cartLines"));
    m_linesLayout = new QVBoxLayout(linesHost);
    m_linesLayout->setContentsMargins(0, 0, 0, 0);
    m_linesLayout->setSpacing(0);
    // This stretch stays the last item of the layout and holds a short list at the top.
    // refreshLines inserts each tile at its own index, which is before the stretch.
    m_linesLayout->addStretch(1);
    scroll->setWidget(linesHost);
    m_linesStack->addWidget(scroll);
    // Below this height the stack stops shrinking and the outer m_body scrolls instead.
    m_linesStack->setMinimumHeight(96);

    // Only the lines give way to a short window: the pickers, the totals, the amount tendered and
    // the change stay pinned above the main button, so the cashier always sees the change. The
    // lines (or the empty cart) scroll once the window is too short for them as well.
    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("cartBody"));
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setWidgetResizable(true);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    bodyColumn->addWidget(m_linesStack, 1);
    m_body->setWidget(body);
    column->addWidget(m_body, 1);
    column->addWidget(thinLine(this));
    column->addWidget(buildFooter(this));
    column->addWidget(buildMainButton());
    // Moving the focus by keyboard can land on a button scrolled out of sight, so the body scrolls
    // to it with 8 pixels to spare above or below. The new widget is null when the application
    // loses focus, and widgets outside the body, such as the footer's, are left alone.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && m_body->widget()->isAncestorOf(now))
            m_body->ensureWidgetVisible(now, 0, 8);
    });

    // The three groups match what each refresh reads: the cart drives lines and totals, while a
    // customer or payment box depends on the pick, the default and the loaded list, any of which
    // may change on its own. All of this must follow buildFooter and buildMainButton, since the
    // refreshes use the widgets made there.
    AppState& s = appState();
    m_subscriptions.push_back(s.posCartProvider.subscribe([this] {
        refreshLines();
        refreshTotals();
    }));
    m_subscriptions.push_back(s.posCustomerProvider.subscribe([this] { refreshCustomer(); }));
    m_subscriptions.push_back(s.defaultCustomerProvider.subscribe([this] { refreshCustomer(); }));
    m_subscriptions.push_back(s.allCustomersProvider.subscribe([this] { refreshCustomer(); }));
    m_subscriptions.push_back(s.posPaymentMethodIdProvider.subscribe([this] { refreshPayment(); }));
    m_subscriptions.push_back(s.defaultPaymentMethodIdProvider.subscribe([this] { refreshPayment(); }));
    m_subscriptions.push_back(s.paymentMethodsProvider.subscribe([this] { refreshPayment(); }));

    // Fills the panel from whatever the providers hold now, without waiting for a first change.
    refreshLines();
    refreshTotals();
    refreshCustomer();
    refreshPayment();
}

CartPanel::~CartPanel() = default;

// Builds the pinned part under the lines: both pickers, the sums, the tendered field and the
// change row. It creates widgets and connections only; the values that depend on providers are
// filled in by the refresh methods afterwards.
QWidget* CartPanel::buildFooter(QWidget* parent)
{
    auto* footer = new QWidget(parent);
    auto* column = new QVBoxLayout(footer);
    // Tight enough that the smallest window keeps the lines in view above it.
    column->setContentsMargins(kPadX, 8, kPadX, 2);
    column->setSpacing(3);

    m_customer = new QComboBox;
    m_customer->setObjectName(QStringLiteral("customerPicker"));
    m_customer->setAccessibleName(QStringLiteral("Customer"));
    auto* customerFrame = pickerBox(Icon::Person, m_customer, QStringLiteral("customerBox"), footer);
    column->addWidget(customerFrame);
    // activated fires for a user's choice only, not for setCurrentIndex, so refreshCustomer can't
    // set this handler off again.
    connect(m_customer, &QComboBox::activated, this, [this](int index) {
        const auto* customers = appState().allCustomersProvider.get().valueOrNull();
        // Entry 3 of the box is customers[2]. The list is fetched anew at each choice and the
        // index checked against it, so a list that is missing or too short clears the pick instead
        // of reading past its end.
        const int at = index - 1; // entry 0 is the walk-in customer
        if (index <= 0 || !customers || at >= int(customers->size()))
            appState().posCustomerProvider.set(std::nullopt);
        else
            appState().posCustomerProvider.set((*customers)[std::size_t(at)]);
        refreshCustomer();
    });

    m_payment = new QComboBox;
    m_payment->setObjectName(QStringLiteral("paymentPicker"));
    m_payment->setAccessibleName(QStringLiteral("Payment Method"));
    m_payment->setPlaceholderText(kSelectPayment);
    m_paymentFrame = pickerBox(Icon::Payment, m_payment, QStringLiteral("paymentBox"), footer);
    column->addWidget(m_paymentFrame);
    connect(m_payment, &QComboBox::activated, this, [this](int index) {
        const auto* methods = appState().paymentMethodsProvider.get().valueOrNull();
        // Unlike the customer box, this one has no extra first entry, so the index is used as it
        // is. If it doesn't fit the current list nothing is stored, and the refresh below puts the
        // box back on the method in effect.
        if (methods && index >= 0 && index < int(methods->size()))
            appState().posPaymentMethodIdProvider.set((*methods)[std::size_t(index)].id);
        refreshPayment();
    });

    // The label pointer is passed by reference so that one helper can fill m_subtotal, m_tax and
    // m_total. Capturing locals by reference works because the lambda is called only within this
    // method.
    auto sumRow = [&](const QString& name, QLabel*& value, bool strong) {
        auto* row = new QHBoxLayout;
        const QFont f = strong ? theme::font(theme::fontSizeTitle, QFont::Bold) : theme::font(theme::fontSizeBody);
        row->addWidget(plainLabel(name, f, strong ? theme::onSurface : theme::textMuted, footer));
        row->addStretch(1);
        value = plainLabel(QString(), f, strong ? theme::primary : theme::onSurface, footer);
        row->addWidget(value);
        column->addLayout(row);
    };
    sumRow(QStringLiteral("Subtotal"), m_subtotal, false);
    m_subtotal->setObjectName(QStringLiteral("subtotalValue"));
    sumRow(QStringLiteral("Tax"), m_tax, false);
    m_tax->setText(format::money(0.0));
    column->addWidget(thinLine(footer));
    sumRow(QStringLiteral("Total"), m_total, true);
    m_total->setObjectName(QStringLiteral("totalValue"));

    // Label and field share a row so the footer fits the smallest window.
    auto* tenderRow = new QHBoxLayout;
    QLabel* tenderedLabel = plainLabel(QStringLiteral("Amount Tendered (Ksh)"),
                                       theme::font(theme::fontSizeSmall, QFont::DemiBold), theme::textMuted, footer);
    tenderRow->addWidget(tenderedLabel);
    m_tendered = new QLineEdit(footer);
    // Links the caption to the field, which gives the field a readable name for assistive tools.
    tenderedLabel->setBuddy(m_tendered);
    m_tendered->setObjectName(QStringLiteral("tenderedField"));
    m_tendered->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_tendered->setPlaceholderText(QStringLiteral("0.00"));
    tenderRow->addWidget(m_tendered, 1);
    column->addLayout(tenderRow);
    // textChanged also fires when code alters the text, so the clear() after a completed sale
    // updates the change row too.
    connect(m_tendered, &QLineEdit::textChanged, this, [this] { refreshChange(); });

    // The label and amount sit in a widget of their own so that refreshChange can hide the whole
    // row with one call.
    m_changeRow = new QWidget(footer);
    m_changeRow->setObjectName(QStringLiteral("changeRow"));
    auto* changeLayout = new QHBoxLayout(m_changeRow);
    changeLayout->setContentsMargins(0, 0, 0, 0);
    m_changeLabel = plainLabel(QString(), theme::font(theme::fontSizeBody, QFont::DemiBold), theme::primary, m_changeRow);
    m_changeAmount = plainLabel(QString(), theme::font(theme::fontSizeBody, QFont::Bold), theme::primary, m_changeRow);
    changeLayout->addWidget(m_changeLabel);
    changeLayout->addStretch(1);
    changeLayout->addWidget(m_changeAmount);
    column->addWidget(m_changeRow);

    return footer;
}

QWidget* CartPanel::buildMainButton()
{
    auto* block = new QWidget(this);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(kPadX, 4, kPadX, 8);
    m_mainStack = new QStackedWidget(block);
    // Starts without a callback; refreshMainButton supplies one once the cart has lines.
    m_main = new PrimaryButton(QStringLiteral("Add items to sell"), Icon::CheckCircle, {}, false, m_mainStack);
    m_main->setObjectName(QStringLiteral("completeSaleButton"));
    m_main->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_mainStack->addWidget(m_main);
    auto* busy = new QWidget(m_mainStack);
    auto* busyLayout = new QHBoxLayout(busy);
    busyLayout->addWidget(new Spinner(Spinner::kSmallDiameter, busy), 0, Qt::AlignCenter);
    m_mainStack->addWidget(busy);
    // Fixing the height to that of the button keeps the footer from jumping when the spinner takes
    // its place.
    m_mainStack->setFixedHeight(m_main->sizeHint().height());
    column->addWidget(m_mainStack);
    return block;
}

// The customer picked for this sale wins over the default one. The result is empty when neither is
// set. The picker's display and the checkout request both ask here, so they follow the same rule.
std::optional<ApiCustomer> CartPanel::customerInEffect() const
{
    AppState& s = appState();
    if (const auto& picked = s.posCustomerProvider.get())
        return picked;
    return s.defaultCustomerProvider.get();
}

std::optional<QString> CartPanel::paymentMethodIdInEffect() const
{
    AppState& s = appState();
    return orv::paymentMethodIdInEffect(s.posPaymentMethodIdProvider.get(), s.defaultPaymentMethodIdProvider.get());
}

// Matches tiles to cart lines by position, not by product. If A is removed from A, B, C, the first
// two tiles are refilled with B and C and the third one goes. Reusing tiles avoids rebuilding the
// list on each change, but a tile can't be taken as belonging to one product for its lifetime.
void CartPanel::refreshLines()
{
    const PosCart& cart = appState().posCartProvider.items();
    // Each new tile gets its own copy of these. They capture nothing and go straight to the cart
    // provider, whose notification leads back to this method.
    CartLineTile::Actions actions{
        [](const QString& id, std::int64_t quantity) { appState().posCartProvider.setQuantity(id, quantity); },
        [](const QString& id) { appState().posCartProvider.remove(id); }};
    for (std::size_t i = 0; i < cart.size(); ++i) {
        if (i < m_tiles.size()) {
            // An equal line is left alone, so changing one quantity doesn't rewrite the labels of
            // the others.
            if (!(m_tiles[i]->item() == cart[i]))
                m_tiles[i]->setItem(cart[i]);
        } else {
            auto* tile = new CartLineTile(cart[i], actions);
            m_linesLayout->insertWidget(int(i), tile);
            m_tiles.push_back(tile);
        }
    }
    while (m_tiles.size() > cart.size()) {
        delete m_tiles.back();
        m_tiles.pop_back();
    }
    m_linesStack->setCurrentIndex(cart.empty() ? 0 : 1);
    m_clear->setVisible(!cart.empty());
    // The button's text and callback depend on whether the cart is empty, so they're updated along
    // with the lines.
    refreshMainButton();
}

void CartPanel::refreshTotals()
{
    AppState& s = appState();
    // Must be stored before refreshChange, which compares the tendered text with it. completeSale
    // passes the same number on, so the sale is sent with the total the cashier saw.
    m_shownTotal = s.posTotalProvider.get();
    m_subtotal->setText(format::money(s.posSubtotalProvider.get()));
    m_total->setText(format::money(m_shownTotal));
    refreshChange();
}

// Runs when either side of the sum changes: the typed amount or the total. An empty result from
// changeRow means there is nothing to show.
void CartPanel::refreshChange()
{
    const auto row = changeRow(m_tendered->text(), m_shownTotal);
    m_changeRow->setVisible(bool(row));
    if (!row) {
        // Cleared as well as hidden, so that changeLabelText and changeAmountText return empty
        // text and not the last sale's figures.
        m_changeLabel->clear();
        m_changeAmount->clear();
        return;
    }
    // An amount that doesn't cover the total is shown in the error colour.
    const QColor colour = row->covered ? theme::primary : theme::messageError;
    m_changeLabel->setText(row->label());
    m_changeAmount->setText(format::money(row->amount));
    setTextColour(m_changeLabel, colour);
    setTextColour(m_changeAmount, colour);
}

// Rebuilds the whole box, because the list, the pick and the default can each have changed. Until
// the customers are loaded it holds the walk-in entry alone.
void CartPanel::refreshCustomer()
{
    const auto* customers = appState().allCustomersProvider.get().valueOrNull();
    const auto chosen = customerInEffect();
    // Clearing and refilling moves the current index several times; the blocker keeps those steps
    // from being signalled as changes.
    QSignalBlocker block(m_customer);
    m_customer->clear();
    m_customer->addItem(kWalkIn);
    int current = 0;
    if (customers) {
        for (std::size_t i = 0; i < customers->size(); ++i) {
            const ApiCustomer& c = (*customers)[i];
            m_customer->addItem(c.name);
            m_customer->setItemData(int(i) + 1, plainToolTip(c.name), Qt::ToolTipRole);
            // Entries sit one place after their list index: a match at customers[1] selects entry
            // 2. Testing current against 0 keeps the first match if an id occurs twice.
            if (chosen && current == 0 && c.id == chosen->id)
                current = int(i) + 1;
        }
    }
    m_customer->setCurrentIndex(current);
}

void CartPanel::refreshPayment()
{
    const auto* methods = appState().paymentMethodsProvider.get().valueOrNull();
    const auto id = paymentMethodIdInEffect();
    QSignalBlocker block(m_payment);
    m_payment->clear();
    // No selection is -1 here, not 0, since entry 0 is a real payment method. With -1 the box
    // shows its placeholder text.
    int current = -1;
    if (methods) {
        for (std::size_t i = 0; i < methods->size(); ++i) {
            m_payment->addItem((*methods)[i].name);
            if (id && current < 0 && (*methods)[i].id == *id)
                current = int(i);
        }
    }
    m_payment->setCurrentIndex(current);
    markChosen(m_paymentFrame, bool(id));
}

void CartPanel::refreshMainButton()
{
    const bool empty = appState().posCartProvider.items().empty();
    m_main->setLabel(empty ? QStringLiteral("Add items to sell") : QStringLiteral("Complete Sale  F4"));
    // With an empty cart the button gets an empty callback, so a press has nothing to run.
    // completeSale checks the cart again for calls that reach it another way.
    m_main->setOnTap(empty ? TapButton::Callback() : TapButton::Callback([this] { completeSale(); }));
}

// The flag stops a second submission and the page index swaps the button (0) for the spinner (1);
// setting both here keeps them in agreement.
void CartPanel::setProcessing(bool processing)
{
    m_processing = processing;
    m_mainStack->setCurrentIndex(processing ? 1 : 0);
}

// A QCoro task runs at once up to its first suspension, so an accepted sale has set m_processing
// before this call returns. A second press while the first sale is on its way therefore ends at
// the check.
void CartPanel::completeSale()
{
    if (m_processing || appState().posCartProvider.items().empty())
        return;
    completeSaleTask(m_shownTotal);
}

QCoro::Task<> CartPanel::completeSaleTask(double total)
{
    AppState& s = appState();
    // Everything the sale needs is gathered before the first co_await. Edits to the cart, the
    // pickers or the tendered field while the request is under way don't reach it.
    CheckoutRequest request;
    request.lines = s.posCartProvider.items();
    request.customer = customerInEffect();
    request.paymentMethodId = paymentMethodIdInEffect();
    request.tenderedText = m_tendered->text();
    request.subtotal = s.posSubtotalProvider.get();
    request.total = total;
    // Chosen before the wait and held weakly: if that widget is destroyed meanwhile, the pointer
    // turns null and no dialog is opened.
    QPointer<QWidget> host = m_dialogHost ? m_dialogHost.data() : window();

    // The pos:: is needed, because inside this condition the new variable already hides the
    // function of the same name. A refused request leaves the cart, the field and the button as
    // they were.
    if (const auto refusal = pos::refusal(request)) {
        MessageBar::error(this, *refusal, MessageBar::kDefaultDurationMs);
        co_return;
    }
    setProcessing(true);
    // The panel can be destroyed while the coroutine is suspended, so after the wait no member may
    // be touched until this pointer has been checked.
    QPointer<CartPanel> self(this);
    std::optional<SaleOutcome> outcome;
    std::optional<QString> failure;
    int failureMs = MessageBar::kDefaultDurationMs;
    try {
        // The request is moved away here and must not be read afterwards.
        QCoro::Task<SaleOutcome> submit = submitSale(std::move(request), m_receipts);
        outcome = co_await std::move(submit);
    } catch (const ApiException& e) {
        // The handlers only record the failure. Showing it has to wait until the check below has
        // proved that the panel still exists.
        failure = e.message();
    } catch (...) {
        failure = kFailedPrefix + errorMessage(std::current_exception());
        failureMs = kFailureMs;
    }
    if (!self)
        co_return;
    setProcessing(false);
    if (failure) {
        MessageBar::error(this, *failure, failureMs);
        co_return;
    }
    // Reached only after success; a failed sale returns earlier and keeps the typed amount for
    // another try.
    m_tendered->clear();
    if (host) {
        // outcome surely holds a value here, since the try block either filled it or left a
        // failure that has already returned. Its parts are moved into the dialog, and only
        // replyUnreadable is read after that.
        m_dialog = SaleSuccessDialog::open(host, std::move(outcome->receipt), std::move(outcome->savedPath),
                                           std::move(outcome->pdfError), m_receipts);
        if (m_dialog && outcome->replyUnreadable)
            m_dialog->setSaleNumberUnknown();
    }
}

std::vector<CartLineTile*> CartPanel::lineTiles() const { return m_tiles; }
// Reads the page that refreshLines selected, so it tells what is on display and doesn't ask the
// cart.
bool CartPanel::showsEmptyCart() const { return m_linesStack->currentIndex() == 0; }
QString CartPanel::subtotalText() const { return m_subtotal->text(); }
QString CartPanel::totalText() const { return m_total->text(); }
QString CartPanel::changeLabelText() const { return m_changeLabel->text(); }
QString CartPanel::changeAmountText() const { return m_changeAmount->text(); }

} // namespace orv::pos
