// The yardstick of the start-up benchmark: a bare Qt Widgets program that shows one empty
// window and, like the application, reports its first painted frame and quits. With the
// argument "--label" the window holds one line of text, so the cost of loading a font and
// shaping text, which the empty window never pays, can be told apart from the application's.
#include "first_frame_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1100, 680);
    if (QCoreApplication::arguments().contains(QStringLiteral("--label"))) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Sign in to access your account")), 0, Qt::AlignCenter);
    }
    if (orv::FirstFrameProbe::requested())
        new orv::FirstFrameProbe(&window, sinceMain);
    window.show();
    return QApplication::exec();
}
