#pragma once
// The receipt PDF: one page of an 80 mm roll, exactly as tall as its content, set in the
// standard Type 1 faces (nothing embedded, nothing read from disk).
#include "services/receipt_data.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <stdexcept>

namespace orv {

struct ReceiptDocumentOptions {
    // The tax authority's receipt-verification site, named in the QR caption.
    QString verificationHost = QStringLiteral("etims.kra.go.ke");
};

// A receipt that cannot be laid out or written as a PDF.
class ReceiptDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes of the PDF file. Pure and thread-safe; it takes a few milliseconds, so the UI
// thread uses buildReceiptPdfAsync.
QByteArray buildReceiptPdf(const ReceiptData& data, const ReceiptDocumentOptions& options = {});

// buildReceiptPdf on a pool thread.
QCoro::Task<QByteArray> buildReceiptPdfAsync(ReceiptData data, ReceiptDocumentOptions options = {});

namespace receipt_text {

// Text in the single-byte encoding of the standard fonts (WinAnsi): characters the fonts
// lack become "?", control and format characters are dropped.
std::string toWinAnsi(const QString& text);

// The quantity column: "2" for whole quantities, "1.50" otherwise.
QString quantity(double value);

} // namespace receipt_text

} // namespace orv
