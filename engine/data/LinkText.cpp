/*
 * Packs a text into characters a link can carry and unpacks it again: raw DEFLATE on the inside,
 * base64url spelling on the outside. Encoding compresses, then spells the bytes; decoding undoes
 * the two steps in reverse order and stops at the first fault. Nothing is shared between calls: a
 * zlib stream is opened, run in 16 KB chunks and ended within one call.
 */
#include "engine/data/LinkText.h"

#include <zlib.h>

#include <array>
#include <climits>
#include <cstdint>

// zlib on both builds: Debian's on the desktop, the same sources built into the web prefix for
// the page, so a link made by either decodes in the other.

namespace engine {

namespace {

// The position is the six-bit value and Sextet is the inverse, so the two must change together;
// links already made depend on the order.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int kRawWindowBits = -15;  // negative: raw DEFLATE, no zlib header or checksum

int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

}  // namespace

std::string Base64UrlEncode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() * 4 + 2) / 3);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The casts to unsigned char keep bytes from 0x80 up from spreading their sign over the
        // other bits. "Man" is 0x4D616E, in sixes 19, 22, 5, 46, so "TWFu".
        const std::uint32_t v = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                                (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8) |
                                std::uint32_t{static_cast<unsigned char>(bytes[i + 2])};
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // One byte fills two characters with four zero bits to spare ("M" gives "TQ"); two bytes fill
    // three with two to spare ("Ma" gives "TWE").
    if (rest == 1) {
        const std::uint32_t v = std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
    } else if (rest == 2) {
        const std::uint32_t v = (std::uint32_t{static_cast<unsigned char>(bytes[i])} << 16) |
                                (std::uint32_t{static_cast<unsigned char>(bytes[i + 1])} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
    }
    return out;
}

LinkTextError Base64UrlDecode(std::string_view text, std::string& bytes) {
    // One character past a group holds six bits, too few for a byte. This test comes before the
    // clear, so bytes keeps its old content here, while a later fault can leave it partly filled.
    if (text.size() % 4 == 1) return LinkTextError::BadLength;
    bytes.clear();
    bytes.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const int v = Sextet(c);
        if (v < 0) return LinkTextError::NotBase64Url;
        // Spent bits move up and fall off the top of the unsigned word; the low held bits are the
        // ones still waiting. After each character held is 6, 4, 2 or 0, in that cycle.
        bits = (bits << 6) | static_cast<std::uint32_t>(v);
        held += 6;
        if (held >= 8) {
            held -= 8;
            bytes += static_cast<char>((bits >> held) & 0xff);
        }
    }
    // What remains must be the encoder's zero filling. "TQ" leaves four zero bits and passes; "TR"
    // would give the same byte "M" and is refused.
    if ((bits & ((1u << held) - 1)) != 0) return LinkTextError::LooseBits;
    return LinkTextError::None;
}

namespace {

LinkTextResult Fail(LinkTextError error) {
    return LinkTextResult{error, {}};
}

}  // namespace

LinkTextResult EncodeLinkText(std::string_view text, const LinkTextLimits& limits) {
    // zlib counts input in an unsigned int, so a longer text would be cut by the cast below.
    if (text.size() > limits.maxText || text.size() > UINT_MAX) return Fail(LinkTextError::TextTooLong);
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, kRawWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return Fail(LinkTextError::CompressorFailed);
    // zlib's interface is not const-correct; it only reads the input.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    // In chunks until the stream ends (deflateBound is not to be trusted with every setting,
    // zlib 1.2.13's among them), stopping once the link could no longer fit its cap.
    const std::size_t maxPacked = limits.maxEncoded / 4 * 3 + 3;
    std::string packed;
    std::array<char, 16 * 1024> chunk{};
    int status = Z_OK;
    // Four characters carry three bytes, so with maxEncoded 262144 the loop ends once packed
    // passes 196611 bytes.
    while (status == Z_OK && packed.size() <= maxPacked) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = deflate(&stream, Z_FINISH);
        packed.append(chunk.data(), chunk.size() - stream.avail_out);
        if (status == Z_BUF_ERROR && stream.avail_out != 0) break;  // no progress: a fault
        if (status == Z_BUF_ERROR) status = Z_OK;                   // only out of room: go on
    }
    deflateEnd(&stream);
    // Size before status: a loop stopped by the cap can leave status at Z_OK, which the next test
    // would report as a compressor failure.
    if (packed.size() > maxPacked) return Fail(LinkTextError::EncodedTooLong);
    if (status != Z_STREAM_END) return Fail(LinkTextError::CompressorFailed);
    std::string encoded = Base64UrlEncode(packed);
    // maxPacked is rounded up, so the exact length still counts: 196609 bytes pass it but need
    // 262146 characters.
    if (encoded.size() > limits.maxEncoded) return Fail(LinkTextError::EncodedTooLong);
    return LinkTextResult{LinkTextError::None, std::move(encoded)};
}

