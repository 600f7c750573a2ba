/*
 * Turns one receipt into the bytes of a single-page PDF, 80 mm wide and as tall as its content. A
 * layout pass walks the sections from top to bottom, measuring text with the document's own fonts
 * and collecting drawing operations while a running y advances. The page is then sized from that
 * y, and a painter flips the top-down coordinates into PDF's bottom-up ones as it draws. libharu
 * failures are recorded by a callback and checked after the fonts are loaded and again after
 * saving, so the drawing calls in between test nothing themselves.
 */
#include "services/receipt_document.h"

#include "core/formatting.h"
#include "platform/background_task.h"
#include "services/qr_encoder.h"

#include <hpdf.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace orv {
namespace {

// PDF units are 1/72 inch, so 80 mm is about 226.8 points, and the two 4 mm margins leave a
// content column of about 204.1.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr double kPageWidth = 80 * kPointsPerMm;
constexpr double kMargin = 4 * kPointsPerMm;
constexpr double kWidth = kPageWidth - 2 * kMargin; // the content column
constexpr double kMaxPageHeight = 14400;             // the largest page a PDF reader must accept
constexpr double kLineHeight = 1.15;                 // line box height per point of font size
constexpr double kQtyWidth = 26;
constexpr double kTotalWidth = 50;
// What the other two columns leave: 204.1 - 26 - 50, about 128.1 points.
constexpr double kNameWidth = kWidth - kQtyWidth - kTotalWidth;
constexpr double kQrSize = 120;

struct Rgb {
    float r, g, b;
};
// Splits 0xRRGGBB into the 0 to 1 components libharu takes: 0xFB923C is 251, 146, 60, or about
// 0.98, 0.57, 0.24.
constexpr Rgb rgb(std::uint32_t v)
{
    return {float((v >> 16) & 0xFF) / 255.0f, float((v >> 8) & 0xFF) / 255.0f, float(v & 0xFF) / 255.0f};
}
constexpr Rgb kBlack = rgb(0x000000);
constexpr Rgb kWhite = rgb(0xFFFFFF);
constexpr Rgb kInk = rgb(0x0F1714);
constexpr Rgb kMuted = rgb(0x6B7670);
constexpr Rgb kFaint = rgb(0x8B978F);
constexpr Rgb kGreen = rgb(0x15803D);
constexpr Rgb kItemRule = rgb(0xF1F4F2);
constexpr Rgb kTotalFill = rgb(0xE7F6EE);
constexpr Rgb kTotalBorder = rgb(0xC6EBD5);
constexpr Rgb kBadgeFrom = rgb(0xFB923C);
constexpr Rgb kBadgeTo = rgb(0xEA580C);

// The values index the font, ascent and descent arrays, so their order must match the fonts array
// in buildReceiptPdf().
enum Face { Base, Bold, Heading };

struct Style {
    Face face;
    double size;
    Rgb color;
    double spacing = 0; // letter spacing, after every character
};

const Style kBadgeInitial{Heading, 16, kWhite};
const Style kOrgName{Heading, 10, kBlack};
const Style kContact{Base, 8, kMuted};
const Style kPinLine{Bold, 8, kInk};
const Style kTitle{Heading, 11, kGreen, 3};
const Style kRowLabel{Base, 8, kMuted};
const Style kRowValueBold{Bold, 8, kInk};
const Style kRowValue{Base, 8, kInk};
const Style kBillToHeading{Base, 7, kFaint, 1};
const Style kBillToName{Bold, 9, kInk};
const Style kColumnHeading{Base, 7, kFaint};
const Style kItemName{Bold, 9, kInk};
const Style kItemQuantity{Base, 8, kInk};
const Style kItemDetail{Base, 7, kMuted};
const Style kTotalLabel{Heading, 12, kInk};
const Style kTotalAmount{Heading, 14, kGreen};
const Style kEtimsHeading{Heading, 9, kInk, 1.5};
const Style kSmallPrint{Base, 7, kMuted};
const Style kThankYou{Heading, 11, kInk};
const Style kStars{Base, 9, kFaint};

enum class Align { Left, Center, Right };

// Drawing operations in content coordinates: x from the column's left edge, y downwards
// from the top of the content.
struct TextOp {
    Style style;
    // PDF places text by its baseline, not by the top of its line box; paragraph() converts one to
    // the other.
    double x, baseline;
    std::string text; // WinAnsi bytes
};
struct RuleOp {
    double y, width;
    Rgb color;
    bool dashed;
};
struct BoxOp {
    double x, y, w, h, radius;
    bool gradient; // the badge; otherwise the TOTAL box
};
// The symbol's top-left corner and its modules; the printed side is kQrSize whatever the module
// count.
struct QrOp {
    double x, y;
    int modules;
    std::vector<bool> dark; // row by row
};

struct HpdfErrors {
    HPDF_STATUS error = HPDF_OK;
    HPDF_STATUS detail = 0;
};

// Keeps the first failure, since later ones may merely follow from it. Returning normally lets the
// failed libharu call return too, so the caller has to look at the record afterwards.
void onHpdfError(HPDF_STATUS error, HPDF_STATUS detail, void* user)
{
    auto* errors = static_cast<HpdfErrors*>(user);
    if (errors->error == HPDF_OK) {
        errors->error = error;
        errors->detail = detail;
    }
}

// Freeing the document also frees its fonts and page, so no HPDF_Font or HPDF_Page handle may be
// used after it.
struct DocFree {
    void operator()(HPDF_Doc doc) const { HPDF_Free(doc); }
};

// A value that is set but empty is present, not filled. The header and bill-to lines test for
// presence, while label rows and the QR code need a filled value.
bool present(const std::optional<QString>& v) { return v.has_value(); }
bool filled(const std::optional<QString>& v) { return v && !v->isEmpty(); }

// Lays the receipt out top to bottom, collecting drawing operations and the content height.
class Composer {
public:
    explicit Composer(const HPDF_Font (&fonts)[3])
    {
        for (int i = 0; i < 3; ++i) {
            m_fonts[i] = fonts[i];
            // Metrics come in thousandths of the font size. The descent is negative because it
            // lies below the baseline, which is why paragraph() subtracts it to get the full text
            // height.
            m_ascent[i] = HPDF_Font_GetAscent(fonts[i]) / 1000.0;
            m_descent[i] = HPDF_Font_GetDescent(fonts[i]) / 1000.0;
        }
    }

