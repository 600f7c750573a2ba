#pragma once
// An image drawn by a plain function (painter calls only: no widgets, no fonts), begun on a
// pool thread as soon as the size it will be shown at is known, so that the paint that needs
// it only draws it. Drawn on a pool thread, a large fill also stays on that one thread instead
// of being split over the pool and waiting for each part, which on a busy machine costs more
// than the fill.
#include <QImage>
#include <QSize>

#include <memory>

namespace orv {

class AheadImage {
public:
    using Render = QImage (*)(QSize size, qreal dpr);

    explicit AheadImage(Render render);
    ~AheadImage();
    AheadImage(const AheadImage&) = delete;
    AheadImage& operator=(const AheadImage&) = delete;

    // Begins making the image at this size unless it is made, or being made, already.
    void prepare(QSize size, qreal dpr);
    // The image at this size: the one begun ahead (waited for if still being made), or one
    // made now when nothing was begun for this size or the pool has not started on it yet.
    const QImage& image(QSize size, qreal dpr);

private:
    struct Job;

    Render m_render;
    std::shared_ptr<Job> m_job; // for m_size and m_dpr
    QSize m_size;
    qreal m_dpr = 0;
    QImage m_image;
};

} // namespace orv
