// The rules that build request bodies from what people type: any texts give an object (once the
// form's own checks pass, where it has them) whose compact text reads back as the same value, so
// no typed text turns into a number the service cannot read or into broken JSON.
#include "fuzz_input.h"

#include "screens/accounts/chart_rules.h"
#include "screens/accounts/journal_rules.h"
#include "screens/customers/customer_rules.h"
#include "screens/expenses/expense_rules.h"
#include "screens/inventory/colors_rules.h"
#include "screens/inventory/purchases_rules.h"
#include "screens/inventory/suppliers_rules.h"
#include "screens/sales/credit_note_rules.h"
#include "screens/users/users_rules.h"

using namespace orv;

namespace {

// The input is cut into eight texts, which are reused in different roles for each form's body
// builder, and every body built goes through sent(). That check wants an object that equals itself
// after being written as compact text and parsed again, which a NaN, for one, would fail. Builders
// whose forms have checks of their own run only when those checks pass; the others get the texts
// as they come.
void sent(const Json& body, std::string_view input)
{
    if (!body.is_object())
        fuzz::broken("a request body is not an object", input);
    if (parseJson(dumpCompact(body)) != body)
        fuzz::broken("a request body does not read back as itself", input);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = fuzz::bytes(data, size);
    // There are always eight entries, so the fixed indexes below stay in range. The input "a\nb"
    // gives "a", "b" and six empty texts, while text beyond the seventh line feed stays in f[7],
    // line feeds included.
    const std::vector<QString> f = fuzz::fields(input, 8);

    // The last member has three states: an empty f[5] gives no value, "1" gives true and other
    // text gives false.
    sent(accounts::accountBody({f[0], f[1], f[2], f[3], f[4], f[5].isEmpty() ? std::nullopt : std::optional(f[5] == "1")}),
         input);
    sent(customers::customerBody({f[0], f[1], f[2], f[3], f[4], f[5]}), input);
    sent(customers::credentialsBody(f[0], f[1], f[2]), input);
    sent(inventory::supplierBody({f[0], f[1], f[2], f[3], f[4]}), input);
    sent(inventory::colorBody(f[0], f[1]), input);
    sent(sales::creditNoteEditBody(f[0], f[1]), input);
    sent(users::resetPasswordBody(f[0]), input);
    sent(users::passwordBody(f[0], f[1]), input);
    sent(expenses::typeBody(f[0], f[1]), input);
    // f[1] is the amount in both bodies, so one check covers the new expense and the edit.
    if (!expenses::amountError(f[1], QStringLiteral("Invalid"))) {
        sent(expenses::newExpenseBody(f[0], f[1], f[2], f[3], f[4], f[5]), input);
        sent(expenses::editBody(f[0], f[1], f[3], f[4], f[5]), input);
    }

    const std::vector<accounts::EntryFormLine> entryLines{{f[1], true, f[2], f[3]}, {f[4], false, f[5], f[6]}};
    // The date and the lines as a whole are checked first, then each line's account and amount.
    // One failure is enough to skip the body.
    if (!accounts::entryDateError(f[0]) && !accounts::entryRefusal(entryLines)) {
        bool linesPass = true;
        for (const auto& line : entryLines)
            linesPass = linesPass && !accounts::lineAccountError(line.accountId) && !accounts::lineAmountError(line.amountText);
        if (linesPass)
            sent(accounts::entryBody(f[0], f[7], entryLines), input);
    }

    inventory::Order order;
    order.supplierId = f[0];
    // The payment method and product ids are fixed, so the input only has to supply the remaining
    // texts.
    order.paymentMethodId = QStringLiteral("pm-1");
    order.invoiceNumber = f[1];
    order.purchaseDate = f[2];
    order.lines = {inventory::Line{QStringLiteral("p-1"), f[3], f[4], f[5], f[6], f[7]}};
    // The checks answer in different ways: invoiceError passes with an empty text, lineErrors with
    // no error set, and refusal with a result that tests false.
    if (inventory::invoiceError(order.invoiceNumber).isEmpty() && !inventory::lineErrors(order.lines[0]).any()
        && !inventory::refusal(order))
        sent(inventory::purchaseBody(order), input);
    return 0;
}
