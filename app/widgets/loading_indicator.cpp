/*
 * Centres a spinner in whatever room the widget is given: the indicator itself expands, while the
 * spinner's fixed size policy and the grid's alignment keep the spinner from stretching with it.
 */
#include "widgets/loading_indicator.h"

#include "widgets/spinner.h"

#include <QGridLayout>

namespace orv {

LoadingIndicator::LoadingIndicator(QWidget* parent) : QWidget(parent), m_spinner(new Spinner(this))
{
    setObjectName(QStringLiteral("loadingIndicator"));
    m_spinner->setObjectName(QStringLiteral("loadingSpinner"));
    m_spinner->setStrokeWidth(kStroke);
    m_spinner->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(m_spinner, 0, 0, Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

} // namespace orv
