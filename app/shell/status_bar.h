#pragma once
// The strip along the bottom of the shell, in the dark chrome: the sync state, then fixed
// information texts separated by thin lines.
#include "state/subscription.h"
#include "theme/icons.h"

#include <QWidget>

class QLabel;

namespace orv {

class AppStatusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 28;

    explicit AppStatusBar(QWidget* parent = nullptr);

    // "Synced" or "Offline".
    QString syncText() const;
    Icon syncIcon() const;
    // Every item's text, left to right.
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void applySync();

    IconLabel* m_syncIcon;
    QLabel* m_syncText;
    QList<QLabel*> m_texts;
    Subscription m_sync;
};

} // namespace orv
