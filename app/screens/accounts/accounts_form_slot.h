#pragma once
// Where an accounts form opens: the form once the full account list is in, a spinner while it
// loads, or its failure with "Retry" (fetches the list again) and "Cancel" (puts the form away).
// The owner watches the list and calls refresh when it changes.
#include "models/accounting_models.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QStackedLayout;

namespace orv::accounts {

class AccountsFormSlot : public QWidget {
    Q_OBJECT
public:
    enum class State { Form, Loading, Error };
    using Fill = std::function<void(const std::vector<ApiChartAccount>&)>;

    // form is taken over; fill hands it the loaded accounts, cancel closes it.
    AccountsFormSlot(QWidget* form, Fill fill, std::function<void()> cancel, QWidget* parent = nullptr);

    // Shows what the full account list holds now.
    void refresh();
    State state() const;

private:
    Fill m_fill;
    QStackedLayout* m_stack;
    QWidget* m_form;
    QWidget* m_loading;
    QWidget* m_error;
    QLabel* m_errorText;
};

} // namespace orv::accounts
