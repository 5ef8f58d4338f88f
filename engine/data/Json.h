#pragma once

// JSON for records and files: nlohmann's ordered form, so that members keep the order in
// which a record writes them. Everything here works with exceptions switched off (the
// WebAssembly build): parsing reports failure instead of throwing, and readers check types
// before converting.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

// The parsed value, or nullopt when text is not valid JSON.
std::optional<Json> ParseJson(std::string_view text);

// Pretty-printed text (one member per line, indented by four spaces). Deterministic: the
// same value always gives the same text.
std::string DumpJson(const Json& value);

// A number that reads back to exactly value and is written in the shortest decimal form
// that does so (0.2f is written 0.2, not 0.200000003).
Json JsonFromFloat(float value);

// The float a JSON number stands for; nullopt for anything else and for numbers beyond
// the float range.
std::optional<float> JsonToFloat(const Json& value);

// A JSON integer within the 32-bit signed range; nullopt for anything else (1.5, "7",
// 3000000000).
std::optional<std::int32_t> JsonToInt32(const Json& value);

}  // namespace engine
