# The program's identity, chosen once; read by the native and the Windows builds alike.
set(ORVANTA_ORGANIZATION_NAME "Orvanta")
set(ORVANTA_APPLICATION_NAME "Orvanta ERP")
set(ORVANTA_COMPANY_NAME "ke.co.orvanta")
set(ORVANTA_PRODUCT_NAME "orvanta_erp_desktop")
set(ORVANTA_LEGAL_COPYRIGHT "Copyright (C) 2026 Orvanta. All rights reserved.")
set(ORVANTA_VERSION_TEXT "1.0.1+2")
set(ORVANTA_VERSION_NUMBERS "1,0,1,2")

# Writes host_identity.h into dir.
function(orvanta_configure_identity dir)
  configure_file("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../host/core/host_identity.h.in" "${dir}/host_identity.h" @ONLY)
endfunction()
