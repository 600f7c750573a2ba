/*
 * Builds the page once and afterwards redraws it from a few fields: the stored printer name, the
 * printer list, the error text and the two busy flags. Three coroutines change those fields, one
 * to load, one to store a choice and one to print a sample, and call showState to bring the
 * widgets in line. A click on a row runs through its callback to selectPrinter and store, after
 * which the rows are built anew. Since the panel can be destroyed while a coroutine waits, each of
 * them checks a QPointer after its awaits before touching a member.
 */
#include "screens/settings/printers_panel.h"

#include "core/clock.h"
#include "platform/platform_registry.h"
#include "screens/settings/icon_text_button.h"
#include "services/db_service.h"
#include "services/receipt_service.h"
#include "theme/app_theme.h"
#include "widgets/labels.h"
#include "widgets/message_bar.h"
#include "widgets/spinner.h"
#include "widgets/tinted_box.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <utility>

namespace orv::settings {

namespace {

const QColor kSelectedFill{0xF0, 0xFD, 0xF4};
const QColor kSelectedText{0x16, 0x65, 0x34};

// The text may come out empty. load replaces an empty one, because it takes an empty failure text
// to mean success.
QString reasonOf(const std::exception& e) { return QString::fromUtf8(e.what()); }

// One installed printer. The whole row is the click target; rows other than the stored
// printer's also carry a radio button that does the same.
class PrinterRow : public TintedBox {
public:
    // The look is fixed for the row's life: a new choice does not restyle a row, it makes the
    // panel build new ones.
    PrinterRow(const PrinterInfo& printer, bool highlighted, bool first, bool last, QButtonGroup* radios,
               std::function<void()> onSelect, QWidget* parent)
        : TintedBox({}, parent), m_onSelect(std::move(onSelect))
    {
        setObjectName(QStringLiteral("printerRow"));
        setProperty("printerName", printer.name);
        setProperty("highlighted", highlighted);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
        // The highlight follows the card's rounded corners at the ends of the list.
        const int inner = theme::radiusCard - 1;
        // With a single printer, first and last are both true and the row is rounded at both ends.
        // Rows in the middle get 0 twice.
        setLook({highlighted ? kSelectedFill : QColor(Qt::transparent), std::nullopt, first ? inner : 0, last ? inner : 0});

        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(20, 14, 20, 14);
        row->setSpacing(14);
        row->addWidget(new IconLabel(Icon::Print, 24, highlighted ? theme::primary : theme::textMuted, this));

        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        QLabel* name = plainLabel(printer.name,
                                        theme::font(theme::fontSizeBody, highlighted ? QFont::Bold : QFont::Normal),
                                        highlighted ? theme::primary : theme::onSurface, this);
        name->setObjectName(QStringLiteral("printerName"));
        text->addWidget(name);
        if (printer.isDefault) {
            QLabel* note = plainLabel(QStringLiteral("System default"), theme::font(theme::fontSizeSmall),
                                            theme::textMuted, this);
            note->setObjectName(QStringLiteral("systemDefault"));
            text->addWidget(note);
        }
        row->addLayout(text, 1);

        if (highlighted) {
            auto* check = new IconLabel(Icon::CheckCircle, 22, theme::primary, this);
            check->setObjectName(QStringLiteral("selectedCheck"));
            row->addWidget(check);
        } else {
            auto* radio = new QRadioButton(this);
            // The radio has no text of its own, so a screen reader needs the printer's name from
            // here.
            radio->setAccessibleName(printer.name);
            radio->setCursor(Qt::PointingHandCursor);
            // The rows share one group, so checking a radio unchecks the others. The stored
            // printer's row adds none, which leaves a fresh list with no radio checked.
            radios->addButton(radio);
            // A click taken by the radio does not reach the row's mouse handlers, so select runs
            // once for it. Unlike toggled, clicked stays silent when the group unchecks the
            // button.
            QObject::connect(radio, &QRadioButton::clicked, this, [this] { select(); });
            row->addWidget(radio);
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // An accepted press makes Qt send the matching release to this row. Other buttons go to
        // the base class.
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QFrame::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Letting go outside the row cancels the click, as it does on a push button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            select();
        else
            QFrame::mouseReleaseEvent(event);
    }

private:
    // Reached from the row and from its radio. The highlighted row comes here too, so clicking the
    // stored printer writes the same name again.
    void select()
    {
        // A copy: selecting may rebuild the list and so schedule this row for deletion.
        if (auto cb = m_onSelect)
            cb();
    }

    std::function<void()> m_onSelect;
};

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setProperty("orvRole", QStringLiteral("rule"));
    return line;
}

} // namespace

PrintersPanel::PrintersPanel(QWidget* parent) : QWidget(parent)
{
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("printersContent"));
    content->setProperty("orvRole", QStringLiteral("clearPage"));
    // The scroll area takes ownership here, since the content was made without a parent.
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);

    // Header: icon, title, Refresh at the right end.
    auto* header = new QHBoxLayout;
    header->setSpacing(10);
    header->addWidget(new IconLabel(Icon::Print, 24, theme::primary, content));
    QLabel* title = plainLabel(QStringLiteral("Printer Settings"), theme::font(theme::fontSizeTitle, QFont::Bold),
                                     theme::onSurface, content);
    header->addWidget(title);
    header->addStretch(1);
    m_refresh = new IconTextButton(Icon::Refresh, QStringLiteral("Refresh"), content);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    connect(m_refresh, &QPushButton::clicked, this, &PrintersPanel::reload);
    header->addWidget(m_refresh);
    column->addLayout(header);

    QLabel* intro = plainLabel(QStringLiteral("Select the printer to use for printing receipts and invoices from the POS."),
                                     theme::font(theme::fontSizeBody), theme::textMuted, content);
    intro->setWordWrap(true);
    column->addWidget(intro);

    // The stored printer, also when it is no longer installed.
    m_selectedBox = new QFrame(content);
    m_selectedBox->setObjectName(QStringLiteral("selectedPrinterBox"));
    m_selectedBox->setProperty("orvRole", QStringLiteral("chosenBox"));
    auto* box = new QHBoxLayout(m_selectedBox);
    box->setContentsMargins(16, 8, 8, 8);
    box->setSpacing(10);
    box->addWidget(new IconLabel(Icon::CheckCircle, 20, theme::primary, m_selectedBox));
    m_selectedText = plainLabel({}, theme::font(theme::fontSizeBody, QFont::DemiBold), kSelectedText, m_selectedBox);
    m_selectedText->setObjectName(QStringLiteral("selectedPrinterText"));
    m_selectedText->setTextInteractionFlags(Qt::NoTextInteraction);
    box->addWidget(m_selectedText, 1);
    m_testPrintButton = new IconTextButton(Icon::Print, QStringLiteral("Test Print"), m_selectedBox);
    m_testPrintButton->setObjectName(QStringLiteral("testPrintButton"));
    connect(m_testPrintButton, &QPushButton::clicked, this, &PrintersPanel::testPrint);
    box->addWidget(m_testPrintButton);
    column->addWidget(m_selectedBox);

    m_card = new QFrame(content);
    m_card->setObjectName(QStringLiteral("printersCard"));
    m_card->setProperty("orvRole", QStringLiteral("card"));
    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setContentsMargins(1, 1, 1, 1); // inside the card's border
    m_cardLayout->setSpacing(0);
    column->addWidget(m_card);
    // Owned by the panel and not by the card's rows, so it outlives every rebuild. A destroyed
    // radio leaves the group by itself.
    m_radios = new QButtonGroup(this);

    QLabel* note = plainLabel(QStringLiteral("The selected printer is used automatically when printing receipts from POS. "
                                                   "If no printer is selected, the system print dialog will appear."),
                                    theme::font(theme::fontSizeSmall), theme::textMuted, content);
    note->setWordWrap(true);
    column->addWidget(note);
    column->addStretch(1);

    // Both calls use the widget pointers, so they must stay after the last widget is made.
    // m_loading starts as true, so the card opens with the spinner and not with "No printers
    // found."
    showState();
    load();
}