    // The top of the next block, and the total content height once compose() returns. The
    // paragraph() functions leave it unchanged so that cells can share a row; line(), kv(),
    // space() and dash() advance it.
    double y = 0;
    std::vector<TextOp> texts;
    std::vector<RuleOp> rules;
    std::vector<BoxOp> boxes;
    std::vector<QrOp> qrs;

    void space(double h) { y += h; }

    static double lineHeight(const Style& s) { return s.size * kLineHeight; }

    // Expects WinAnsi bytes, one per character. Spacing counts after the last character too, as
    // PDF applies it: two Courier characters of 600 units at size 10 with spacing 1 measure 1200 *
    // 10 / 1000 + 2 = 14 points.
    double width(const std::string& text, const Style& s) const
    {
        if (text.empty())
            return 0;
        const HPDF_TextWidth tw = HPDF_Font_TextWidth(m_fonts[s.face], reinterpret_cast<const HPDF_BYTE*>(text.data()),
                                                      HPDF_UINT(text.size()));
        return tw.width * s.size / 1000.0 + double(text.size()) * s.spacing;
    }

    // Greedy wrapping at spaces; a token wider than the line is broken between characters.
    std::vector<std::string> wrap(const std::string& text, const Style& s, double maxWidth) const
    {
        // The tolerance matters where a cell is made exactly as wide as its text, as in kv() and
        // totals(): a rounding error must not push that text onto a second line.
        const double limit = maxWidth + 0.01;
        std::vector<std::string> lines;
        std::string current;
        std::size_t pos = 0;
        // The last word sets pos to size + 1, which ends the loop. An empty text or a trailing
        // space gets one pass at pos == size, where substr() is still valid and gives an empty
        // word.
        while (pos <= text.size()) {
            std::size_t end = text.find(' ', pos);
            if (end == std::string::npos)
                end = text.size();
            const std::string word = text.substr(pos, end - pos);
            pos = end + 1;
            // Leading, trailing and doubled spaces produce empty words; skipping them collapses
            // runs of spaces to one.
            if (word.empty())
                continue;
            const std::string candidate = current.empty() ? word : current + ' ' + word;
            if (width(candidate, s) <= limit) {
                current = candidate;
                continue;
            }
            if (!current.empty())
                lines.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is emptied explicitly before
            // reuse.
            current.clear();
            if (width(word, s) <= limit) {
                current = word;
                continue;
            }
            // The last piece stays in current, so the next word may follow it on the same line.
            // With room for five equal characters, "ABCDEFG HI" becomes "ABCDE" and "FG HI".
            for (char c : word) {
                std::string longer = current + c;
                // The emptiness test lets a line take at least one character even when the cell is
                // narrower than that, so no empty lines are pushed here.
                if (!current.empty() && width(longer, s) > limit) {
                    lines.push_back(std::move(current));
                    current = std::string(1, c);
                } else {
                    current = std::move(longer);
                }
            }
        }
        // An empty text still yields one empty line, so its paragraph keeps the height of a line.
        if (!current.empty() || lines.empty())
            lines.push_back(std::move(current));
        return lines;
    }

