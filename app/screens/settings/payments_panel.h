#pragma once
// The "Payments" tab: the organisation's payment methods on the card-list panel, each with the
// card icon on a square tile, and the code and name of the one clicked.
#include "models/catalogue_models.h"
#include "screens/settings/card_list_panel.h"

namespace orv::settings {

class PaymentsPanel : public CardListPanel<ApiPaymentMethod> {
public:
    explicit PaymentsPanel(QWidget* parent = nullptr);
};

} // namespace orv::settings
