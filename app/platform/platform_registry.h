#pragma once
// The platform services the host registers at start-up, in a fixed order: printing, display
// information, SQLite, the file and link opener, then the window controller.
// Tests register their own implementations.
#include "platform/display_info.h"
#include "platform/file_opener.h"
#include "platform/printing_service.h"
#include "platform/sqlite_library.h"
#include "platform/window_controller.h"

#include <memory>

namespace orv {

class PlatformRegistry {
public:
    void setPrinting(std::shared_ptr<PrintingService> service) { m_printing = std::move(service); }
    std::shared_ptr<PrintingService> printing() const { return m_printing; }

    void setDisplayInformation(std::shared_ptr<DisplayInformation> info) { m_displays = std::move(info); }
    std::shared_ptr<DisplayInformation> displayInformation() const { return m_displays; }

    void setSqlite(std::shared_ptr<SqliteLibrary> sqlite) { m_sqlite = std::move(sqlite); }
    std::shared_ptr<SqliteLibrary> sqlite() const { return m_sqlite; }

    void setFileOpener(std::shared_ptr<FileOpener> opener) { m_fileOpener = std::move(opener); }
    std::shared_ptr<FileOpener> fileOpener() const { return m_fileOpener; }

    void setWindowController(std::shared_ptr<WindowController> controller) { m_window = std::move(controller); }
    std::shared_ptr<WindowController> windowController() const { return m_window; }

    // Drops every service, the window first (its content may still use the others). The host
    // calls this before the application object goes.
    void clear()
    {
        m_window.reset();
        m_fileOpener.reset();
        m_sqlite.reset();
        m_displays.reset();
        m_printing.reset();
    }

private:
    std::shared_ptr<PrintingService> m_printing;
    std::shared_ptr<DisplayInformation> m_displays;
    std::shared_ptr<SqliteLibrary> m_sqlite;
    std::shared_ptr<FileOpener> m_fileOpener;
    std::shared_ptr<WindowController> m_window;
};

// The process-wide registry; used from the UI thread only.
PlatformRegistry& platform();

} // namespace orv
