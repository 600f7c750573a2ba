#pragma once
// The body of a tab that this version does not have yet: its heading and one plain sentence.
#include <QWidget>

namespace orv {

class PlaceholderPage : public QWidget {
    Q_OBJECT
public:
    static inline const QString kComingLater = QStringLiteral("This section is coming in a later version.");

    explicit PlaceholderPage(const QString& heading, QWidget* parent = nullptr);

    QString heading() const { return m_heading; }

private:
    QString m_heading;
};

} // namespace orv
