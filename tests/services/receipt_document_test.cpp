// The receipt PDF checked as a reader sees it: poppler's text, fonts and page size, and the
// QR code decoded from a rendered page.
#include "services/receipt_document.h"

#include "support/async.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

namespace orv {
namespace {

// 80 mm of paper width in PDF points: 80 * 72 / 25.4 is about 226.77 pt. The 4 mm margin below
// comes to about 11.34 pt.
constexpr double kPageWidth = 80 * 72 / 25.4;
constexpr double kMargin = 4 * 72 / 25.4;

struct Run {
    // Stays -1 when a program could not be run to its end, so it can't be taken for the 0 of a
    // successful run.
    int exitCode = -1;
    QString out;
};

// Runs a program directly, without a shell, so paths in the arguments need no quoting. Blocks
// until the program ends.
Run run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // False both for a program that did not start and for one still running after 60 seconds.
    // Either way the caller gets exit code -1 and no output, and the checks on the missing text
    // then fail.
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput())};
}

// Tells whether the poppler and zbar programs used by read() are on PATH. The tests skip
// themselves when one is missing, even those that decode no QR code.
bool haveTools()
{
    for (const char* tool : {"pdfinfo", "pdffonts", "pdftotext", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

struct Word {
    // In points from the top left corner of the page, with y growing downwards, so the largest
    // yMax belongs to the lowest text.
    double xMin, yMin, xMax, yMax;
    QString text;
};

// What poppler reads from one receipt file.
struct Reading {
    // The layout text keeps columns side by side, so a label and its value share a line. The raw
    // text follows the order in which the page was drawn, so a wrapped text stays in one piece.
    QString info, fonts, layout, raw;
    std::vector<Word> words;
    double width = 0, height = 0;
    // Empty when decoding was not asked for and also when zbarimg found no code.
    std::optional<QString> qr;
};

// Writes the PDF to a file in `dir`, runs the tools on it and gathers their output. The file name
// is fixed, so a second call with the same folder overwrites the first receipt; the returned
// Reading holds copies and stays valid.
Reading read(const QByteArray& pdf, const QString& dir, bool decodeQr)
{
    const QString path = dir + QStringLiteral("/receipt.pdf");
    QFile f(path);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    // The bytes must have left Qt's buffer before another process opens the file.
    f.close();

    Reading r;
    r.info = run(QStringLiteral("pdfinfo"), {path}).out;
    r.fonts = run(QStringLiteral("pdffonts"), {path}).out;
    r.layout = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}).out;
    r.raw = run(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), path, QStringLiteral("-")}).out;
    // Without a match, width and height keep their 0 and the size checks of the caller fail.
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(r.info);
    if (size.hasMatch()) {
        r.width = size.captured(1).toDouble();
        r.height = size.captured(2).toDouble();
    }
    const QString bbox = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}).out;
    // Static, so the pattern is compiled once for the whole run. The captured text is still
    // escaped as in XML, which is enough here because it is only shown in failure messages.
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = wordRe.globalMatch(bbox); it.hasNext();) {
        const auto m = it.next();
        r.words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                           m.captured(4).toDouble(), m.captured(5)});
    }
    if (decodeQr) {
        // With -singlefile pdftoppm adds no page number to the prefix, so the picture has the
        // known name page.png.
        const QString prefix = dir + QStringLiteral("/page");
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), path, prefix});
        // --raw leaves out the symbol type that zbarimg otherwise puts before the data, so the
        // output is the link and a line end, which trimmed() takes off.
        const Run z = run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), prefix + QStringLiteral(".png")});
        if (z.exitCode == 0)
            r.qr = z.out.trimmed();
    }
    return r;
}

