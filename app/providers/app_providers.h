#pragma once
// Every shared state holder and cached query of the application, reached through appState().
#include "providers/app_state.h"
#include "providers/auth_provider.h"
#include "providers/administration_queries.h"
#include "providers/finance_queries.h"
#include "providers/frame_queries.h"
#include "providers/inventory_queries.h"
#include "providers/pos_cart.h"
#include "providers/query_args.h"
#include "providers/state_holders.h"