// The amounts agree with each other: 1 x 100 with no discount or tax gives a line of 100, subtotal
// 100 plus tax 0 gives the total 100, and 100 tendered leaves 0 change. Keep them in step when
// changing one.
ReceiptData PrintersPanel::sampleReceipt()
{
    ReceiptData data;
    data.saleNumber = 0;
    data.date = clock::nowLocal();
    data.customerName = QStringLiteral("Test Customer");
    ReceiptLineItem item;
    item.name = QStringLiteral("Test Product");
    item.quantity = 1;
    item.unitPrice = 100;
    item.discount = 0;
    item.tax = 0;
    item.total = 100;
    data.items.push_back(std::move(item));
    data.subtotal = 100;
    data.tax = 0;
    data.total = 100;
    data.amountTendered = 100;
    data.change = 0;
    data.paymentMethod = QStringLiteral("Cash");
    data.orgName = QStringLiteral("Orvanta ERP \u2014 Test Print");
    data.orgAddress = QStringLiteral("Nairobi, Kenya");
    return data;
}

// Does not look at m_loading: the Refresh button is disabled during a load, but a call from code
// may start a second one, and the session in load then decides which result counts. The returned
// task is dropped; the coroutine runs on without it.
void PrintersPanel::reload() { load(); }

void PrintersPanel::selectPrinter(const PrinterInfo& printer) { store(printer); }

