#include "engine/data/Sha256.h"

// The digest comes from OpenSSL's libcrypto on the desktop; the WebAssembly build defines
// HOOKFALL_DIGEST_MBEDTLS and takes it from mbedTLS, which is a few kilobytes there where
// libcrypto is over a megabyte. Both give the same standard SHA-256.
#ifdef HOOKFALL_DIGEST_MBEDTLS
#include <mbedtls/sha256.h>
#else
#include <openssl/evp.h>
#endif

namespace engine {

namespace {

constexpr unsigned kDigestBytes = 32;

std::string Hex(const unsigned char* digest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex(2 * kDigestBytes, '0');
    for (unsigned i = 0; i < kDigestBytes; ++i) {
        hex[2 * i] = kHex[digest[i] >> 4];
        hex[2 * i + 1] = kHex[digest[i] & 0x0f];
    }
    return hex;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[64];
#ifdef HOOKFALL_DIGEST_MBEDTLS
    if (mbedtls_sha256_ret(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest,
                           /*is224=*/0) != 0)
        return {};
#else
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1 ||
        length != kDigestBytes)
        return {};
#endif
    return Hex(digest);
}

}  // namespace engine
