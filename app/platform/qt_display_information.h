#pragma once
// Display information from the screens Qt knows.
#include "platform/display_info.h"

namespace orv {

class QtDisplayInformation final : public DisplayInformation {
public:
    std::vector<DisplayInfo> displays() const override;
};

} // namespace orv
