#pragma once

// A text carried in a link: raw DEFLATE, then base64url without padding, so it fits a page
// address's fragment (which a browser never sends to a server). Both ways are strict and
// bounded: an encoded form longer than its cap is not even decoded, and the decompression stops
// the moment the text would pass its own cap, so a small link cannot expand into a huge text.
// Nothing throws (the page is built without exceptions): every call returns an error code.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

enum class LinkTextError {
    None,
    Empty,             // no encoded characters at all
    EncodedTooLong,    // the encoded form is over its cap
    NotBase64Url,      // a character outside A-Z a-z 0-9 - _ (padding '=' included)
    BadLength,         // a length no base64 text has (one character past a whole group)
    LooseBits,         // unused low bits of the last character are not zero (an edited link)
    NotDeflate,        // the bytes are not a valid raw DEFLATE stream
    CutShort,          // the DEFLATE stream ends before its last block
    TrailingBytes,     // bytes after the end of the DEFLATE stream
    TextTooLong,       // the text (given, or decompressed) is over its cap
    CompressorFailed,  // the compressor itself failed (out of memory)
};

struct LinkTextLimits {
    std::size_t maxEncoded = 256 * 1024;    // characters of the base64url form
    std::size_t maxText = 4 * 1024 * 1024;  // bytes of the text
};

struct LinkTextResult {
    LinkTextError error = LinkTextError::None;
    std::string value;  // the encoded form (EncodeLinkText) or the text (DecodeLinkText); empty on error
    bool Ok() const { return error == LinkTextError::None; }
};

// The text compressed and encoded; TextTooLong or EncodedTooLong when over the limits.
LinkTextResult EncodeLinkText(std::string_view text, const LinkTextLimits& limits = {});
// The text back from its encoded form, or the first fault found.
LinkTextResult DecodeLinkText(std::string_view encoded, const LinkTextLimits& limits = {});

// The base64url steps alone (no padding; decoding refuses padding, other characters, an
// impossible length and non-zero unused bits, so each byte string has one spelling).
std::string Base64UrlEncode(std::string_view bytes);
LinkTextError Base64UrlDecode(std::string_view text, std::string& bytes);

// A short lower-case phrase for a log line or a notice ("the link is cut short").
const char* LinkTextErrorText(LinkTextError error);

// The encoded part of a link whose fragment is exactly `<key>=<encoded>`: a whole address
// ("https://host/path/#progress=..."), or the fragment alone with or without its '#'.
// Empty when the text is no such link (another fragment, no fragment, nothing after '=').
std::string_view LinkFragmentValue(std::string_view link, std::string_view key);

}  // namespace engine
