// Texts carried in links: they must come back byte for byte, from our own encoder and from
// any other raw DEFLATE one (the page may pack with the browser's), and every damaged, edited,
// padded, cut or oversized link must be refused with its own reason and no text.

#include "engine/data/LinkText.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace engine {
namespace {

std::string Repeated(std::size_t size, char c) {
    return std::string(size, c);
}

std::string SomeBytes(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xff);
    return bytes;
}

TEST(LinkTextTest, TextsComeBackByteForByte) {
    const std::string texts[] = {
        "",
        "h",
        "Hookfall progress\nLevel 12\n",
        std::string("nul\0inside and \xff\xfe bytes", 23),
        "gr\xc3\xbc\xc3\x9f dich \xe2\x9c\x95",
        Repeated(1 << 20, 'a'),
        SomeBytes(5000, 7),  // does not compress: the stream's stored blocks
        // A short text whose stream outgrew the compressor's own bound on its size.
        std::string("\xff\xd1\xff\xff\xff\xad\xff\xff\xd1\xe0\xdf\xff\xad\xaa\xaa", 15),
    };
    for (const std::string& text : texts) {
        const LinkTextResult encoded = EncodeLinkText(text);
        ASSERT_TRUE(encoded.Ok()) << LinkTextErrorText(encoded.error) << " for " << text.size() << " bytes";
        for (const char c : encoded.value) {
            ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') << encoded.value;
        }
        const LinkTextResult decoded = DecodeLinkText(encoded.value);
        ASSERT_TRUE(decoded.Ok()) << LinkTextErrorText(decoded.error);
        EXPECT_EQ(decoded.value, text);
    }
    // A repeated text packs small: what makes a link of a progress file short enough to share.
    EXPECT_LT(EncodeLinkText(Repeated(1 << 20, 'a')).value.size(), 3000u);
}

TEST(LinkTextTest, OtherEncodersStreamsDecode) {
    struct Case {
        const char* encoded;
        const char* text;
    };
    const Case cases[] = {
        {"88jPz05LzMlRKCjKTy9KLS7WUfBAFwIA",
         "Hookfall progress, Hookfall progress"},  // another deflater, fastest level
        {"AQUA-v9oZWxsbw", "hello"},               // one stored block
        {"AwA", ""},                               // the empty stream
    };
    for (const Case& c : cases) {
        const LinkTextResult decoded = DecodeLinkText(c.encoded);
        ASSERT_TRUE(decoded.Ok()) << c.encoded << ": " << LinkTextErrorText(decoded.error);
        EXPECT_EQ(decoded.value, c.text);
    }
}

TEST(LinkTextTest, BadLinksAreRefusedWithTheirReason) {
    const std::string good = EncodeLinkText("Level 7, coins 950, hooks Hook1 Hook2").value;
    ASSERT_GT(good.size(), 12u);
    const std::string cutToWholeGroup = good.substr(0, (good.size() - 5) / 4 * 4);
    struct Case {
        std::string encoded;
        LinkTextError error;
    };
    const Case cases[] = {
        {"", LinkTextError::Empty},
        {"A", LinkTextError::BadLength},
        {"AwA=", LinkTextError::NotBase64Url},  // padding is not part of a link
        {"Aw A", LinkTextError::NotBase64Url},
        {"Aw+/", LinkTextError::NotBase64Url},  // plain base64's characters, not base64url's
        {std::string("Aw\0A", 4), LinkTextError::NotBase64Url},
        {"AwB", LinkTextError::LooseBits},          // the empty stream with an unused bit set
        {"_w", LinkTextError::NotDeflate},          // a block type that does not exist
        {"AQUA-v9oZWxs", LinkTextError::CutShort},  // the stored block without its last bytes
        {cutToWholeGroup, LinkTextError::CutShort},
        {Base64UrlEncode(std::string("\x03\x00", 2) + "more"), LinkTextError::TrailingBytes},
        {"AQUAAABoZWxsbw", LinkTextError::NotDeflate},  // a stored block whose length check fails
    };
    for (const Case& c : cases) {
        const LinkTextResult decoded = DecodeLinkText(c.encoded);
        EXPECT_EQ(decoded.error, c.error)
            << "'" << c.encoded << "' gave: " << LinkTextErrorText(decoded.error);
        EXPECT_TRUE(decoded.value.empty()) << c.encoded;
    }
}

TEST(LinkTextTest, EveryEditOfOneCharacterIsRefusedOrGivesAnotherText) {
    // The codec has no checksum of its own (the progress file carries the digest), but it must
    // never crash or hand back a text over its cap, whatever one character becomes.
    const std::string text = "Hookfall progress 1\nLevel 31\nCoins 12345\n";
    const std::string good = EncodeLinkText(text).value;
    const LinkTextLimits limits{1024, 200};
    for (std::size_t i = 0; i < good.size(); ++i) {
        for (const char c : std::string("AZaz09-_=/+. ")) {
            std::string edited = good;
            edited[i] = c;
            const LinkTextResult decoded = DecodeLinkText(edited, limits);
            if (decoded.Ok()) {
                EXPECT_LE(decoded.value.size(), limits.maxText);
            } else {
                EXPECT_TRUE(decoded.value.empty());
            }
        }
    }
}

TEST(LinkTextTest, LimitsHoldBothWays) {
    const LinkTextLimits limits{64, 1000};
    EXPECT_TRUE(EncodeLinkText(Repeated(1000, 'x'), limits).Ok());
    EXPECT_EQ(EncodeLinkText(Repeated(1001, 'x'), limits).error, LinkTextError::TextTooLong);
    EXPECT_EQ(EncodeLinkText(SomeBytes(100, 3), limits).error, LinkTextError::EncodedTooLong);

    // A bomb: a few kilobytes of link that would unpack to 64 MiB stops at the cap.
    const std::string bomb =
        EncodeLinkText(Repeated(64u << 20, '\0'), LinkTextLimits{1 << 20, 64u << 20}).value;
    ASSERT_FALSE(bomb.empty());
    EXPECT_LT(bomb.size(), 128u * 1024);
    EXPECT_EQ(DecodeLinkText(bomb).error, LinkTextError::TextTooLong);

    const std::string thousand = EncodeLinkText(Repeated(1000, 'x')).value;
    EXPECT_TRUE(DecodeLinkText(thousand, limits).Ok());
    EXPECT_EQ(DecodeLinkText(thousand, LinkTextLimits{64, 999}).error, LinkTextError::TextTooLong);
    EXPECT_EQ(DecodeLinkText(thousand, LinkTextLimits{thousand.size() - 1, 1000}).error,
              LinkTextError::EncodedTooLong);
}

TEST(LinkTextTest, TheFragmentOfALinkIsFoundOnlyUnderItsKey) {
    struct Case {
        const char* link;
        const char* value;
    };
    const Case cases[] = {
        {"https://example.org/hookfall/#progress=AwA", "AwA"},
        {"http://localhost:8000/index.html?x=1#progress=88jP", "88jP"},
        {"#progress=AwA", "AwA"},
        {"progress=AwA", "AwA"},
        {"https://example.org/#run=AwA", ""},
        {"https://example.org/#progressx=AwA", ""},
        {"https://example.org/#progress=", ""},
        {"https://example.org/progress=AwA", ""},
        {"https://example.org/", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkFragmentValue(c.link, "progress"), c.value) << c.link;
    EXPECT_EQ(LinkFragmentValue("https://example.org/#run=AwA", "run"), "AwA");
}

}  // namespace
}  // namespace engine