    // A wrapped paragraph in the cell [x, x + w] from `top`; gives its height.
    double paragraph(const std::string& text, const Style& s, double x, double top, double w, Align align)
    {
        const double lh = lineHeight(s);
        // Centres the text between ascent and descent in the line box, then goes down to the
        // baseline. At size 10 with ascent 0.6 and descent -0.2, the box is 11.5 and the text 8,
        // so the baseline is 1.75 + 6 = 7.75 below the top.
        const double baselineOffset = (lh - (m_ascent[s.face] - m_descent[s.face]) * s.size) / 2
            + m_ascent[s.face] * s.size;
        double lineTop = top;
        for (std::string& line : wrap(text, s, w)) {
            // Measured before the string is moved into its operation below.
            const double lw = width(line, s);
            double lx = x;
            if (align == Align::Center)
                lx = x + (w - lw) / 2;
            else if (align == Align::Right)
                lx = x + w - lw;
            // An empty line needs no operation, but lineTop still advances past it.
            if (!line.empty())
                texts.push_back({s, lx, lineTop + baselineOffset, std::move(line)});
            lineTop += lh;
        }
        return lineTop - top;
    }
    double paragraph(const QString& text, const Style& s, double x, double top, double w, Align align)
    {
        // Converting before layout means that the same bytes are measured, wrapped and drawn.
        return paragraph(receipt_text::toWinAnsi(text), s, x, top, w, align);
    }

    // A full-width paragraph at the current position.
    void line(const QString& text, const Style& s, Align align) { y += paragraph(text, s, 0, y, kWidth, align); }

    // Label on the left, value filling the rest, right-aligned; left out without a value.
    void kv(const QString& label, const std::optional<QString>& value, bool valueBold = true)
    {
        if (!filled(value))
            return;
        const std::string labelText = receipt_text::toWinAnsi(label);
        // The label takes its natural width up to half the column, and the value gets the rest
        // after an 8-point gap: a 50-point label leaves about 204.1 - 58 = 146.1 points.
        const double labelWidth = std::min(width(labelText, kRowLabel), kWidth / 2);
        const double hLabel = paragraph(labelText, kRowLabel, 0, y, labelWidth, Align::Left);
        const double valueX = labelWidth + 8;
        const double hValue =
            paragraph(*value, valueBold ? kRowValueBold : kRowValue, valueX, y, kWidth - valueX, Align::Right);
        // Both cells start at the same y and may wrap separately, so the taller one sets the row
        // height.
        y += std::max(hLabel, hValue) + 4;
    }

