// The link codec, fed any bytes as a link's encoded part (first byte even), or any bytes as a
// text to carry (first byte odd).
//
// What must hold: a refused link gives no text; an accepted one gives a text within its cap,
// and that text carried again comes back the same; any text within the caps comes back byte
// for byte, in characters a link can hold.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/data/LinkText.h"
#include "fuzz/FuzzSupport.h"

namespace {

using fuzz::Require;

// Small caps so the fuzzer reaches them (a few kilobytes of its input unpack past them).
constexpr engine::LinkTextLimits kLimits{4096, 64 * 1024};

void RequireCarried(std::string_view text) {
    const engine::LinkTextResult encoded = engine::EncodeLinkText(text, kLimits);
    if (!encoded.Ok()) {
        Require(encoded.error == engine::LinkTextError::EncodedTooLong ||
                    encoded.error == engine::LinkTextError::TextTooLong,
                "a text is refused only for its size");
        Require(encoded.value.empty(), "a refused text gives no link");
        return;
    }
    Require(encoded.value.size() <= kLimits.maxEncoded, "a link keeps its cap");
    for (const char c : encoded.value) {
        const bool linkChar = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                              c == '-' || c == '_';
        Require(linkChar, "a link holds base64url characters only");
    }
    const engine::LinkTextResult decoded = engine::DecodeLinkText(encoded.value, kLimits);
    Require(decoded.Ok() && decoded.value == text, "a carried text comes back byte for byte");
}

void CheckLink(std::string_view link) {
    const engine::LinkTextResult decoded = engine::DecodeLinkText(link, kLimits);
    if (!decoded.Ok()) {
        Require(decoded.value.empty(), "a refused link gives no text");
        return;
    }
    Require(decoded.value.size() <= kLimits.maxText, "an accepted link keeps the text's cap");
    RequireCarried(decoded.value);
    std::string bytes;
    Require(engine::Base64UrlDecode(link, bytes) == engine::LinkTextError::None &&
                engine::Base64UrlEncode(bytes) == link,
            "an accepted link has one spelling");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
        CheckLink(rest);
    } else {
        RequireCarried(rest);
    }
    return 0;
}
