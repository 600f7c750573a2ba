#pragma once
// The full-page form that adds a customer. A success refreshes the customer queries, goes back
// to the list and says "<name> added"; a failure shows in the form's banner with the typed values
// kept. What was typed survives visits to other modules, not a change of customers tab.
#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

namespace orv {

class BusySlot;
class FormBanner;
class PrimaryButton;
class SecondaryButton;

namespace customers {
class CustomerForm;

class AddCustomerTab : public QWidget {
    Q_OBJECT
public:
    explicit AddCustomerTab(QWidget* parent = nullptr);

    void submit();

private:
    // Runs on after the tab is gone: it touches the tab only through self.
    static QCoro::Task<> send(QPointer<AddCustomerTab> self, QPointer<QWidget> window, Json body, QString name);
    void setBusy(bool busy);

    CustomerForm* m_form;
    FormBanner* m_banner;
    PrimaryButton* m_add;
    BusySlot* m_addSlot;
    SecondaryButton* m_cancel;
};

} // namespace customers
} // namespace orv
