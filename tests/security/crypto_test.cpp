/*
 * Compares the hash, HMAC and AES-128-CFB functions with published test vectors and checks that
 * random bytes differ between calls. Vectors are written as hexadecimal text: Bytes turns inputs
 * into raw strings, and Hex turns results back for comparison, so a mismatch prints readably. The
 * functions return optionals, which are checked before they are read.
 */
#include "security/crypto.h"

#include <gtest/gtest.h>

namespace {

using corvane::security::Aes128Cfb;
using corvane::security::CipherDirection;
using corvane::security::Hash;
using corvane::security::HashAlgorithm;
using corvane::security::Hex;
using corvane::security::Hmac;

// Reads two digits at a time, so "2b7e" becomes the bytes 0x2b and 0x7e. An odd last digit is
// dropped, and a pair such as "zz" makes std::stoi throw.
std::string Bytes(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    }
    return bytes;
}

struct DigestCase {
    HashAlgorithm algorithm;
    const char* key;  // nullptr: a plain hash
    const char* data;
    const char* expected;
};

// FIPS 180 "abc" vectors and the HMAC examples of RFC 2104, RFC 2202 and RFC 4231.
const DigestCase kDigestCases[] = {
    {HashAlgorithm::Md5, nullptr, "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {HashAlgorithm::Sha1, nullptr, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {HashAlgorithm::Sha256, nullptr, "abc",
     "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {HashAlgorithm::Sha256, nullptr, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {HashAlgorithm::Md5, "Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
    {HashAlgorithm::Sha1, "Jefe", "what do ya want for nothing?", "effcdf6ae5eb2fa2d27416d5f184df9c259a7c79"},
    {HashAlgorithm::Sha256, "Jefe", "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
};

TEST(Crypto, HashesAndHmacsMatchPublishedVectors) {
    for (const DigestCase& test : kDigestCases) {
        // A null key selects the plain hash; an empty string would still select the HMAC.
        const auto digest =
            test.key ? Hmac(test.algorithm, test.key, test.data) : Hash(test.algorithm, test.data);
        ASSERT_TRUE(digest.has_value()) << test.expected;
        EXPECT_EQ(Hex(*digest), test.expected);
    }
}

// NIST SP 800-38A F.3.13/F.3.14 (CFB128-AES128), cut to 20 bytes: CFB takes
// any length, not only whole blocks.
TEST(Crypto, Aes128CfbMatchesNistVectorAtAnyLength) {
    const std::string key = Bytes("2b7e151628aed2a6abf7158809cf4f3c");
    const std::string iv = Bytes("000102030405060708090a0b0c0d0e0f");
    const std::string plain = Bytes("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
    const std::string cipher = Bytes("3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b");
    // Two whole blocks, one block and 4 bytes, a single byte, and nothing. In CFB a ciphertext
    // byte depends on no later plaintext, so the first bytes of the long vector are also the right
    // answer for the shortened input.
    for (const std::size_t size : {std::size_t{32}, std::size_t{20}, std::size_t{1}, std::size_t{0}}) {
        const auto encrypted = Aes128Cfb(CipherDirection::Encrypt, key, iv, plain.substr(0, size));
        const auto decrypted = Aes128Cfb(CipherDirection::Decrypt, key, iv, cipher.substr(0, size));
        // Empty input must still give a result that holds an empty string, not a missing one.
        ASSERT_TRUE(encrypted && decrypted) << size;
        EXPECT_EQ(Hex(*encrypted), Hex(cipher.substr(0, size)));
        EXPECT_EQ(Hex(*decrypted), Hex(plain.substr(0, size)));
    }
    // A key of 15 bytes and an IV of 17 are refused, not padded or cut to 16.
    EXPECT_FALSE(Aes128Cfb(CipherDirection::Encrypt, key.substr(0, 15), iv, plain));
    EXPECT_FALSE(Aes128Cfb(CipherDirection::Encrypt, key, iv + "x", plain));
}

TEST(Crypto, RandomBytesDiffer) {
    const auto first = corvane::security::RandomBytes(16);
    const auto second = corvane::security::RandomBytes(16);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->size(), 16u);
    // Two equal results of 16 random bytes would have a chance of 1 in 2^128, so this does not
    // fail by accident.
    EXPECT_NE(*first, *second);
}

}  // namespace
