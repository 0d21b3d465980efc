// Hex digits of the kernel's random source (getrandom), for keys and the names of stored files.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace camins::tool {

// 2 × `bytes` hex digits, or nothing when the kernel gives no random bytes.
std::optional<std::string> RandomHex(std::size_t bytes);

}  // namespace camins::tool
