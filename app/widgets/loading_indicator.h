#pragma once
// What a list, report, panel or form shows in place of its content while its query loads: the
// green spinner at its standard size with a 2 px stroke, centred in all the room it is given. No
// text and no state of its own.
#include <QWidget>

namespace orv {

class Spinner;

class LoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit LoadingIndicator(QWidget* parent = nullptr);


    static constexpr qreal kStroke = 2.0;

private:
    Spinner* m_spinner;
};

} // namespace orv
