// The decimal and date readers: any text is read or refused, never misread; what a date reads as
// writes back to a text that reads as the same value, and a decimal's cents are its value's.
#include "fuzz_input.h"

#include "core/date_time.h"
#include "core/decimal.h"
#include "core/formatting.h"

#include <cmath>

using namespace orv;

// Dates are read from the raw bytes, decimals from the same input decoded to a QString. Results
// cast to void are not checked: those calls only have to survive whatever was read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = fuzz::bytes(data, size);
    if (const auto parsed = DateTime::parse(input)) {
        for (const QString& written : {parsed->toIsoString(), parsed->toIsoStringMillis()}) {
            const QByteArray utf8 = written.toUtf8();
            const auto again = DateTime::parse(std::string_view(utf8.constData(), size_t(utf8.size())));
            if (!again)
                fuzz::broken("a date writes a text it cannot read", input);
            // Compared in whole milliseconds, since a written text need not carry the
            // microseconds: 1234567 and 1234000 both give 1234.
            if (again->toMicrosSinceEpoch() / 1000 != parsed->toMicrosSinceEpoch() / 1000)
                fuzz::broken("a date reads back as another moment", input);
        }
        (void)format::date(*parsed);
        (void)format::dateTime(*parsed);
        (void)format::longDate(*parsed);
        (void)format::asParsed(*parsed, format::AsParsed::MonthDayYearNewlineTime);
        (void)parsed->toLocal().toUtc();
    }
    // Bytes that are not valid UTF-8 become replacement characters here, so the decimal readers
    // get a text for any input.
    const QString text = QString::fromUtf8(input.data(), qsizetype(input.size()));
    (void)format::asParsed(std::optional<QString>(text), format::AsParsed::DayMonthYear);
    const auto value = decimal::parse(text);
    if (value && !std::isfinite(*value))
        fuzz::broken("a decimal read as no finite number", input);
    if (const auto cents = decimal::parseCents(text)) {
        if (!value)
            fuzz::broken("cents read from a text that is no decimal", input);
        // Rounding to cents may move the value by half a cent: 1.234 read as 123 cents is 0.004
        // off. The second term allows for the coarser steps of large doubles; at 1e12 it adds 1.
        if (std::fabs(decimal::fromCents(*cents) - *value) > 0.005 + std::fabs(*value) * 1e-12)
            fuzz::broken("cents that are not the decimal's", input);
    }
    if (const auto whole = decimal::parseWhole(text))
        (void)format::groupedWhole(double(*whole));
    if (value) {
        (void)format::money(*value);
        (void)format::shortestNumber(*value);
        if (const auto cents = decimal::toCents(*value))
            (void)format::moneyCents(*cents);
    }
    return 0;
}
