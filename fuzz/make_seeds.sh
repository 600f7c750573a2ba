#!/usr/bin/env bash
# Refreshes the seeds taken from the stand-in service: every list and report it serves, saved as
# the models target's corpus (dev_*). Usage: fuzz/make_seeds.sh <build dir with orvanta_devserver>
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
port=$(( 20000 + RANDOM % 20000 ))
"$build/tools/devserver/orvanta_devserver" --port "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server"' EXIT
base="http://127.0.0.1:$port/api/v1"
for _ in $(seq 50); do curl -s -o /dev/null "$base/activities" && break; sleep 0.1; done
login=$(curl -s -H 'Content-Type: application/json' -d '{"email":"demo@orvanta.test","password":"demo-till-2026"}' "$base/users/login")
token=$(printf '%s' "$login" | sed -n 's/.*"token":"\([^"]*\)".*/\1/p')
printf '%s' "$login" > fuzz/corpus/models/dev_login
for path in accounting/accounts accounting/balance-sheet accounting/journal-entries accounting/profit-and-loss \
  accounting/trial-balance activities categories colors credit-notes customers customers/logins dashboard-analytics \
  delivery-notes etims-classification-codes expense-types expenses messages org-orders organization-settings \
  organizations/me payment-methods products purchases quotations reports/financial reports/inventory reports/sales \
  reports/top-products sales stock-adjustments stock-movements suppliers tax-categories users; do
  curl -s -H "Authorization: Bearer $token" "$base/$path" > "fuzz/corpus/models/dev_${path//\//_}"
done
cp fuzz/corpus/models/dev_sales fuzz/corpus/models/dev_products fuzz/corpus/models/dev_login fuzz/corpus/reply/
# One sale by itself, as the sales cache stores and reads it.
python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(json.dumps(d["sales"][0]), end="")' \
  fuzz/corpus/models/dev_sales > fuzz/corpus/models/dev_sale_record
