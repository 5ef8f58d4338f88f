#pragma once

#include <string>
#include <string_view>

namespace engine {

// SHA-256 of bytes as 64 lower-case hexadecimal digits, high nibble first; empty only if the
// crypto library fails (out of memory).
std::string Sha256Hex(std::string_view bytes);

}  // namespace engine