    // Takes 32 points in total with the dashed rule in the middle, 16 below the starting y.
    void dash()
    {
        y += 8;
        rules.push_back({y + 8, 0.5, kFaint, true});
        y += 16 + 8;
    }

private:
    HPDF_Font m_fonts[3]{};
    double m_ascent[3]{};
    double m_descent[3]{};
};

QString money(double v) { return format::groupedDecimal2(v); }
QString ksh(double v) { return format::receiptMoney(v); }

QString firstCharacterUpper(const QString& text)
{
    // Stands in on the badge when the organisation has no name.
    if (text.isEmpty())
        return QStringLiteral("T");
    // A character outside the basic plane takes two UTF-16 units, and cutting between them would
    // leave half a character.
    const qsizetype n = (text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) ? 2 : 1;
    return text.left(n).toUpper();
}

void header(Composer& c, const ReceiptData& d)
{
    const double badgeX = (kWidth - 30) / 2;
    c.boxes.push_back({badgeX, c.y, 30, 30, 7, true});
    // The initial's line box is 16 * 1.15 = 18.4 points high, so it starts 5.8 below the badge's
    // top. This call does not move y; the space(30) after it steps past the badge.
    c.paragraph(firstCharacterUpper(d.orgName), kBadgeInitial, badgeX, c.y + (30 - Composer::lineHeight(kBadgeInitial)) / 2,
                30, Align::Center);
    c.space(30);
    c.space(6);
    c.line(d.orgName.toUpper(), kOrgName, Align::Center);
    c.space(4);
    // A field that is set but empty still takes a blank line of 8 * 1.15 = 9.2 points.
    for (const auto* field : {&d.orgAddress, &d.orgEmail, &d.orgPhone})
        if (present(*field))
            c.line(**field, kContact, Align::Center);
    if (present(d.orgPin))
        c.line(QStringLiteral("PIN: ") + *d.orgPin, kPinLine, Align::Center);
}

void meta(Composer& c, const ReceiptData& d)
{
    c.kv(QStringLiteral("Receipt No."), QStringLiteral("#") + QString::number(d.saleNumber));
    c.kv(QStringLiteral("Date"), format::date(d.date));
    // Without a cashier name this row disappears, as kv() skips a missing or empty value.
    c.kv(QStringLiteral("Served by"), d.cashierName);
    c.kv(QStringLiteral("Payment"), d.paymentMethod.toUpper());
}

void billTo(Composer& c, const ReceiptData& d)
{
    c.line(QStringLiteral("BILL TO"), kBillToHeading, Align::Left);
    c.space(4);
    // The fallback replaces a missing name, not an empty one, which gives a blank line.
    c.line(d.customerName.value_or(QStringLiteral("Walk-in Customer")), kBillToName, Align::Left);
    for (const auto* field : {&d.customerAddress, &d.customerEmail, &d.customerPhone})
        if (present(*field))
            c.line(**field, kContact, Align::Left);
    if (present(d.customerPin))
        c.line(QStringLiteral("PIN: ") + *d.customerPin, kPinLine, Align::Left);
}

void itemsSection(Composer& c, const ReceiptData& d)
{
    // The three headings share one y because paragraph() does not advance it; the tallest decides
    // how far to move down.
    const double headingHeight = std::max({
        c.paragraph(QStringLiteral("ITEM"), kColumnHeading, 0, c.y, kNameWidth, Align::Left),
        c.paragraph(QStringLiteral("QTY"), kColumnHeading, kNameWidth, c.y, kQtyWidth, Align::Center),
        c.paragraph(QStringLiteral("TOTAL"), kColumnHeading, kNameWidth + kQtyWidth, c.y, kTotalWidth, Align::Right),
    });
    c.space(headingHeight);
    c.space(4);

    // The same for every line: discount and tax are not itemised on the receipt.
    const QString fixedDetail = QStringLiteral("Disc ") + money(0) + QStringLiteral(" \u00B7 VAT ") + money(0);
    const std::string fixedDetailText = receipt_text::toWinAnsi(fixedDetail);
    // Needed for the right-hand cell and also to know how much room the unit price has beside it.
    const double fixedDetailWidth = c.width(fixedDetailText, kItemDetail);

    for (const ReceiptLineItem& item : d.items) {
        // The rule goes above its item, so the first one separates the headings from the list and
        // none follows the last item.
        c.rules.push_back({c.y, 0.5, kItemRule, false});
        c.space(5);
        // A long name wraps within its own column, and the quantity and total stay level with its
        // first line.
        const double rowHeight = std::max({
            c.paragraph(item.name, kItemName, 0, c.y, kNameWidth, Align::Left),
            c.paragraph(receipt_text::quantity(item.quantity), kItemQuantity, kNameWidth, c.y, kQtyWidth, Align::Center),
            c.paragraph(money(item.total), kItemName, kNameWidth + kQtyWidth, c.y, kTotalWidth, Align::Right),
        });
        c.space(rowHeight);
        c.space(2);
        // The price gets what the fixed text leaves less a 4-point gap, but no less than a third
        // of the column. A fixed text of 84 points would leave about 204.1 - 84 - 4 = 116.1.
        const double priceWidth = std::max(kWidth - fixedDetailWidth - 4, kWidth / 3);
        const double detailHeight = std::max(
            c.paragraph(QStringLiteral("@ ") + money(item.unitPrice) + QStringLiteral(" ea"), kItemDetail, 0, c.y,
                        priceWidth, Align::Left),
            c.paragraph(fixedDetailText, kItemDetail, kWidth - fixedDetailWidth, c.y, fixedDetailWidth, Align::Right));
        c.space(detailHeight);
        c.space(5);
    }
}

void totals(Composer& c, const ReceiptData& d)
{
    c.kv(QStringLiteral("Subtotal"), ksh(d.subtotal), false);
    c.kv(QStringLiteral("VAT (0%)"), ksh(0), false);

    c.space(6);
    const double top = c.y;
    // The amount's line box is 14 * 1.15 = 16.1 points against 13.8 for the label, so the label
    // starts 1.15 lower to be centred on it. With one line each, the box is 7 + 16.1 + 7 = 30.1
    // high.
    const double inner = std::max(Composer::lineHeight(kTotalLabel), Composer::lineHeight(kTotalAmount));
    const std::string amount = receipt_text::toWinAnsi(ksh(d.total));
    // The cap of about 148.1 points keeps at least 32 for the label after the 8-point insets and
    // the 8-point gap. A wider amount wraps within the cap.
    const double amountWidth = std::min(c.width(amount, kTotalAmount), kWidth - 16 - 40);
    const double amountX = kWidth - 8 - amountWidth;
    const double labelTop = top + 7 + (inner - Composer::lineHeight(kTotalLabel)) / 2;
    const double amountTop = top + 7 + (inner - Composer::lineHeight(kTotalAmount)) / 2;
    const double hLabel = c.paragraph(QStringLiteral("TOTAL"), kTotalLabel, 8, labelTop, amountX - 8 - 8, Align::Left);
    const double hAmount = c.paragraph(amount, kTotalAmount, amountX, amountTop, amountWidth, Align::Right);
    // The height is known only after both texts are laid out, so a wrapped amount makes the box
    // grow. Adding the box after its texts does no harm, because boxes are painted first.
    const double boxHeight = 7 + std::max({inner, hLabel, hAmount}) + 7;
    c.boxes.push_back({0, top, kWidth, boxHeight, 6, false});
    c.y = top + boxHeight;
    c.space(6);

    c.kv(QStringLiteral("Amount Tendered"), ksh(d.amountTendered), false);
    // A negative change prints no row, while zero does.
    if (d.change >= 0)
        c.kv(QStringLiteral("Change"), ksh(d.change), false);
}

void etimsSection(Composer& c, const ReceiptData& d)
{
    c.line(QStringLiteral("KRA eTIMS DETAILS"), kEtimsHeading, Align::Center);
    c.space(8);
    c.kv(QStringLiteral("Receipt Number"), d.etimsReceiptNumber);
    c.kv(QStringLiteral("MRC Number"), d.etimsMrcNumber);
    c.kv(QStringLiteral("SDC ID"), d.etimsSdcId);
    c.kv(QStringLiteral("Receipt Signature"), d.etimsReceiptSignature);
    // Printed as a label with a full-width block under it, which gives the value the whole column
    // to wrap in.
    if (filled(d.etimsInternalData)) {
        c.line(QStringLiteral("Internal Data"), kRowLabel, Align::Left);
        c.space(2);
        c.line(*d.etimsInternalData, kRowValueBold, Align::Left);
        c.space(4);
    }
}

void qrSection(Composer& c, const QString& url, const ReceiptDocumentOptions& options)
{
    // compose() passes only a non-empty link, so the empty case of encodeQr() does not arise here.
    // Throwing abandons the whole receipt instead of printing it without its code.
    std::optional<QrMatrix> code = encodeQr(url.toUtf8());
    if (!code)
        throw ReceiptDocumentError("The verification link does not fit in a QR code");
    // Centring the 120-point symbol leaves about 42 points free on either side within the column.
    QrOp op{(kWidth - kQrSize) / 2, c.y, code->modules, std::move(code->dark)};
    c.qrs.push_back(std::move(op));
    c.space(kQrSize);
    c.space(8);
    c.line(QStringLiteral("Scan the QR code or visit"), kSmallPrint, Align::Center);
    c.line(options.verificationHost, kSmallPrint, Align::Center);
    c.line(QStringLiteral("to verify this receipt."), kSmallPrint, Align::Center);
}

void footer(Composer& c)
{
    c.line(QStringLiteral("Thank you for your business!"), kThankYou, Align::Center);
    c.space(4);
    c.line(QStringLiteral("Goods once sold are subject to the"), kSmallPrint, Align::Center);
    c.line(QStringLiteral("company return policy."), kSmallPrint, Align::Center);
    c.line(QStringLiteral("Powered by Orvanta ERP"), kSmallPrint, Align::Center);
    c.space(10);
    c.line(QStringLiteral("* * * * * * * * * * * *"), kStars, Align::Center);
}

void compose(Composer& c, const ReceiptData& d, const ReceiptDocumentOptions& options)
{
    header(c, d);
    c.dash();
    c.line(QStringLiteral("SALES RECEIPT"), kTitle, Align::Center);
    c.space(8);
    meta(c, d);
    c.dash();
    billTo(c, d);
    c.dash();
    itemsSection(c, d);
    c.dash();
    totals(c, d);
    c.dash();
    // An SDC ID, signature or internal data alone does not open this section; it takes a receipt
    // number, an MRC number or a link.
    if (present(d.etimsReceiptNumber) || present(d.etimsMrcNumber) || present(d.etimsVerificationUrl)) {
        etimsSection(c, d);
        if (filled(d.etimsVerificationUrl)) {
            c.space(12);
            qrSection(c, *d.etimsVerificationUrl, options);
        }
        // This rule belongs to the optional section, so leaving the section out does not put two
        // rules in a row before the footer.
        c.dash();
    }
    footer(c);
}

// --- Drawing -------------------------------------------------------------------------

class Painter {
public:
    Painter(HPDF_Page page, double pageHeight) : m_page(page), m_pageHeight(pageHeight) {}

