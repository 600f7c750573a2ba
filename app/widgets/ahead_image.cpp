/*
 * Renders an image on a pool thread ahead of the paint that shows it. prepare() queues a job for
 * one size and dpr; image() takes that job's result, or renders on the calling thread if the pool
 * has not begun. The two sides share the job, and its claimed flag decides which of them renders.
 */
#include "widgets/ahead_image.h"

#include <QThreadPool>

#include <atomic>
#include <exception>
#include <future>

namespace orv {

// Made by whichever side claims it first: the pool thread, or the paint that cannot wait.
struct AheadImage::Job {
    std::atomic_bool claimed{false};
    std::promise<QImage> promise;

    bool claim() { return !claimed.exchange(true); }
};

AheadImage::AheadImage(Render render) : m_render(render) {}

AheadImage::~AheadImage()
{
    if (m_job)
        m_job->claim(); // not begun yet: the pool skips it
}

void AheadImage::prepare(QSize size, qreal dpr)
{
    if (size.isEmpty() || (size == m_size && dpr == m_dpr))
        return;
    if (m_job)
        m_job->claim();
    m_image = QImage();
    m_size = size;
    m_dpr = dpr;
    auto job = std::make_shared<Job>();
    m_job = job;
    // The lambda holds the job and copies of the arguments, not this, so it can outlive the
    // object.
    QThreadPool::globalInstance()->start([job, render = m_render, size, dpr] {
        if (!job->claim())
            return;
        try {
            job->promise.set_value(render(size, dpr));
        } catch (...) {
            job->promise.set_exception(std::current_exception());
        }
    });
}

const QImage& AheadImage::image(QSize size, qreal dpr)
{
    if (size != m_size || dpr != m_dpr) {
        if (m_job)
            m_job->claim();
        m_job.reset();
        m_size = size;
        m_dpr = dpr;
        m_image = size.isEmpty() ? QImage() : m_render(size, dpr);
    } else if (m_job) {
        const std::shared_ptr<Job> job = std::move(m_job);
        // A lost claim means the pool is rendering or has finished: get() waits if needed and
        // rethrows what render threw.
        m_image = job->claim() ? m_render(size, dpr) : job->promise.get_future().get();
    }
    return m_image;
}

} // namespace orv
