#pragma once
// Paging numbers of the list envelopes whose paging sits in a "pagination" object.
// Internal to the models layer.
#include "core/json_kinds.h"

#include <cstddef>
#include <cstdint>

namespace orv::models_detail {

struct NestedPaging {
    std::int64_t count = 0;
    std::int64_t per = 0;
};

// Reads "pagination"."count" (default: the number of items) and "pagination"."per" (default
// `defaultPer`); "pagination" may be absent. With `validatePage`, "pagination"."page" must be
// an integer when present, although it is not kept.
inline NestedPaging readNestedPaging(const Json& reply, std::size_t itemCount, std::int64_t defaultPer,
                                     bool validatePage)
{
    const Json& pagination = kinds::objectOrEmpty(reply, "pagination");
    NestedPaging p;
    p.count = kinds::integer(pagination, "count", std::int64_t(itemCount));
    p.per = kinds::integer(pagination, "per", defaultPer);
    if (validatePage)
        (void)kinds::integer(pagination, "page");
    return p;
}

} // namespace orv::models_detail
