// The executable: prepares the process, creates the main window and runs the event loop.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvanta ERP"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("Orvanta ERP"));
    window.resize(1100, 680);
    window.setMinimumSize(900, 600);
    window.show();
    return QApplication::exec();
}
