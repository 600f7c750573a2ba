#pragma once
// The rules of the stock tab apart from its widgets: the type pill, the row cells, the inline
// form's checks and messages, and the adjustment body posted to "/stock-adjustments".
#include "core/date_time.h"
#include "core/json.h"
#include "models/inventory_models.h"
#include "widgets/cell_types.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <variant>

namespace orv::inventory {

inline const QString kSelectProduct = QStringLiteral("Please select a product.");
inline const QString kStockQuantityTooSmall = QStringLiteral("Quantity must be greater than 0.");
inline const QString kStockFailed = QStringLiteral("Failed to record adjustment.");

// "Addition" in green, "Removal" in red, anything else "Correction" in blue.
PillLook typeLook(const QString& type);
// 5 for 5.0, 2.5 for 2.5.
QString quantityText(double quantity);
// "MMM d, yyyy\nHH:mm" of the time as written.
QString stockDateText(const DateTime& at);
// The same, or "—" when the adjustment came without its time.
QString stockDateText(const std::optional<DateTime>& at);
// Reason and notes, those present and not empty, joined by " — ".
QString reasonNotes(const ApiStockAdjustment& a);
// "1 adjustment", "N adjustments".
QString stockCountText(std::int64_t count);
QString stockEmptyText(const QString& appliedSearch);
// "Set To *" for a correction, else "Quantity *".
QString stockQuantityLabel(const QString& type);
// The quantity field's own message: "Required", "Must be > 0", or empty when it passes.
QString quantityFieldError(const QString& text);

struct StockInput {
    std::optional<QString> productId;
    QString type;
    QString quantityText;
    QString reason; // as typed
    QString notes;
};

// The body: "product_id", "type", "quantity" (a JSON number with a fraction part), then "reason"
// and "notes" trimmed, each only when its field is not empty. A missing product or a quantity
// that is not above 0 gives the banner's refusal instead.
std::variant<Json, QString> stockBody(const StockInput& input);

QString stockFailureText(const std::exception_ptr& failure);

} // namespace orv::inventory
