// An array of the progress record that may be absent, as the save format allows: std::nullopt is
// "no array", which is not the same as an empty one.
#pragma once

#include <optional>
#include <vector>

namespace camins {

template <class T>
using NullableArray = std::optional<std::vector<T>>;

}  // namespace camins
