#include "services/qr_encoder.h"

#include "platform/runtime_library.h"

#include <qrencode.h>

#include <memory>

namespace orv {

namespace {

struct QrLibrary {
    decltype(&::QRcode_encodeData) encodeData;
    decltype(&::QRcode_free) free;
};

const QrLibrary& qrLibrary()
{
    // Loaded with the first code; a failed load throws out of the initialisation, so the next
    // call tries again.
    static const QrLibrary functions = [] {
        static const RuntimeLibrary library(ORVANTA_QRENCODE_SONAME);
        return QrLibrary{library.function<decltype(&::QRcode_encodeData)>("QRcode_encodeData"),
                         library.function<decltype(&::QRcode_free)>("QRcode_free")};
    }();
    return functions;
}

} // namespace

std::optional<QrMatrix> encodeQr(const QByteArray& utf8)
{
    if (utf8.isEmpty())
        return std::nullopt;
    const QrLibrary& qr = qrLibrary();
    std::unique_ptr<QRcode, decltype(qr.free)> code(
        qr.encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0, QR_ECLEVEL_L),
        qr.free);
    if (!code || code->width <= 0)
        return std::nullopt;
    QrMatrix m;
    m.modules = code->width;
    m.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    for (std::size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = (code->data[i] & 1) != 0;
    return m;
}

} // namespace orv
