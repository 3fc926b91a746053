#pragma once

#include "platform/script/Variant.h"

#include <vector>

namespace Script {

// A one-dimensional script array holding the given items.
Variant makeArray(std::vector<Variant> items);

} // namespace Script
