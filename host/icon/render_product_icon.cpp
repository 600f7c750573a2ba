// Build tool: writes the product mark as PNG images, one per size, for the Windows icon.
//   render_product_icon <folder> <size>...
#include "shell/product_mark.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: render_product_icon <folder> <size>...\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int i = 2; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString file = folder.filePath(QStringLiteral("mark_%1.png").arg(size));
        if (size <= 0 || !orv::ProductMark::image(size).convertToFormat(QImage::Format_ARGB32).save(file)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
