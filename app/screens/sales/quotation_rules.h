#pragma once
// The rules of quotations apart from the widgets: the chips and list cells, when a validity date
// is near, the dialog's lines and totals, the edit body, the creation lines with tax on top, the
// creation checks in their order and the creation body.
#include "core/date_time.h"
#include "core/json.h"
#include "models/catalogue_models.h"
#include "models/sales_documents_models.h"
#include "widgets/cell_types.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

namespace orv::sales {

inline const QString kQuotationEmpty = QStringLiteral("No quotations yet.");
inline const QString kUpdated = QStringLiteral("Quotation updated.");
inline const QString kQuotationCreated = QStringLiteral("Quotation created successfully.");
inline const QString kQuotationUpdateFailed = QStringLiteral("Failed to update quotation.");
inline const QString kQuotationCreateFailed = QStringLiteral("Failed to create quotation.");
inline const QString kQuotationNoName = QStringLiteral("All line items must have a product name.");
inline const QString kQuotationBadQuantity = QStringLiteral("All quantities must be greater than zero.");
inline const QString kWalkIn = QStringLiteral("Walk-in");
inline const QColor kExpiringAmber{0xB4, 0x53, 0x09};

// The five known statuses, in chip order, labelled with the first letter upper-cased.
std::vector<StatusSegment> quotationStatuses();
// "21 quotation(s)".
QString quotationCountLine(std::int64_t count);

// True while the date lies after now (orv::clock) and fewer than 8 whole days of 24 hours ahead.
bool isExpiringSoon(const std::optional<DateTime>& date);

std::vector<DocColumn> quotationColumns();
DocRow quotationRow(const ApiQuotation& quotation);

// The dialog's lines and totals.
std::vector<DocColumn> quotationItemColumns();
std::vector<DocRow> quotationItemRows(const std::vector<ApiQuotationItem>& items);
std::vector<TotalsRow> quotationTotalsRows(const ApiQuotation& quotation);

// The day of a validity date as it was received: a zoned text keeps its own day, unconverted.
std::optional<QDate> heldDay(const std::optional<DateTime>& date);
// PUT body: status, then the notes trimmed when not empty, then the day "yyyy-MM-dd" when set.
Json quotationEditBody(const QString& status, const QString& notes, const std::optional<QDate>& validUntil);

QString quotationDeleteTitle(const ApiQuotation& quotation);
QString quotationDeleteSentence();

// One line of the creation form; its numbers live in the texts.
struct QuotLine {
    std::optional<QString> productId;
    double taxRate = 0; // a fraction: the product's per-cent rate / 100
    QString name;
    QString description;
    QString qtyText = QStringLiteral("1");
    QString priceText;
    QString discountText = QStringLiteral("0.00");

    double qty() const;       // 1 when the text does not parse
    double unitPrice() const; // 0 when it does not parse
    double discount() const;  // 0 when it does not parse
    double lineSubtotal() const { return qty() * unitPrice(); }
    double lineTax() const { return qty() * unitPrice() * taxRate; }
    double lineTotal() const { return lineSubtotal() - discount() + lineTax(); }

    // The product's id, name, price with two decimals and rate; the rest stays.
    void setProduct(const ApiProduct& product);
    // Back to a free-text line: no id, name or price, no tax.
    void swap();
};

struct QuotTotals {
    double subtotal = 0;
    double discount = 0;
    double tax = 0;
    double total = 0; // subtotal - discount + tax
};
QuotTotals quotationTotals(const std::vector<QuotLine>& lines);
std::vector<TotalsRow> quotationTotalsRows(const QuotTotals& quotationTotals);

struct QuotationDraft {
    std::optional<QString> customerId;
    std::optional<QDate> validUntil;
    QString notes;
    std::vector<QuotLine> lines;
};
// The names first, then the quantities; none when the form may be sent.
std::optional<QString> quotationCreateRefusal(const QuotationDraft& form);
// POST "/quotations" body, keys in the order the service expects.
Json quotationCreateBody(const QuotationDraft& form);

} // namespace orv::sales