    double px(double x) const { return kMargin + x; }
    // PDF's y grows upwards from the bottom edge. On a page 400 points high, content y 0 maps to
    // about 388.7 and y 100 to about 288.7.
    double py(double y) const { return m_pageHeight - kMargin - y; }

    // A rounded rectangle path; (x, y) is its top-left corner in content coordinates.
    void roundedRect(double x, double y, double w, double h, double r) const
    {
        // Distance of the control points that makes one Bezier curve approximate a quarter circle;
        // a radius of 7 gives about 3.87.
        const double k = 0.5523 * r;
        const double l = px(x), rt = px(x + w), t = py(y), b = py(y + h);
        HPDF_Page_MoveTo(m_page, l + r, b);
        HPDF_Page_LineTo(m_page, rt - r, b);
        HPDF_Page_CurveTo(m_page, rt - r + k, b, rt, b + r - k, rt, b + r);
        HPDF_Page_LineTo(m_page, rt, t - r);
        HPDF_Page_CurveTo(m_page, rt, t - r + k, rt - r + k, t, rt - r, t);
        HPDF_Page_LineTo(m_page, l + r, t);
        HPDF_Page_CurveTo(m_page, l + r - k, t, l, t - r + k, l, t - r);
        HPDF_Page_LineTo(m_page, l, b + r);
        HPDF_Page_CurveTo(m_page, l, b + r - k, l + r - k, b, l + r, b);
        HPDF_Page_ClosePath(m_page);
    }

