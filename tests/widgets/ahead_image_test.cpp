/*
 * Checks that an AheadImage gives the same pixels as a direct render, whether a pool thread drew
 * them ahead or the caller had to. The render function notes its thread in a shared variable; the
 * reference image is drawn first, on the test's thread, and that note is then cleared. The tests
 * share the global thread pool, so each one waits for it to empty before it ends.
 */
#include "widgets/ahead_image.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>

using namespace orv;

namespace {

// Atomic because a pool thread writes it while the test's thread may read it.
std::atomic<QThread*> g_madeOn{nullptr};

// A green square on white, so a wrong size or scale shows in the pixels.
QImage renderSquare(QSize size, qreal dpr)
{
    g_madeOn = QThread::currentThread();
    // 120 x 80 at a scale of 1.5 gives 180 x 120 pixels. Once the ratio is set, the painter works
    // in the unscaled units.
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::white);
    QPainter p(&image);
    p.fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), QColor(0x15, 0x80, 0x3D));
    return image;
}

QImage expected(QSize size, qreal dpr)
{
    QImage image = renderSquare(size, dpr);
    g_madeOn = nullptr;
    return image;
}

void expectSame(const QImage& made, const QImage& wanted)
{
    ASSERT_EQ(made.size(), wanted.size());
    EXPECT_EQ(made.devicePixelRatio(), wanted.devicePixelRatio());
    EXPECT_TRUE(made.convertToFormat(QImage::Format_ARGB32) == wanted.convertToFormat(QImage::Format_ARGB32));
}

} // namespace

TEST(AheadImageTest, APreparedImageIsMadeOnAPoolThread)
{
    const QImage wanted = expected({120, 80}, 1.5);
    AheadImage image(&renderSquare);
    image.prepare({120, 80}, 1.5);
    QThreadPool::globalInstance()->waitForDone();
    // Read before image() is called, since a render on this thread would overwrite it.
    QThread* const madeOn = g_madeOn;
    expectSame(image.image({120, 80}, 1.5), wanted);
    EXPECT_NE(madeOn, nullptr);
    EXPECT_NE(madeOn, QThread::currentThread());
}

TEST(AheadImageTest, AnotherSizeOrScaleIsMadeAtOnce)
{
    const struct {
        QSize size;
        qreal dpr;
    } asked[] = {{{60, 40}, 1.5}, {{120, 80}, 2.0}, {{200, 10}, 1.0}};
    for (const auto& a : asked) {
        const QImage wanted = expected(a.size, a.dpr);
        AheadImage image(&renderSquare);
        image.prepare({120, 80}, 1.5);
        // Asked without waiting, so the prepared size may still be in the making.
        expectSame(image.image(a.size, a.dpr), wanted);
        QThreadPool::globalInstance()->waitForDone();
    }
}

// With every pool thread busy, the paint does not wait for the pool: it makes the image itself,
// and the pool skips it later.
TEST(AheadImageTest, APaintMakesTheImageWhenThePoolHasNotBegun)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore release;
    QSemaphore started;
    const int threads = pool->maxThreadCount();
    for (int i = 0; i < threads; ++i) {
        pool->start([&] {
            started.release();
            release.acquire();
        });
    }
    // Returns once every pool thread is held inside a task, so the prepare below can only queue.
    started.acquire(threads);

    const QImage wanted = expected({64, 64}, 1.0);
    AheadImage image(&renderSquare);
    image.prepare({64, 64}, 1.0);
    expectSame(image.image({64, 64}, 1.0), wanted);
    EXPECT_EQ(g_madeOn.load(), QThread::currentThread());

    // Cleared again, so a late render by the pool would leave its mark. After the wait it is still
    // null.
    g_madeOn = nullptr;
    release.release(threads);
    pool->waitForDone();
    EXPECT_EQ(g_madeOn.load(), nullptr);
}
