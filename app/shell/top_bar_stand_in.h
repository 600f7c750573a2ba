#pragma once
// A plain heading at the head of a screen, in the place of the application's top bar, which
// replaces it. It shows the title the screen hands it.
#include "theme/app_theme.h"

#include <QLabel>

namespace orv {

class TopBarStandIn : public QLabel {
public:
    explicit TopBarStandIn(const QString& title, QWidget* parent = nullptr) : QLabel(title, parent)
    {
        setObjectName(QStringLiteral("topBar"));
        setFont(theme::font(theme::fontSizeTitle, QFont::DemiBold));
        setContentsMargins(24, 16, 24, 16);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, theme::surface);
        p.setColor(QPalette::WindowText, theme::onSurface);
        setPalette(p);
        setTextFormat(Qt::PlainText);
    }

    QString title() const { return text(); }
    void setTitle(const QString& title) { setText(title); }
};

} // namespace orv