// Used on both sides of a comparison, so a text matches wherever the receipt breaks it: a
// signature spread over three lines equals the unbroken one. The argument is a copy and may be
// changed.
QString squeeze(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s+"))); }

// The line of the layout text holding `needle`, with runs of blanks reduced to one.
QString lineWith(const QString& layout, const QString& needle)
{
    for (const QString& line : layout.split(QLatin1Char('\n')))
        if (line.contains(needle))
            return line.simplified();
    return {};
}

// A sale with customer, cashier, organisation and eTIMS data filled in. Cases that need a receipt
// without one part start from this and remove it.
ReceiptData fullSale()
{
    ReceiptData d;
    d.saleNumber = 1042;
    d.date = DateTime(2025, 3, 5, 14, 30, 0, 0, false);
    d.cashierName = QStringLiteral("Jane Wambui");
    d.customerName = QStringLiteral("Baraka Otieno");
    d.customerAddress = QStringLiteral("Moi Avenue, Nairobi");
    d.customerEmail = QStringLiteral("baraka@example.co.ke");
    d.customerPhone = QStringLiteral("+254 700 111 222");
    d.customerPin = QStringLiteral("A001234567Z");
    // The amounts agree with the totals below: 2 * 230 = 460, 1.5 * 516.33 = 774.495, rounded to
    // 774.50, and together 1,234.50. Paying 1,500 leaves 265.50 change.
    d.items = {
        {QStringLiteral("Maize Flour 2kg"), QStringLiteral("MF-2"), 2, 230, 0, 0, 460},
        {QStringLiteral("Cooking Oil 1L"), std::nullopt, 1.5, 516.33, 0, 0, 774.5},
    };
    d.subtotal = 1234.5;
    d.total = 1234.5;
    d.amountTendered = 1500;
    d.change = 265.5;
    d.paymentMethod = QStringLiteral("Cash");
    // In lower case on purpose: the page must show it as DUKA BORA TRADERS.
    d.orgName = QStringLiteral("duka bora traders");
    d.orgAddress = QStringLiteral("Kenyatta Avenue, Nairobi");
    d.orgEmail = QStringLiteral("sales@dukabora.co.ke");
    d.orgPhone = QStringLiteral("+254 711 000 000");
    d.orgPin = QStringLiteral("P051234567Q");
    d.etimsReceiptNumber = QStringLiteral("KRACU0100001234/117");
    d.etimsMrcNumber = QStringLiteral("KRAMW017202207051234");
    d.etimsSdcId = QStringLiteral("KRACU0100001234");
    d.etimsReceiptSignature = QStringLiteral("V249J5ULPGOGMNBF");
    d.etimsInternalData = QStringLiteral("XWKXEDWTMMIVJLSZNNJWEOYE6A");
    d.etimsVerificationUrl =
        QStringLiteral("https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=P051234567Q00V249J5ULPGOGMNBF");
    return d;
}

// The smallest sale: no customer, cashier or eTIMS data. A case adds one field to it, so a
// difference on the page comes from that field.
ReceiptData bareSale()
{
    ReceiptData d;
    d.saleNumber = 7;
    d.date = DateTime(2024, 12, 31, 23, 59, 0, 0, false);
    d.items = {{QStringLiteral("Sugar 1kg"), std::nullopt, 1, 180, 0, 0, 180}};
    d.subtotal = 180;
    d.total = 180;
    d.amountTendered = 180;
    d.change = 0;
    d.paymentMethod = QStringLiteral("M-Pesa");
    d.orgName = QStringLiteral("Shop");
    return d;
}

struct Case {
    const char* name;
    ReceiptData data;
    // Looked up in the raw text after squeeze() on both sides.
    QStringList present;        // texts of the page (whitespace ignored)
    QStringList absent;         // texts not on the page
    // Compared with a whole line, not a part of one, so nothing else may stand on that line. This
    // ties each amount to its label.
    QStringList rows;           // "label value" as one layout line
    std::optional<QString> qr;  // the decoded QR code; nullopt: none on the page
};

std::vector<Case> cases()
{
    // Each entry carries its own copy of the data, so changing a receipt for one case leaves the
    // others alone.
    std::vector<Case> out;
    const ReceiptData full = fullSale();
    // MF-2 is in the data of the first item but must not be printed. The name "Walk-in Customer"
    // must give way to the customer's own name.
    out.push_back({"full eTIMS sale", full,
                   {"DUKA BORA TRADERS", "Kenyatta Avenue, Nairobi", "sales@dukabora.co.ke", "PIN: P051234567Q",
                    "SALES RECEIPT", "BILL TO", "Baraka Otieno", "PIN: A001234567Z", "ITEM", "QTY", "TOTAL",
                    "Maize Flour 2kg", "@ 230.00 ea", "Disc 0.00 \u00B7 VAT 0.00", "KRA eTIMS DETAILS",
                    "Internal Data", "XWKXEDWTMMIVJLSZNNJWEOYE6A", "Scan the QR code or visit", "etims.kra.go.ke",
                    "to verify this receipt.", "Thank you for your business!", "Goods once sold are subject to the",
                    "company return policy.", "Powered by Orvanta ERP", "* * * * * * * * * * * *"},
                   {"Walk-in Customer", "MF-2"},
                   {"Receipt No. #1042", "Date 5 Mar 2025", "Served by Jane Wambui", "Payment CASH",
                    "Subtotal KSh 1,234.50", "VAT (0%) KSh 0.00", "TOTAL KSh 1,234.50", "Amount Tendered KSh 1,500.00",
                    "Change KSh 265.50", "Receipt Number KRACU0100001234/117", "MRC Number KRAMW017202207051234",
                    "SDC ID KRACU0100001234", "Receipt Signature V249J5ULPGOGMNBF"},
                   *full.etimsVerificationUrl});

    ReceiptData walkIn = bareSale();
    // A negative change drops the Change row altogether, while the zero change in the next case
    // still prints as KSh 0.00.
    walkIn.change = -20;
    out.push_back({"walk-in customer, no cashier, negative change", walkIn, {"Walk-in Customer", "SHOP"},
                   {"Served by", "Change", "PIN:", "KRA eTIMS DETAILS", "Scan the QR"},
                   {"Receipt No. #7", "Date 31 Dec 2024", "Payment M-PESA", "Amount Tendered KSh 180.00"}, std::nullopt});

    ReceiptData emptyCashier = bareSale();
    // An empty cashier name counts as no cashier, so the label must not appear without a name.
    emptyCashier.cashierName = QString();
    out.push_back({"empty cashier and zero change", emptyCashier, {}, {"Served by"}, {"Change KSh 0.00"}, std::nullopt});

    // An SDC id and a signature are not enough to open the eTIMS block, and neither value may turn
    // up elsewhere on the page.
    ReceiptData sdcOnly = bareSale();
    sdcOnly.etimsSdcId = QStringLiteral("KRACU0100009999");
    sdcOnly.etimsReceiptSignature = QStringLiteral("SIGSIGSIG");
    out.push_back({"SDC id only: no eTIMS block", sdcOnly, {}, {"KRA eTIMS DETAILS", "SDC ID", "KRACU0100009999", "SIGSIGSIG"},
                   {}, std::nullopt});

    ReceiptData emptyUrl = bareSale();
    // The link is present but empty, which differs from reset() in the next case: it is enough for
    // the heading, but brings no QR code and no caption.
    emptyUrl.etimsVerificationUrl = QString();
    out.push_back({"empty verification link: heading only", emptyUrl, {"KRA eTIMS DETAILS"},
                   {"Receipt Number", "MRC Number", "Scan the QR"}, {}, std::nullopt});

    ReceiptData noUrl = fullSale();
    // The receipt number keeps the block on the page; losing the link takes away just the QR code
    // and its caption.
    noUrl.etimsVerificationUrl.reset();
    out.push_back({"eTIMS rows without a link: no QR", noUrl, {"KRA eTIMS DETAILS"}, {"Scan the QR", "etims.kra.go.ke"},
                   {"Receipt Number KRACU0100001234/117"}, std::nullopt});

    ReceiptData longTexts = fullSale();
    // 36 characters three times give 108 without a blank, and the internal data has 104. No line
    // between the margins can hold them, so they have to be broken inside the word; the margin
    // checks of the test catch one that sticks out.
    longTexts.etimsReceiptSignature = QString(QStringLiteral("QWERTYUIOPASDFGHJKLZXCVBNM1234567890")).repeated(3);
    longTexts.etimsInternalData = QString(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")).repeated(4);
    longTexts.customerEmail = QStringLiteral("procurement.department.head.office@very-long-company-domain.example.co.ke");
    longTexts.items.push_back({QStringLiteral("Extra long product description that needs several lines to fit the name column"),
                               std::nullopt, 3, 10, 0, 0, 30});
    out.push_back({"long signatures, e-mail addresses and names wrap inside the page", longTexts,
                   {*longTexts.etimsReceiptSignature, *longTexts.etimsInternalData, *longTexts.customerEmail,
                    "Extra long product description that needs several lines to fit the name column"},
                   {}, {}, *longTexts.etimsVerificationUrl});

    ReceiptData foreign = bareSale();
    // What WinAnsi lacks becomes one question mark per character, also for the emoji, which takes
    // two UTF-16 units. The bell and the zero-width space vanish without a mark, and the dash, the
    // accented e and the euro sign survive.
    foreign.orgName = QStringLiteral("\u014Crvanta ERP \u2014 Test Print");
    foreign.customerName = QStringLiteral("Wanjir\u016B \U0001F600 Caf\u00E9\u0007\u200B Ltd");
    foreign.items[0].name = QStringLiteral("Tea\tleaves\n500g \u20AC");
    out.push_back({"characters outside the fonts' encoding", foreign,
                   {"?RVANTA ERP \u2014 TEST PRINT", "Wanjir? ? Caf\u00E9 Ltd", "Tealeaves500g \u20AC"}, {}, {}, std::nullopt});

    ReceiptData quantities = bareSale();
    // The quantity 2 prints as "2" and 1.5 as "1.50". None of the amounts here contains "2.00", so
    // finding that text would mean the whole quantity got decimals.
    quantities.items = {{QStringLiteral("Bread"), std::nullopt, 2, 65, 0, 0, 130},
                        {QStringLiteral("Milk"), std::nullopt, 1.5, 823, 0, 0, 1234.5}};
    out.push_back({"integral and fractional quantities", quantities, {}, {"2.00"},
                   {"Bread 2 130.00", "Milk 1.50 1,234.50", "@ 823.00 ea Disc 0.00 \u00B7 VAT 0.00"}, std::nullopt});
    return out;
}

class ReceiptDocumentTest : public testing::Test {
protected:
    // Skipping in SetUp keeps the test body from running, so a machine without the tools reports a
    // skip and not a row of failures.
    void SetUp() override
    {
        if (!haveTools())
            GTEST_SKIP() << "poppler-utils and zbar-tools are needed to read the receipt PDF";
        ASSERT_TRUE(m_dir.isValid());
    }
    // Shared by the receipts of one test and deleted with its files when the test object goes
    // away.
    QTemporaryDir m_dir;
};

TEST_F(ReceiptDocumentTest, ReceiptCasesReadBackAsLaidOut)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const QByteArray pdf = test::await(buildReceiptPdfAsync(c.data));
        // An ASSERT, since the tools have nothing to read if this is no PDF.
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        const Reading r = read(pdf, m_dir.path(), true);

        // The line end after the 1 keeps page counts such as 10 or 12 from matching.
        EXPECT_TRUE(r.info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << r.info.toStdString();
        EXPECT_NEAR(r.width, kPageWidth, 0.01);
        // The blank at the end of each name matters: without it "Courier" would also find the
        // Courier-Bold line. The three "no" columns of pdffonts mean not embedded, not a subset
        // and no Unicode map, as expected of the standard PDF fonts.
        for (const char* face : {"Courier ", "Courier-Bold ", "Helvetica-Bold "}) {
            const QString line = lineWith(r.fonts, QString::fromLatin1(face));
            EXPECT_TRUE(line.startsWith(QString::fromLatin1(face) + QStringLiteral("Type 1 WinAnsi no no no")))
                << face << " in\n" << r.fonts.toStdString();
        }

        const QString text = squeeze(r.raw);
        for (const QString& p : c.present)
            EXPECT_TRUE(text.contains(squeeze(p))) << "missing: " << p.toStdString() << "\n" << r.layout.toStdString();
        for (const QString& a : c.absent)
            EXPECT_FALSE(r.raw.contains(a)) << "unexpected: " << a.toStdString();
        for (const QString& row : c.rows) {
            const QString first = row.section(QLatin1Char(' '), 0, 0);
            bool found = false;
            for (const QString& line : r.layout.split(QLatin1Char('\n')))
                found = found || line.simplified() == row;
            EXPECT_TRUE(found) << "row: " << row.toStdString() << "\n" << r.layout.toStdString();
            (void)first;
        }
        // Compares the optionals, so a code where none is expected fails just like a missing or
        // wrong one.
        EXPECT_EQ(r.qr, c.qr);

        // Everything stays inside the margins, and the page ends right below the content.
        ASSERT_FALSE(r.words.empty());
        double bottom = 0;
        for (const Word& w : r.words) {
            // Half a point of slack for rounding and glyph boxes: text has to lie between about
            // 10.84 and 215.93 pt.
            EXPECT_GE(w.xMin, kMargin - 0.5) << w.text.toStdString();
            EXPECT_LE(w.xMax, kPageWidth - kMargin + 0.5) << w.text.toStdString();
            bottom = std::max(bottom, w.yMax);
        }
        EXPECT_LE(bottom, r.height - kMargin + 0.5);
        // The lowest text may end at most 4 pt above the bottom margin, so a page with blank paper
        // at its end fails.
        EXPECT_GE(bottom, r.height - kMargin - 4);
    }
}

// Compares a receipt of one item with one of 61. A receipt roll has no fixed length, so more items
// must lengthen the page and not start a second one.
TEST_F(ReceiptDocumentTest, PageGrowsWithTheContentAndStaysOnePage)
{
    ReceiptData d = bareSale();
    const Reading one = read(buildReceiptPdf(d), m_dir.path(), false);
    for (int i = 0; i < 60; ++i)
        d.items.push_back({QStringLiteral("Item %1").arg(i), std::nullopt, 1, 10, 0, 0, 10});
    const Reading many = read(buildReceiptPdf(d), m_dir.path(), false);
    // Asks for more than 25 pt per added item, 1500 pt for the 60, which is far more than spacing
    // differences could make up.
    EXPECT_GT(many.height, one.height + 60 * 25);
    EXPECT_TRUE(many.info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
}

// The badge shows the first letter of the name in upper case, also for a letter outside ASCII, and
// "T" when the name is empty.
TEST(ReceiptDocument, OrganisationNameDecidesTheBadge)
{
    struct Row {
        QString orgName;
        QString badge;
    };
    for (const Row& row : {Row{QStringLiteral("acme"), QStringLiteral("A")}, Row{QString(), QStringLiteral("T")},
                           Row{QStringLiteral("\u00E9picerie"), QStringLiteral("\u00C9")}}) {
        // This test has no fixture, so it makes its own tool check and its own folder.
        if (!haveTools())
            GTEST_SKIP() << "poppler-utils are needed to read the receipt PDF";
        QTemporaryDir dir;
        ReceiptData d = bareSale();
        d.orgName = row.orgName;
        const Reading r = read(buildReceiptPdf(d), dir.path(), false);
        // The badge initial is the first text of the page.
        const QString first = r.raw.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
        EXPECT_EQ(first, row.badge) << row.orgName.toStdString();
        // An empty string is contained in every text, so the check would say nothing for the row
        // without a name.
        if (!row.orgName.isEmpty())
            EXPECT_TRUE(r.raw.contains(row.orgName.toUpper()));
    }
}

// The PDF may hold no creation time or random id. The receipt service tests depend on this when
// they compare a saved file with one generated separately.
TEST(ReceiptDocument, SameReceiptGivesSameBytes)
{
    EXPECT_EQ(buildReceiptPdf(fullSale()), buildReceiptPdf(fullSale()));
}

TEST(ReceiptText, ConvertsToTheFontEncoding)
{
    struct Row {
        QString in;
        // Bytes in the font encoding, not UTF-8: the accented e is the single byte E9.
        std::string out;
    };
    // Three outcomes: a character of the encoding becomes its byte, any other visible one a
    // question mark, and controls, line breaks and zero-width blanks disappear. The last row has
    // eight of those between six letters, including a NUL, which QStringLiteral keeps because it
    // knows its length.
    const Row rows[] = {
        {QStringLiteral("Plain ASCII 123"), "Plain ASCII 123"},
        {QStringLiteral("Caf\u00E9 \u00B7 \u00BD"), "Caf\xE9 \xB7 \xBD"},
        {QStringLiteral("Cafe\u0301"), "Caf\xE9"}, // composed before conversion
        {QStringLiteral("\u20AC \u2014 \u2018x\u2019 \u0160"), "\x80 \x97 \x91x\x92 \x8A"},
        {QStringLiteral("\u0101\u4E2D\U0001F600"), "???"},
        {QStringLiteral("a\tb\nc\rd\u0000e\u007F\u0085\u200B\u2028f"), "abcdef"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(receipt_text::toWinAnsi(r.in), r.out) << r.in.toStdString();
}

TEST(ReceiptText, QuantityIsWholeOrTwoDecimals)
{
    // Whole numbers print without decimals and without grouping, so 1000 stays "1000", while
    // 1234.5 gets both and becomes "1,234.50".
    const std::pair<double, const char*> rows[] = {{2, "2"}, {0, "0"}, {1.5, "1.50"}, {1234.5, "1,234.50"},
                                                   {1000, "1000"}, {0.333, "0.33"}, {-1, "-1"}};
    for (const auto& [value, text] : rows)
        EXPECT_EQ(receipt_text::quantity(value), QString::fromLatin1(text)) << value;
}

} // namespace
} // namespace orv