void PrintersPanel::testPrint()
{
    // The flag is set before runTestPrint first waits, so a second call during a print does
    // nothing.
    if (m_testPrinting)
        return;
    runTestPrint();
}

// Runs in two steps, the stored name and then the printer list, and shows the first without
// waiting for the second. Failures of either step are collected as text and shown at the end.
QCoro::Task<> PrintersPanel::load()
{
    QPointer<PrintersPanel> self(this);
    // Makes this the newest load. An earlier one that is still waiting finds its session out of
    // date when it resumes.
    const FormSession::Id session = m_load.open();
    m_loading = true;
    showState();

    // The stored choice first and apart from the listing: it is local, and it must show even
    // while the printing system is down or slow to answer.
    std::optional<QString> stored;
    bool storedRead = false;
    QString storedFailure;
    try {
        auto reading = DbService::getSetting(kSettingKey);
        stored = co_await std::move(reading);
        storedRead = true;
    } catch (const std::exception& e) {
        storedFailure = reasonOf(e);
    } catch (...) {
    }
    // Covers an exception that is not a std::exception as well as one with an empty message.
    // Without a text here the failure would pass for a success below.
    if (!storedRead && storedFailure.isEmpty())
        storedFailure = QStringLiteral("unknown error");
    // Only the newest load lands, and only on a panel that is still there.
    if (!self || !m_load.isCurrent(session))
        co_return;
    if (storedRead) {
        // An empty optional means that no printer is stored, and it replaces an older name too.
        // After a failed read the previous value stays.
        m_stored = std::move(stored);
        showStoredPrinter(); // the list's card keeps its spinner
    }

    std::vector<PrinterInfo> printers;
    QString listFailure;
    try {
        // The shared pointer is held across the await, so the service lives until the listing is
        // done. A null service is thrown as an error to join the ordinary failure path.
        const std::shared_ptr<PrintingService> printing = platform().printing();
        if (!printing)
            throw PlatformError(QStringLiteral("No printing service is available"));
        auto listing = printing->listPrinters();
        printers = co_await std::move(listing);
    } catch (const std::exception& e) {
        listFailure = reasonOf(e);
        if (listFailure.isEmpty())
            listFailure = QStringLiteral("unknown error");
    } catch (...) {
        listFailure = QStringLiteral("unknown error");
    }

    // Checked again because the panel may have gone, or a newer load begun, during the second
    // wait. An overtaken load emits nothing and leaves m_loading set for the newer one to clear.
    if (!self || !m_load.isCurrent(session))
        co_return;
    m_loading = false;
    // The listing's error takes precedence over that of the stored name. Either one empties the
    // list: if the printers were read but the setting was not, the card shows the error and no
    // rows.
    m_loadError = listFailure.isEmpty() ? storedFailure : listFailure;
    if (m_loadError.isEmpty())
        m_printers = std::move(printers);
    else
        m_printers.clear();
    showState();
    // Comes last, when the fields and widgets agree, so a slot can read the results or start
    // another load.
    emit loadFinished();
}

// Takes the printer by value: the coroutine goes on after its caller has returned, when a
// reference could point to a row or list entry that is gone.
QCoro::Task<> PrintersPanel::store(PrinterInfo printer)
{
    QPointer<PrintersPanel> self(this);
    bool stored = false;
    try {
        auto storing = DbService::setSetting(kSettingKey, printer.name);
        co_await std::move(storing);
        stored = true;
    } catch (...) {
    }
    if (!self)
        co_return;
    if (!stored) {
        // Nothing was stored: the highlight stays where it was, and a clicked radio is reset.
        showState();
        co_return;
    }
    // Changed only after the write succeeded, so the highlight never runs ahead of the stored
    // setting. showState then moves it by building the rows again.
    m_stored = printer.name;
    showState();
    MessageBar::success(this, QStringLiteral("\"") + printer.name + QStringLiteral("\" set as default printer."),
                        kSelectedMessageMs);
}

// Prints the sample and shows a message only on failure. No printer name is passed along here.
QCoro::Task<> PrintersPanel::runTestPrint()
{
    QPointer<PrintersPanel> self(this);
    m_testPrinting = true;
    showState();

    QString failure;
    try {
        const ReceiptService receipts;
        auto printing = receipts.printReceipt(sampleReceipt());
        co_await std::move(printing);
    } catch (const std::exception& e) {
        failure = printErrorMessage(e);
    } catch (...) {
        failure = QStringLiteral("Print error: unknown error");
    }

    if (!self)
        co_return;
    // Cleared after success and failure alike; otherwise testPrint would refuse every later call.
    m_testPrinting = false;
    showState();
    if (!failure.isEmpty())
        MessageBar::error(this, failure);
    // The flag is already down, so a slot may start the next test print straight away.
    emit testPrintFinished();
}

