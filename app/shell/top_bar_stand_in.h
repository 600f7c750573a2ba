#pragma once
// Screens written against the earlier stand-in heading get the real top bar.
#include "shell/top_bar.h"

namespace orv {

class TopBarStandIn : public AppTopBar {
public:
    using AppTopBar::AppTopBar;
};

} // namespace orv