LinkTextResult DecodeLinkText(std::string_view encoded, const LinkTextLimits& limits) {
    // Even an empty text encodes to something, "AwA", so no characters at all is not a link made
    // by EncodeLinkText.
    if (encoded.empty()) return Fail(LinkTextError::Empty);
    if (encoded.size() > limits.maxEncoded) return Fail(LinkTextError::EncodedTooLong);
    std::string packed;
    if (const LinkTextError error = Base64UrlDecode(encoded, packed); error != LinkTextError::None)
        return Fail(error);

    z_stream stream{};
    if (inflateInit2(&stream, kRawWindowBits) != Z_OK) return Fail(LinkTextError::CompressorFailed);
    stream.next_in = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    std::string text;
    std::array<char, 16 * 1024> chunk{};
    int status = Z_OK;
    LinkTextError error = LinkTextError::None;
    while (error == LinkTextError::None) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // The room left cannot wrap below zero, as text.size() stays within maxText. With a cap of
        // 20000, a full first chunk leaves 3616, and a second chunk larger than that is refused.
        const std::size_t produced = chunk.size() - stream.avail_out;
        // Checked before keeping the chunk: the text never grows past its cap in memory.
        if (produced > limits.maxText - text.size()) {
            error = LinkTextError::TextTooLong;
            break;
        }
        text.append(chunk.data(), produced);
        if (status == Z_STREAM_END) break;
        // Z_OK with a full chunk and no input left is not yet a fault: inflate may hold more
        // output, so the loop goes round again.
        if (status == Z_DATA_ERROR || status == Z_NEED_DICT) {
            error = LinkTextError::NotDeflate;
        } else if (status == Z_MEM_ERROR) {
            error = LinkTextError::CompressorFailed;
        } else if (status == Z_BUF_ERROR ||
                   (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)) {
            // No progress possible: the input ran out before the last block.
            error = LinkTextError::CutShort;
        }
    }
    const bool trailing = status == Z_STREAM_END && stream.avail_in != 0;
    inflateEnd(&stream);
    if (error != LinkTextError::None) return Fail(error);
    if (trailing) return Fail(LinkTextError::TrailingBytes);
    return LinkTextResult{LinkTextError::None, std::move(text)};
}

const char* LinkTextErrorText(LinkTextError error) {
    switch (error) {
        case LinkTextError::None:
            return "no fault";
        case LinkTextError::Empty:
            return "the link holds nothing";
        case LinkTextError::EncodedTooLong:
            return "the link is too long";
        case LinkTextError::NotBase64Url:
            return "the link has characters no link of the game has";
        case LinkTextError::BadLength:
            return "the link is cut short or has extra characters";
        case LinkTextError::LooseBits:
            return "the link was edited";
        case LinkTextError::NotDeflate:
            return "the link is damaged";
        case LinkTextError::CutShort:
            return "the link is cut short";
        case LinkTextError::TrailingBytes:
            return "the link has extra characters at its end";
        case LinkTextError::TextTooLong:
            return "the link holds more than the game reads";
        case LinkTextError::CompressorFailed:
            return "the link could not be packed or unpacked";
    }
    return "the link is damaged";
}

// The result is a view into link, which must outlive it.
std::string_view LinkFragmentValue(std::string_view link, std::string_view key) {
    std::string_view fragment = link;
    if (const std::size_t hash = link.find('#'); hash != std::string_view::npos)
        fragment = link.substr(hash + 1);
    // The size test comes first so that fragment[key.size()] exists. With key "progress",
    // "progress=abc" gives "abc", while "progress2=abc" fails at the '2'.
    if (fragment.size() <= key.size() || fragment.substr(0, key.size()) != key || fragment[key.size()] != '=')
        return {};
    return fragment.substr(key.size() + 1);
}

}  // namespace engine
