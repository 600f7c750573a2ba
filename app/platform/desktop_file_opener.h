#pragma once
// Opens files and links with the desktop's opener program (xdg-open by default), started
// with an argument list, never through a shell.
#include "platform/file_opener.h"

#include <chrono>

namespace orv {

class DesktopFileOpener : public FileOpener {
public:
    // `program` is a name looked up on PATH or an absolute path. Some openers stay in the
    // foreground while the viewer runs: after `settleTime` a still running opener counts as
    // started and is left to finish on its own.
    explicit DesktopFileOpener(QString program = QStringLiteral("xdg-open"),
                               std::chrono::milliseconds settleTime = std::chrono::seconds(10));

    QCoro::Task<void> openFile(QString absolutePath) override;
    QCoro::Task<void> openUrl(QUrl url) override;

private:
    QCoro::Task<void> run(QString argument);

    QString m_program;
    std::chrono::milliseconds m_settleTime;
};

} // namespace orv
