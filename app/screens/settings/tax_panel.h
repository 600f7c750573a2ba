#pragma once
// The "Tax" tab: the organisation's tax categories on the card-list panel, each with its code in a
// square of its chip's colours, and the code, name and VAT rate of the one clicked.
#include "models/catalogue_models.h"
#include "screens/settings/card_list_panel.h"

namespace orv::settings {

class TaxPanel : public CardListPanel<ApiTaxCategory> {
public:
    explicit TaxPanel(QWidget* parent = nullptr);
};

} // namespace orv::settings
