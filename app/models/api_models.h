#pragma once
// Every model of the server's resources, one header per area.
#include "models/identity_models.h"
#include "models/catalogue_models.h"
#include "models/sales_documents_models.h"
#include "models/inventory_models.h"
#include "models/accounting_models.h"
#include "models/reports_models.h"
#include "models/administration_models.h"