// Brings the widgets in line with the fields. It rebuilds the whole card, so call it after
// changing the fields, not before.
void PrintersPanel::showState()
{
    m_refresh->setEnabled(!m_loading);
    showStoredPrinter();
    showCardContent();
}

void PrintersPanel::showStoredPrinter()
{
    // The Test Print button sits inside this box, so it is hidden too while no printer is stored.
    m_selectedBox->setVisible(m_stored.has_value());
    if (m_stored)
        m_selectedText->setText(QStringLiteral("Default printer: ") + *m_stored);
    m_testPrintButton->setBusy(m_testPrinting);
}

void PrintersPanel::clearCard()
{
    while (QLayoutItem* item = m_cardLayout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // Later, not now: a row may be in the middle of handling its own click.
            w->hide();
            // The old widget stays a child of the card until the event loop deletes it. Without
            // its name, a search by name finds the new widget and not this one.
            w->setObjectName({});
            w->deleteLater();
        }
        // takeAt hands over the layout item, and deleting that does not delete the widget it held.
        delete item;
    }
}

// Shows one of four things, tested in this order: spinner, error, empty message, rows. Loading
// comes first because m_loadError and m_printers still hold the previous load's values then, and
// the error precedes the empty test because a failed load also clears the list.
void PrintersPanel::showCardContent()
{
    clearCard();

    if (m_loading) {
        auto* spinner = new Spinner(m_card);
        spinner->setObjectName(QStringLiteral("printersSpinner"));
        spinner->setMinimumHeight(120);
        m_cardLayout->addWidget(spinner);
        return;
    }

    // Builds the centred block shared by the error and the empty message. An empty hint leaves out
    // the second label, as for the error.
    auto message = [this](Icon icon, const QColor& iconColor, const QString& text, const QString& hint,
                          const QString& name) {
        auto* block = new QWidget(m_card);
        block->setObjectName(name);
        auto* v = new QVBoxLayout(block);
        v->setContentsMargins(24, 36, 24, 36);
        v->setSpacing(8);
        v->addWidget(new IconLabel(icon, 48, iconColor, block), 0, Qt::AlignHCenter);
        QLabel* main = plainLabel(text, theme::font(theme::fontSizeBody, QFont::DemiBold), theme::onSurface, block);
        main->setObjectName(QStringLiteral("cardMessage"));
        main->setAlignment(Qt::AlignHCenter);
        main->setWordWrap(true);
        v->addWidget(main);
        if (!hint.isEmpty()) {
            QLabel* sub = plainLabel(hint, theme::font(theme::fontSizeCaption), theme::textMuted, block);
            sub->setObjectName(QStringLiteral("cardHint"));
            sub->setAlignment(Qt::AlignHCenter);
            sub->setWordWrap(true);
            v->addWidget(sub);
        }
        m_cardLayout->addWidget(block);
    };

    if (!m_loadError.isEmpty()) {
        message(Icon::ErrorOutline, theme::error, QStringLiteral("Failed to load printers: ") + m_loadError, {},
                QStringLiteral("printersError"));
        return;
    }
    if (m_printers.empty()) {
        message(Icon::PrintDisabled, theme::textMuted, QStringLiteral("No printers found."),
                QStringLiteral("Install a printer in Windows Settings and press Refresh."),
                QStringLiteral("printersEmpty"));
        return;
    }

    // Separators go between rows only: three printers give row, line, row, line, row.
    for (std::size_t i = 0; i < m_printers.size(); ++i) {
        if (i > 0)
            m_cardLayout->addWidget(separator(m_card));
        const PrinterInfo& printer = m_printers[i];
        // A stored printer that is not in the list matches no row, so each row gets a radio while
        // the box above still names it.
        const bool highlighted = m_stored && *m_stored == printer.name; // exact, case-sensitive
        QPointer<PrintersPanel> self(this);
        const bool first = i == 0;
        const bool last = i + 1 == m_printers.size();
        // The callback keeps its own copy of the printer, because a later load replaces or clears
        // m_printers.
        m_cardLayout->addWidget(new PrinterRow(printer, highlighted, first, last, m_radios, [self, printer] {
            if (self)
                self->selectPrinter(printer);
        }, m_card));
    }
}

} // namespace orv::settings