    void fill(Rgb c) const { HPDF_Page_SetRGBFill(m_page, c.r, c.g, c.b); }
    void stroke(Rgb c) const { HPDF_Page_SetRGBStroke(m_page, c.r, c.g, c.b); }

    void box(const BoxOp& b) const
    {
        if (!b.gradient) {
            // Colours, line width and dash are set before the path begins, because PDF allows no
            // such changes between starting a path and painting it.
            fill(kTotalFill);
            stroke(kTotalBorder);
            HPDF_Page_SetLineWidth(m_page, 0.5);
            HPDF_Page_SetDash(m_page, nullptr, 0, 0);
            roundedRect(b.x, b.y, b.w, b.h, b.radius);
            HPDF_Page_FillStroke(m_page);
            return;
        }
        // A linear gradient from the top-left to the bottom-right corner, drawn as thin
        // diagonal bands inside the rounded outline.
        HPDF_Page_GSave(m_page);
        roundedRect(b.x, b.y, b.w, b.h, b.radius);
        HPDF_Page_Clip(m_page);
        // Ends the outline without painting it. The clip set just before takes effect here and
        // cuts the bands below to the rounded shape.
        HPDF_Page_EndPath(m_page);
        constexpr int kBands = 48;
        // The sum u + v runs from 0 at the top-left corner to this value at the bottom-right. For
        // the 30 by 30 badge it is 60, so each of the 48 bands covers 1.25 before the overlap.
        const double span = b.w + b.h;
        const double far = span;
        for (int i = 0; i < kBands; ++i) {
            // The colour is sampled at the band's middle, so t runs from about 0.01 to 0.99.
            const double t = (i + 0.5) / kBands;
            fill({float(kBadgeFrom.r + (kBadgeTo.r - kBadgeFrom.r) * t), float(kBadgeFrom.g + (kBadgeTo.g - kBadgeFrom.g) * t),
                  float(kBadgeFrom.b + (kBadgeTo.b - kBadgeFrom.b) * t)});
            const double s0 = span * i / kBands;
            const double s1 = span * (i + 1) / kBands + 0.2; // overlap: no seams between bands
            // Points (u, v) of the band s0 <= u + v <= s1, v measured downwards.
            auto to = [&](double u, double v) { return std::pair{px(b.x + u), py(b.y + v)}; };
            // The first and last corners both sum to s0 and the middle two to s1, which makes the
            // long edges run diagonally. Going out by far in both directions puts the band's ends
            // outside the badge, where the clip hides them.
            const auto a = to(s0 + far, -far), bb = to(s1 + far, -far), cc = to(-far, s1 + far), dd = to(-far, s0 + far);
            HPDF_Page_MoveTo(m_page, a.first, a.second);
            HPDF_Page_LineTo(m_page, bb.first, bb.second);
            HPDF_Page_LineTo(m_page, cc.first, cc.second);
            HPDF_Page_LineTo(m_page, dd.first, dd.second);
            HPDF_Page_ClosePath(m_page);
            HPDF_Page_Fill(m_page);
        }
        // Drops the clip together with the band colours; without this, later drawing on the page
        // would be cut to the badge.
        HPDF_Page_GRestore(m_page);
    }

