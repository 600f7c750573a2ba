#pragma once
// The platform services the host registers at start-up, in a fixed order: printing, then the
// file and link opener (display information, SQLite and the window controller follow).
// Tests register their own implementations.
#include "platform/file_opener.h"
#include "platform/printing_service.h"

#include <memory>

namespace orv {

class PlatformRegistry {
public:
    void setPrinting(std::shared_ptr<PrintingService> service) { m_printing = std::move(service); }
    std::shared_ptr<PrintingService> printing() const { return m_printing; }

    void setFileOpener(std::shared_ptr<FileOpener> opener) { m_fileOpener = std::move(opener); }
    std::shared_ptr<FileOpener> fileOpener() const { return m_fileOpener; }

private:
    std::shared_ptr<PrintingService> m_printing;
    std::shared_ptr<FileOpener> m_fileOpener;
};

// The process-wide registry; used from the UI thread only.
PlatformRegistry& platform();

} // namespace orv
