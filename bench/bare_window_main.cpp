// The yardstick of the start-up benchmark: a bare Qt Widgets program that shows one empty
// window and, like the application, reports its first painted frame and quits.
#include "first_frame_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtWidgets/QWidget>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1100, 680);
    if (orv::FirstFrameProbe::requested())
        new orv::FirstFrameProbe(&window, sinceMain);
    window.show();
    return QApplication::exec();
}
