#pragma once
// The customer dialog: creates a customer ("Add Customer") or edits one ("Edit Customer"). A save
// runs the caller's on-saved step, refreshes the customer pick-list and closes; a failure shows in
// the dialog's banner. Cancel and the close button stay usable while a save runs; a save that ends
// after the dialog closed still refreshes, and reports a failure in the red message bar.
#include "core/json.h"
#include "models/catalogue_models.h"
#include "widgets/overlay_dialog.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <functional>
#include <optional>

namespace orv {

class BusySlot;
class FormBanner;
class PrimaryButton;
class TapButton;
class TextButton;

namespace customers {
class CustomerForm;
class DialogHeader;

class CustomerDialog : public OverlayDialog {
    Q_OBJECT
public:
    static CustomerDialog* open(QWidget* context, std::optional<ApiCustomer> customer, std::function<void()> onSaved);

    bool isEdit() const { return m_customer.has_value(); }
    QString title() const;

    void submit();

    static constexpr int kWidth = 540;

private:
    CustomerDialog(QWidget* context, std::optional<ApiCustomer> customer, std::function<void()> onSaved);

    // Runs on after the dialog is gone: it touches the dialog only through self.
    static QCoro::Task<> save(QPointer<CustomerDialog> self, QPointer<QWidget> window, bool create, QString path,
                              Json body, std::function<void()> onSaved);

    DialogHeader* m_header;
    std::optional<ApiCustomer> m_customer;
    std::function<void()> m_onSaved;
    CustomerForm* m_form;
    FormBanner* m_banner;
    PrimaryButton* m_save;
    BusySlot* m_saveSlot;
    TextButton* m_cancel;
    TapButton* m_close;
};

} // namespace customers
} // namespace orv
