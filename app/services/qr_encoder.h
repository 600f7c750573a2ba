#pragma once
// The one QR encoder of the application (receipt PDFs and the screens): byte mode, error
// correction level L, the smallest version that holds the text. Every use of the QR library
// goes through here.
#include <QByteArray>

#include <cstddef>
#include <optional>
#include <vector>

namespace orv {

struct QrMatrix {
    int modules = 0;        // modules per side, quiet zone excluded
    std::vector<bool> dark; // row by row

    bool isDark(int row, int column) const
    {
        return dark[std::size_t(row) * std::size_t(modules) + std::size_t(column)];
    }
};

// Nothing for an empty text or one too long for any QR version.
std::optional<QrMatrix> encodeQr(const QByteArray& utf8);

} // namespace orv