    void rule(const RuleOp& r) const
    {
        stroke(r.color);
        HPDF_Page_SetLineWidth(m_page, HPDF_REAL(r.width));
        if (r.dashed) {
            // A single entry applies to dashes and gaps alike: 3 points on, 3 off.
            const HPDF_UINT16 pattern[] = {3};
            HPDF_Page_SetDash(m_page, pattern, 1, 0);
        } else {
            // The dash pattern stays in force on the page until it is changed, so a solid rule
            // after a dashed one has to clear it.
            HPDF_Page_SetDash(m_page, nullptr, 0, 0);
        }
        HPDF_Page_MoveTo(m_page, px(0), py(r.y));
        HPDF_Page_LineTo(m_page, px(kWidth), py(r.y));
        HPDF_Page_Stroke(m_page);
    }

    void qr(const QrOp& q) const
    {
        // The printed size is fixed, so a denser symbol gets smaller modules: 33 per side gives
        // about 3.64 points each.
        const double module = kQrSize / q.modules;
        fill(kInk);
        for (int row = 0; row < q.modules; ++row) {
            int col = 0;
            while (col < q.modules) {
                if (!q.dark[std::size_t(row) * std::size_t(q.modules) + std::size_t(col)]) {
                    ++col;
                    continue;
                }
                // Neighbouring dark modules in a row merge into one rectangle, which keeps the
                // path short and avoids seams between them. A row starting 1110100 gives a
                // rectangle of three modules at column 0 and one of a single module at column 4.
                const int start = col;
                while (col < q.modules && q.dark[std::size_t(row) * std::size_t(q.modules) + std::size_t(col)])
                    ++col;
                // PDF rectangles start at the lower-left corner, hence the bottom edge of the row,
                // row + 1.
                HPDF_Page_Rectangle(m_page, px(q.x + start * module), py(q.y + (row + 1) * module),
                                    HPDF_REAL((col - start) * module), HPDF_REAL(module));
            }
        }
        // The rectangles of the whole symbol form one path and are filled together.
        HPDF_Page_Fill(m_page);
    }

