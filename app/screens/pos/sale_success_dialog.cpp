/*
 * Reports a recorded sale on a card above a darkened cover of the host widget, with notices about
 * the receipt and a button to print it. open() creates the dialog as a child of the host, and
 * dismiss() hides it and schedules its deletion. Printing runs as a coroutine that holds
 * m_printing while it waits and leaves any failure in m_printError. Each change of state goes
 * through refreshNotices(), which rebuilds the notices from the stored texts and ends in fitCard()
 * to size and centre the card.
 */
#include "screens/pos/sale_success_dialog.h"

#include "core/formatting.h"
#include "theme/app_theme.h"
#include "theme/icons.h"
#include "widgets/dialog_cover.h"
#include "widgets/labels.h"
#include "widgets/spinner.h"
#include "widgets/tap_button.h"
#include "widgets/tinted_box.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <exception>

namespace orv::pos {

namespace {

// A box with an icon and small text in one colour.
QWidget* notice(const QString& text, Icon icon, const QColor& color, QWidget* parent)
{
    // The box is filled with a faint version of the text colour, so one argument sets the whole
    // look.
    QColor fill = color;
    fill.setAlpha(22);
    auto* box = new TintedBox({fill, color}, parent);
    box->setObjectName(QStringLiteral("saleNotice"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);
    row->addWidget(new IconLabel(icon, 18, color, box), 0, Qt::AlignTop);
    auto* label = new QLabel(text, box);
    label->setObjectName(QStringLiteral("saleNoticeText"));
    // Paths and error texts may contain characters that look like markup; plain text shows them as
    // they are.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setFont(theme::font(theme::fontSizeSmall));
    setTextColour(label, color);
    row->addWidget(label, 1);
    return box;
}

// The filled green "Print Receipt" button; its icon turns into a spinner while printing.
class PrintButton : public TapButton {
public:
    PrintButton(Callback onTap, QWidget* parent)
        : TapButton(QStringLiteral("Print Receipt"), Icon::Print, std::move(onTap), parent)
    {
        // The button owns the spinner as its child. It stays hidden until setBusy(true).
        m_spinner = new Spinner(16, Qt::white, this);
        m_spinner->setStrokeWidth(2);
        m_spinner->hide();
    }
    // Changes the look alone; refreshPrintButton() is what takes the tap action away meanwhile.
    void setBusy(bool busy)
    {
        m_busy = busy;
        m_spinner->setVisible(busy);
        update();
    }
    QSize sizeHint() const override
    {
        // Left padding, icon, gap, label and right padding. The first three add up to 40, where
        // paintEvent() starts the label, so the two must change together. A label 90 px wide gives
        // 146.
        return {16 + 16 + 8 + theme::textWidth(theme::font(13, QFont::DemiBold), label()) + 16, 36};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Sits exactly where paintEvent() draws the icon: at a height of 36 both start at y = 10.
    void resizeEvent(QResizeEvent*) override { m_spinner->move(16, (height() - 16) / 2); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_busy ? theme::primary.lighter(125) : (isHovered() ? theme::secondary : theme::primary);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(rect()), theme::radiusButtonCompact, theme::radiusButtonCompact);
        // Left out while busy, since the spinner occupies the same square.
        if (!m_busy)
            icons::paint(p, QRect(16, (height() - 16) / 2, 16, 16), Icon::Print, Qt::white, 16);
        p.setPen(Qt::white);
        p.setFont(theme::font(13, QFont::DemiBold));
        p.drawText(QRect(40, 0, width() - 40 - 16, height()), Qt::AlignVCenter | Qt::AlignLeft, label());
    }

private:
    Spinner* m_spinner;
    bool m_busy = false;
};

// A plain text button that gets a background while hovered. Its label is centred, so the 28 px
// added to the text width leave 14 on each side.
class TextAction : public TapButton {
public:
    TextAction(const QString& text, Callback onTap, QWidget* parent) : TapButton(text, Icon::Blank, std::move(onTap), parent)
    {
    }
    QSize sizeHint() const override { return {theme::textWidth(theme::font(13, QFont::DemiBold), label()) + 28, 36}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isHovered()) {
            p.setPen(Qt::NoPen);
            p.setBrush(theme::hoverFill);
            p.drawRoundedRect(QRectF(rect()), theme::radiusButtonCompact, theme::radiusButtonCompact);
        }
        p.setPen(theme::primary);
        p.setFont(theme::font(13, QFont::DemiBold));
        p.drawText(rect(), Qt::AlignCenter, label());
    }
};

} // namespace

SaleSuccessDialog* SaleSuccessDialog::open(QWidget* host, ReceiptData data, std::optional<QString> savedPath,
                                           std::optional<QString> pdfError, ReceiptService receipts)
{
    // Without a host there is nothing to cover, so callers must expect a null result.
    if (!host)
        return nullptr;
    auto* dialog = new SaleSuccessDialog(host, std::move(data), std::move(savedPath), std::move(pdfError),
                                         std::move(receipts));
    dialog->setGeometry(host->rect());
    dialog->show();
    // The host's other children may lie above a new sibling, so the cover is brought to the front.
    // The focus set next lets Escape reach keyPressEvent().
    dialog->raise();
    dialog->setFocus(Qt::PopupFocusReason);
    return dialog;
}

SaleSuccessDialog::SaleSuccessDialog(QWidget* host, ReceiptData data, std::optional<QString> savedPath,
                                     std::optional<QString> pdfError, ReceiptService receipts)
    : QWidget(host), m_data(std::move(data)), m_savedPath(std::move(savedPath)), m_pdfError(std::move(pdfError)),
      m_receipts(std::move(receipts))
{
    setObjectName(QStringLiteral("saleSuccessDialog"));
    setFocusPolicy(Qt::StrongFocus);
    // A child does not follow its parent's size by itself; eventFilter() watches the host and
    // keeps the cover over all of it.
    host->installEventFilter(this);
    DialogCover::install(this);

    m_card = new QFrame(this);
    m_card->setObjectName(QStringLiteral("saleSuccessCard"));
    m_card->setProperty("orvRole", QStringLiteral("dialogCard"));
    m_card->setFixedWidth(420);
    // The card's layout requests also arrive in eventFilter(), which refits the height when a text
    // inside changes.
    m_card->installEventFilter(this);
    auto* column = new QVBoxLayout(m_card);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(10);
    titleRow->addWidget(new IconLabel(Icon::CheckCircle, 28, theme::primary, m_card));
    auto* title = new QLabel(kTitle, m_card);
    title->setObjectName(QStringLiteral("saleSuccessTitle"));
    title->setFont(theme::font(theme::fontSizeTitle + 2, QFont::Bold));
    titleRow->addWidget(title, 1);
    column->addLayout(titleRow);

    m_message = new QLabel(QStringLiteral("Sale #") + QString::number(m_data.saleNumber) +
                               QStringLiteral(" recorded successfully."),
                           m_card);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(theme::font(theme::fontSizeBody));
    column->addWidget(m_message);
    m_total = new QLabel(QStringLiteral("Total: ") + format::money(m_data.total), m_card);
    m_total->setTextFormat(Qt::PlainText);
    m_total->setFont(theme::font(theme::fontSizeBody + 2, QFont::Bold));
    setTextColour(m_total, theme::primary);
    column->addWidget(m_total);

    // The notices have a container of their own, so refreshNotices() can empty or hide it without
    // touching the rest of the card.
    auto* notices = new QWidget(m_card);
    m_noticeBox = new QVBoxLayout(notices);
    m_noticeBox->setContentsMargins(0, 4, 0, 4);
    m_noticeBox->setSpacing(8);
    column->addWidget(notices);

    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    m_close = new TextAction(QStringLiteral("Close"), [this] { dismiss(); }, m_card);
    m_close->setObjectName(QStringLiteral("saleCloseButton"));
    actions->addWidget(m_close);
    m_print = new PrintButton([this] { print(); }, m_card);
    m_print->setObjectName(QStringLiteral("printReceiptButton"));
    actions->addWidget(m_print);
    column->addLayout(actions);

    // Comes last because it measures the card, which needs the title, texts and buttons in the
    // layout.
    refreshNotices();
}

void SaleSuccessDialog::setSaleNumberUnknown()
{
    // The flag makes print() refuse even if it is called by some way other than the button, which
    // is hidden below.
    m_numberKnown = false;
    m_message->setText(kNumberUnknown);
    m_print->hide();
    // The notices have not changed, but this also refits the card to the new message and the
    // missing button.
    refreshNotices();
}

QString SaleSuccessDialog::messageText() const { return m_message->text(); }
QString SaleSuccessDialog::totalText() const { return m_total->text(); }

QStringList SaleSuccessDialog::notices() const
{
    QStringList out;
    // Reads the labels on the card and not the stored texts, so the result is what is really
    // shown.
    for (auto* label : m_card->findChildren<QLabel*>(QStringLiteral("saleNoticeText")))
        out << label->text();
    return out;
}

void SaleSuccessDialog::refreshNotices()
{
    // takeAt() releases the layout item alone, so its widget is deleted separately. Both go at
    // once and not later, or notices() and the height measurement could still find old labels.
    while (QLayoutItem* item = m_noticeBox->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto* parent = m_noticeBox->parentWidget();
    // A saved path takes precedence over a PDF error, so at most one of them appears. A print
    // error is independent and comes below it, which makes two notices at most.
    if (m_savedPath)
        m_noticeBox->addWidget(notice(*m_savedPath, Icon::PictureAsPdf, theme::primary, parent));
    else if (m_pdfError)
        m_noticeBox->addWidget(notice(*m_pdfError, Icon::PictureAsPdf, QColor(0xC2, 0x41, 0x0C), parent));
    if (m_printError)
        m_noticeBox->addWidget(notice(*m_printError, Icon::ErrorOutline, theme::messageError, parent));
    // Shown now, not on the next turn, so the card's height counts them.
    for (int i = 0; i < m_noticeBox->count(); ++i)
        m_noticeBox->itemAt(i)->widget()->show();
    // An empty container is hidden so that it takes no margins or spacing in the card.
    m_noticeBox->parentWidget()->setVisible(m_noticeBox->count() > 0);
    fitCard();
}

void SaleSuccessDialog::fitCard()
{
    // The card keeps its width and takes the height its wrapped texts need at that width; the
    // new notices are polished first so their fonts and margins count.
    m_card->ensurePolished();
    QLayout* layout = m_card->layout();
    // Drops the cached sizes first; otherwise the height could be worked out from the notices just
    // removed.
    layout->invalidate();
    layout->activate();
    const int width = m_card->width();
    // Wrapped labels need more height the narrower they are, so the plain size hint serves only
    // when the layout has no such item.
    const int height = layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
    m_card->resize(width, std::max(height, layout->totalMinimumSize().height()));
    centreCard();
}

void SaleSuccessDialog::centreCard()
{
    // Coordinates are relative to the cover: a card of 420 by 300 on a cover of 1000 by 700 goes
    // to (290, 200).
    m_card->move((width() - m_card->width()) / 2, (height() - m_card->height()) / 2);
}

void SaleSuccessDialog::resizeEvent(QResizeEvent*) { centreCard(); }

void SaleSuccessDialog::refreshPrintButton()
{
    // The cast holds because the constructor assigns a PrintButton to m_print; another button type
    // there would break it.
    static_cast<PrintButton*>(m_print)->setBusy(m_printing);
    m_print->setOnTap(m_printing ? TapButton::Callback() : TapButton::Callback([this] { print(); }));
}

void SaleSuccessDialog::print()
{
    // Covers calls that do not come through the button, whose tap action is already empty while
    // printing.
    if (m_printing || !m_numberKnown)
        return;
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without
    // being awaited. Nobody could receive its exceptions, so printTask() turns them into notice
    // text.
    printTask();
}

QCoro::Task<> SaleSuccessDialog::printTask()
{
    // Set before the first wait, so a second tap during printing finds it. The error of an earlier
    // attempt is cleared too and disappears while the new one runs.
    m_printing = true;
    m_printError.reset();
    refreshPrintButton();
    refreshNotices();
    QPointer<SaleSuccessDialog> self(this);
    // Kept in the coroutine and not in the dialog, so the handlers below can write it even if the
    // dialog has been deleted.
    std::optional<QString> failure;
    try {
        QCoro::Task<QString> printing = m_receipts.printReceipt(m_data);
        co_await std::move(printing);
    } catch (const std::exception& e) {
        failure = printErrorMessage(e);
    } catch (...) {
        failure = QStringLiteral("Print error: unknown failure");
    }
    // The dialog can be closed and deleted during the wait. From here on members are touched, so
    // the coroutine must end if it is gone.
    if (!self)
        co_return;
    m_printing = false;
    // Empty after a success, in which case refreshNotices() adds no print notice.
    m_printError = failure;
    refreshPrintButton();
    refreshNotices();
}

void SaleSuccessDialog::dismiss()
{
    // Disappears at once, but the deletion waits for the event loop, because the caller may be the
    // dialog's own button or event handler and must return first.
    hide();
    deleteLater();
}

bool SaleSuccessDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The new geometry triggers resizeEvent(), which centres the card again.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    else if (watched == m_card && event->type() == QEvent::LayoutRequest)
        fitCard(); // a text changed its height: the card follows

    // The event is passed on, so host and card still handle their own resizes and layout requests.
    return QWidget::eventFilter(watched, event);
}

void SaleSuccessDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 110));
}

void SaleSuccessDialog::mousePressEvent(QMouseEvent* event)
{
    // A press on the darkened area closes the dialog; one on the card's own background does
    // nothing. Both the position and the card's geometry are in the dialog's coordinates.
    if (!m_card->geometry().contains(event->position().toPoint()))
        dismiss();
}

void SaleSuccessDialog::keyPressEvent(QKeyEvent* event)
{
    // Closing is allowed during printing too: the print goes on, and printTask() notices that the
    // dialog is gone.
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace orv::pos
