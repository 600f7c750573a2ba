/*
 * Builds a tab's body from the caller's heading and one fixed, muted sentence, both held at the
 * top by the stretch below them.
 */
#include "screens/placeholder_page.h"

#include "theme/app_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace orv {

PlaceholderPage::PlaceholderPage(const QString& heading, QWidget* parent) : QWidget(parent), m_heading(heading)
{
    setObjectName(QStringLiteral("placeholderPage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(8);

    auto* title = new QLabel(heading, this);
    title->setObjectName(QStringLiteral("placeholderHeading"));
    // Without this QLabel would guess the format, and a heading containing tags could be shown as
    // rich text.
    title->setTextFormat(Qt::PlainText);
    title->setFont(theme::font(theme::fontSizeHeadline, QFont::Bold));
    layout->addWidget(title);

    auto* sentence = new QLabel(kComingLater, this);
    sentence->setObjectName(QStringLiteral("placeholderText"));
    sentence->setTextFormat(Qt::PlainText);
    sentence->setFont(theme::font(theme::fontSizeBody));
    // A changed copy is set back on this label alone, so the heading keeps its normal colour.
    QPalette p = sentence->palette();
    p.setColor(QPalette::WindowText, theme::textMuted);
    sentence->setPalette(p);
    layout->addWidget(sentence);
    layout->addStretch(1);
}

} // namespace orv
