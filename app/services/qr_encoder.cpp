/*
 * Encodes bytes with libqrencode and copies the symbol into a row-by-row matrix of dark flags,
 * giving nothing when there is no symbol.
 */
#include "services/qr_encoder.h"

#include <qrencode.h>

#include <memory>

namespace orv {

std::optional<QrMatrix> encodeQr(const QByteArray& utf8)
{
    if (utf8.isEmpty())
        return std::nullopt;
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(utf8.size()), reinterpret_cast<const unsigned char*>(utf8.constData()), 0, QR_ECLEVEL_L),
        &QRcode_free);
    if (!code || code->width <= 0)
        return std::nullopt;
    QrMatrix m;
    m.modules = code->width;
    m.dark.resize(std::size_t(code->width) * std::size_t(code->width));
    // Bit 0 is the colour; libqrencode uses the higher bits for other flags.
    for (std::size_t i = 0; i < m.dark.size(); ++i)
        m.dark[i] = (code->data[i] & 1) != 0;
    return m;
}

} // namespace orv
