/*
 * Builds a dialog panel from a header band, a divider and a scrolling body, and keeps the body's
 * height in step with its contents. Owners fill the header and body layouts after construction;
 * each resulting layout request on the body widget reaches the event filter, which resizes the
 * scroll area up to the given maximum.
 */
#include "widgets/doc_detail_dialog.h"

#include "theme/app_theme.h"
#include "widgets/text_button.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace orv {

DocDetailDialog::DocDetailDialog(QWidget* context, int width, int maxBodyHeight)
    : OverlayDialog(context), m_maxBody(maxBodyHeight)
{
    setObjectName(QStringLiteral("docDetailDialog"));
    setDim(kLightDim);
    setPanelWidth(width);
    panelLayout()->setContentsMargins(0, 0, 0, 0);

    auto* band = new QWidget(panel());
    band->setObjectName(QStringLiteral("docDetailHeader"));
    m_header = new QHBoxLayout(band);
    m_header->setContentsMargins(24, 18, 16, 14);
    m_header->setSpacing(10);
    panelLayout()->addWidget(band);
    // The click handler holds a guarded pointer, so a call after the dialog is gone does nothing.
    QPointer<DocDetailDialog> self(this);
    auto* close = new RowIconButton(Icon::Close, theme::textMuted, QStringLiteral("Close"), [self] {
        if (self)
            self->reject();
    }, band);
    close->setObjectName(QStringLiteral("docDetailClose"));
    // The owner's items go before the stretch; the close button stays last.
    m_header->addStretch(1);
    m_header->addWidget(close);

    auto* line = new QFrame(panel());
    line->setFrameShape(QFrame::HLine);
    line->setObjectName(QStringLiteral("divider"));
    panelLayout()->addWidget(line);

    m_area = new QScrollArea(panel());
    m_area->setObjectName(QStringLiteral("docDetailBody"));
    m_area->setWidgetResizable(true);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* body = new QWidget(m_area);
    m_body = new QVBoxLayout(body);
    m_body->setContentsMargins(24, 16, 24, 20);
    m_body->setSpacing(14);
    m_area->setWidget(body);
    body->installEventFilter(this);
    panelLayout()->addWidget(m_area);
    fitBody();
}

// Takes the smaller of the content's hint and the limit: with a limit of 400, a hint of 250 gives
// 250 and a hint of 900 gives 400, the rest being scrolled.
void DocDetailDialog::fitBody()
{
    if (QWidget* body = m_area->widget())
        m_area->setFixedHeight(std::min(m_maxBody, body->sizeHint().height()));
}

bool DocDetailDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The null test on m_area comes first because the filter can run before the constructor has
    // created the scroll area.
    if (m_area && watched == m_area->widget() && event->type() == QEvent::LayoutRequest)
        fitBody();
    return OverlayDialog::eventFilter(watched, event);
}

} // namespace orv
