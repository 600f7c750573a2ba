#pragma once
// The small dialog that changes one product's stock: the kind of change, a whole quantity and
// optional notes, posted to "/stock". Each opening starts afresh (an addition of 1, no notes).
// A change the service accepts always refreshes the products, even when the dialog was closed
// while it was being saved; a failure shows in the dialog, or in the red message bar once the
// dialog is gone.
#include "models/catalogue_models.h"
#include "widgets/overlay_dialog.h"

#include <QCoro/QCoroTask>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpacerItem;

namespace orv {

class BusySlot;
class FormBanner;
class PrimaryButton;
class TextButton;

namespace inventory {

class StockAdjustDialog : public OverlayDialog {
    Q_OBJECT
public:
    // Opens the dialog over context's window. onApplied runs after every accepted change.
    static StockAdjustDialog* open(QWidget* context, const ApiProduct& product, std::function<void()> onApplied);

    const ApiProduct& product() const { return m_product; }
    QString type() const;
    QString quantityLabel() const;
    QString currentStockText() const;
    // Empty while no error shows.
    QString errorText() const;
    bool isSaving() const;

    // "Apply": checks the quantity, then posts the change; a second press while saving does nothing.
    void submit();

    static constexpr int kWidth = 380;
    static constexpr int kErrorGap = 14; // under the error box

private:
    StockAdjustDialog(QWidget* context, const ApiProduct& product, std::function<void()> onApplied);
    void setError(const QString& text);
    void setSaving(bool saving);

    static QCoro::Task<> post(QPointer<StockAdjustDialog> dialog, QPointer<QWidget> window, Json body,
                              std::function<void()> onApplied);

    ApiProduct m_product;
    std::function<void()> m_onApplied;
    FormBanner* m_error;
    QSpacerItem* m_errorGap;
    QLabel* m_current;
    QComboBox* m_type;
    QLabel* m_quantityLabel = nullptr;
    QLineEdit* m_quantity;
    QLineEdit* m_notes;
    TextButton* m_cancel;
    PrimaryButton* m_apply;
    BusySlot* m_applySlot;
};

} // namespace inventory
} // namespace orv
