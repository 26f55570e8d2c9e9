// The cryptography of crypto.h over OpenSSL's libcrypto (EVP interfaces).
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <memory>

#include "security/crypto.h"

namespace corvane::security {
namespace {

// The tables returned belong to OpenSSL and are not freed. Null is reached only for a value
// outside the cases.
const EVP_MD* Digest(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::Md5:
            return EVP_md5();
        case HashAlgorithm::Sha1:
            return EVP_sha1();
        case HashAlgorithm::Sha256:
            return EVP_sha256();
    }
    return nullptr;
}

const unsigned char* Bytes(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* Bytes(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

}  // namespace

// The buffer starts at the largest digest size and is cut to what was written: 16 bytes for MD5,
// 20 for SHA-1, 32 for SHA-256. The result is raw bytes, not text.
std::optional<std::string> Hash(HashAlgorithm algorithm, std::string_view data) {
    std::string digest(EVP_MAX_MD_SIZE, '\0');
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), Bytes(digest), &size, Digest(algorithm), nullptr) != 1) {
        return std::nullopt;
    }
    digest.resize(size);
    return digest;
}

std::optional<std::string> Hmac(HashAlgorithm algorithm, std::string_view key, std::string_view data) {
    std::string mac(EVP_MAX_MD_SIZE, '\0');
    unsigned int size = 0;
    // HMAC signals failure by a null pointer, unlike the EVP calls, which return 1 on success.
    if (HMAC(Digest(algorithm), key.data(), static_cast<int>(key.size()), Bytes(data), data.size(),
             Bytes(mac), &size) == nullptr) {
        return std::nullopt;
    }
    mac.resize(size);
    return mac;
}

std::optional<std::string> Aes128Cfb(CipherDirection direction, std::string_view key, std::string_view iv,
                                     std::string_view data) {
    // EVP reads 16 bytes of key and of IV without being told their lengths, so both are checked
    // first. The data limit is what fits the int length of EVP_CipherUpdate.
    if (key.size() != 16 || iv.size() != 16 || data.size() > 0x7FFFFFFF) return std::nullopt;
    // Owns the context, so every return below frees it.
    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                                  EVP_CIPHER_CTX_free);
    const int encrypt = direction == CipherDirection::Encrypt ? 1 : 0;
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_cfb128(), nullptr, Bytes(key), Bytes(iv),
                                      encrypt) != 1) {
        return std::nullopt;
    }
    // Leaves one spare block for the cipher calls. CFB adds no padding, so after the resize 5
    // bytes in give 5 bytes out.
    std::string out(data.size() + 16, '\0');
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), Bytes(out), &written, Bytes(data), static_cast<int>(data.size())) !=
            1 ||
        EVP_CipherFinal_ex(context.get(), Bytes(out) + written, &last) != 1) {
        return std::nullopt;
    }
    out.resize(static_cast<std::size_t>(written + last));
    return out;
}

std::optional<std::string> RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    // The size test comes first because RAND_bytes takes an int. Its result must be exactly 1;
    // both 0 and -1 mean failure.
    if (count > 0x7FFFFFFF || RAND_bytes(Bytes(bytes), static_cast<int>(count)) != 1) return std::nullopt;
    return bytes;
}

}  // namespace corvane::security
