/*
 * Checks the QR code from encoder to painted widget. One test renders the widget to a file and has
 * the external zbarimg program read it back, and is skipped where that program is not installed.
 * The others look at the module count, at single pixels of the bare image, and at the box painted
 * when a link cannot be encoded.
 */
#include "widgets/qr_image.h"

#include "services/qr_encoder.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace orv;

namespace {

class QrImageTest : public testing::Test {
protected:
    static void SetUpTestSuite() { test::applyTheme(); }

    // What a scanner reads from the widget as it is painted.
    static QString decode(QWidget& widget)
    {
        // Removed with its contents when the function returns, by which time the reader has
        // finished or timed out.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("qr.png"));
        // The canvas is twice the widget's size and the widget is painted half its size in from
        // each side, so a 200 pixel widget gets 100 white pixels all round as a quiet zone.
        QImage shot(widget.size() * 2, QImage::Format_RGB32);
        shot.fill(Qt::white);
        widget.render(&shot, QPoint(widget.width() / 2, widget.height() / 2));
        shot.save(file);
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), file});
        zbar.waitForFinished(20000);
        // If the program fails to start or finds no code, this is an empty string and the
        // comparison with the link fails. Trimming drops the newline after the result.
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }
};

const QString kLink = QStringLiteral("https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=P0512");

} // namespace

TEST_F(QrImageTest, TheWidgetDecodesToTheLink)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        GTEST_SKIP() << "zbarimg is not installed";
    QrImage qr(kLink);
    qr.resize(qr.sizeHint());
    // Border and padding are counted twice, once for each side of the image.
    EXPECT_EQ(qr.sizeHint(), QSize(QrImage::kImageSize + 2 * (QrImage::kBorder + QrImage::kPadding),
                                   QrImage::kImageSize + 2 * (QrImage::kBorder + QrImage::kPadding)));
    EXPECT_EQ(decode(qr), kLink);
}

TEST_F(QrImageTest, LevelLAndTheSmallestVersion)
{
    const QByteArray fifty(50, 'a');
    // 13 characters of address plus 37 make 50 bytes, too long for version 2 at level L, which
    // holds 32.
    const auto code = encodeQr(QByteArray("https://x.ke/") + fifty.left(37));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->modules, 29); // version 3 at level L; level M would need version 4 (33)
    // The smallest code there is: a side has 17 + 4 x version modules, so version 1 gives 21 and
    // version 3 the 29 above.
    EXPECT_EQ(encodeQr("https://a.ke")->modules, 21);
}

TEST_F(QrImageTest, TransparentGroundAndBlackModules)
{
    const QImage img = QrImage::image(kLink);
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.size(), QSize(QrImage::kImageSize, QrImage::kImageSize));
    // The pixel diagonally just outside the first module is transparent, so the background comes
    // from whatever the image is drawn on.
    EXPECT_EQ(img.pixelColor(QrImage::kMargin - 1, QrImage::kMargin - 1).alpha(), 0);
    // The top-left finder pattern starts at the quiet margin.
    EXPECT_EQ(img.pixelColor(QrImage::kMargin, QrImage::kMargin), QColor(Qt::black));
}

TEST_F(QrImageTest, AnEmptyOrOversizedLinkPaintsTheEmptyBox)
{
    // Two ways to have no code: nothing to encode, and 4000 characters where the largest QR
    // version holds 2953 bytes.
    for (const QString& link : {QString(), QString(4000, QLatin1Char('x'))}) {
        QrImage qr(link);
        qr.resize(qr.sizeHint());
        EXPECT_EQ(qr.modules(), std::nullopt);
        EXPECT_TRUE(QrImage::image(link).isNull());
        const QImage shot = test::render(qr);
        EXPECT_EQ(test::countNear(shot, Qt::black, 60), 0);
        // The frame and the white ground are still painted, so the widget keeps its place even
        // without a code.
        EXPECT_EQ(shot.pixelColor(0, 0).rgb(), QrImage::kBorderColor.rgb());
        EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2).rgb(), QColor(Qt::white).rgb());
    }
}