    void texts(const std::vector<TextOp>& ops, const HPDF_Font (&fonts)[3]) const
    {
        HPDF_Page_BeginText(m_page);
        for (const TextOp& t : ops) {
            HPDF_Page_SetFontAndSize(m_page, fonts[t.style.face], HPDF_REAL(t.style.size));
            // Character spacing persists between pieces of text, so it is set even when zero;
            // otherwise the title's spacing would carry over to what follows.
            HPDF_Page_SetCharSpace(m_page, HPDF_REAL(t.style.spacing));
            fill(t.style.color);
            HPDF_Page_TextOut(m_page, HPDF_REAL(px(t.x)), HPDF_REAL(py(t.baseline)), t.text.c_str());
        }
        HPDF_Page_EndText(m_page);
    }

private:
    HPDF_Page m_page;
    double m_pageHeight;
};

} // namespace

QByteArray buildReceiptPdf(const ReceiptData& data, const ReceiptDocumentOptions& options)
{
    // Declared before the document so that it is destroyed after it: libharu keeps this pointer
    // for its callback as long as the document exists.
    HpdfErrors errors;
    std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocFree> doc(HPDF_New(&onHpdfError, &errors));
    if (!doc)
        throw ReceiptDocumentError("The PDF writer could not start");
    HPDF_Doc pdf = doc.get();
    HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
    const HPDF_Font fonts[3] = {
        HPDF_GetFont(pdf, "Courier", "WinAnsiEncoding"),
        HPDF_GetFont(pdf, "Courier-Bold", "WinAnsiEncoding"),
        HPDF_GetFont(pdf, "Helvetica-Bold", "WinAnsiEncoding"),
    };
    if (errors.error != HPDF_OK || !fonts[0] || !fonts[1] || !fonts[2])
        throw ReceiptDocumentError("The receipt fonts are not available");

    Composer composer(fonts);
    compose(composer, data, options);
    // The margin is added above and below, so 300 points of content make a page of about 322.7.
    const double pageHeight = composer.y + 2 * kMargin;
    if (pageHeight > kMaxPageHeight)
        throw ReceiptDocumentError("The receipt is too long for one page");

    HPDF_Page page = HPDF_AddPage(pdf);
    HPDF_Page_SetWidth(page, HPDF_REAL(kPageWidth));
    HPDF_Page_SetHeight(page, HPDF_REAL(pageHeight));
    Painter painter(page, pageHeight);
    // Boxes come before the text because they are filled areas and would cover the badge initial
    // and the TOTAL line.
    for (const BoxOp& b : composer.boxes)
        painter.box(b);
    for (const RuleOp& r : composer.rules)
        painter.rule(r);
    for (const QrOp& q : composer.qrs)
        painter.qr(q);
    painter.texts(composer.texts, fonts);

    HPDF_SaveToStream(pdf);
    HPDF_UINT32 size = HPDF_GetStreamSize(pdf);
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    // Rewinds the saved stream so that reading starts at the first byte.
    HPDF_ResetStream(pdf);
    // size goes in as the buffer's capacity and comes back as the number of bytes read, which the
    // final resize() uses.
    const HPDF_STATUS read = HPDF_ReadFromStream(pdf, reinterpret_cast<HPDF_BYTE*>(bytes.data()), &size);
    // Also covers the page and drawing calls above, whose first failure the callback has recorded.
    // Reaching the end of the stream counts as success.
    if (errors.error != HPDF_OK || (read != HPDF_OK && read != HPDF_STREAM_EOF))
        throw ReceiptDocumentError("The receipt PDF could not be written (error " + std::to_string(errors.error) + ")");
    bytes.resize(qsizetype(size));
    return bytes;
}

// Taking both arguments by value and moving them into the job means that the build does not depend
// on the caller's objects staying alive.
QCoro::Task<QByteArray> buildReceiptPdfAsync(ReceiptData data, ReceiptDocumentOptions options)
{
    // A plain function handing over the worker's task: the record moves straight into the job.
    return runInBackground(
        [data = std::move(data), options = std::move(options)] { return buildReceiptPdf(data, options); });
}

} // namespace orv
