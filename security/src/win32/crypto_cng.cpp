// The cryptography of crypto.h over CNG (bcrypt.dll).
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>

#include <algorithm>
#include <vector>

#include "security/crypto.h"

namespace corvane::security {
namespace {

// Errors and warnings are negative as NTSTATUS; success and informational codes are not.
bool Succeeded(NTSTATUS status) {
    return status >= 0;
}

const wchar_t* AlgorithmName(HashAlgorithm algorithm) {
    switch (algorithm) {
        case HashAlgorithm::Md5:
            return BCRYPT_MD5_ALGORITHM;
        case HashAlgorithm::Sha1:
            return BCRYPT_SHA1_ALGORITHM;
        case HashAlgorithm::Sha256:
            return BCRYPT_SHA256_ALGORITHM;
    }
    return BCRYPT_SHA256_ALGORITHM;
}

// An algorithm provider, closed at the end of the scope.
class Provider {
public:
    Provider(const wchar_t* name, ULONG flags) {
        // A constructor cannot return a status, so failure shows as a null handle, which users of
        // the class must test through get().
        if (!Succeeded(BCryptOpenAlgorithmProvider(&handle_, name, nullptr, flags))) handle_ = nullptr;
    }
    ~Provider() {
        if (handle_ != nullptr) BCryptCloseAlgorithmProvider(handle_, 0);
    }
    // A copy would close the same handle a second time.
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
    BCRYPT_ALG_HANDLE get() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// Cuts off anything beyond 32 bits, so callers limit the size first.
ULONG Size(std::string_view text) {
    return static_cast<ULONG>(text.size());
}

// CNG declares its input buffers as writable, hence the const_cast. Use this overload for input
// only; output goes through the one for std::string&.
PUCHAR Bytes(std::string_view text) {
    return reinterpret_cast<PUCHAR>(const_cast<char*>(text.data()));
}

PUCHAR Bytes(std::string& text) {
    return reinterpret_cast<PUCHAR>(text.data());
}

// A hash or (with a key) an HMAC of `data`.
std::optional<std::string> Digest(HashAlgorithm algorithm, const std::string_view* key,
                                  std::string_view data) {
    if (data.size() > 0xFFFFFFFFu || (key != nullptr && key->size() > 0xFFFFFFFFu)) return std::nullopt;
    // Whether a key can be used is fixed when the provider is opened, so the HMAC flag has to be
    // given here and not at BCryptCreateHash.
    const Provider provider(AlgorithmName(algorithm), key != nullptr ? BCRYPT_ALG_HANDLE_HMAC_FLAG : 0);
    if (provider.get() == nullptr) return std::nullopt;
    // The digest length is asked of the provider, so the buffer below fits whichever algorithm was
    // chosen, such as 32 bytes for SHA-256.
    DWORD length = 0;
    ULONG got = 0;
    if (!Succeeded(BCryptGetProperty(provider.get(), BCRYPT_HASH_LENGTH, reinterpret_cast<PUCHAR>(&length),
                                     sizeof length, &got, 0))) {
        return std::nullopt;
    }
    BCRYPT_HASH_HANDLE hash = nullptr;
    // No buffer is passed for the hash object, so CNG allocates it and BCryptDestroyHash releases
    // it.
    if (!Succeeded(BCryptCreateHash(provider.get(), &hash, nullptr, 0, key ? Bytes(*key) : nullptr,
                                    key ? Size(*key) : 0, 0))) {
        return std::nullopt;
    }
    std::string digest(length, '\0');
    const bool done = Succeeded(BCryptHashData(hash, Bytes(data), Size(data), 0)) &&
                      Succeeded(BCryptFinishHash(hash, Bytes(digest), length, 0));
    // Runs before the outcome is tested, so the hash is released on failure as well.
    BCryptDestroyHash(hash);
    if (!done) return std::nullopt;
    return digest;
}

}  // namespace

std::optional<std::string> Hash(HashAlgorithm algorithm, std::string_view data) {
    return Digest(algorithm, nullptr, data);
}

std::optional<std::string> Hmac(HashAlgorithm algorithm, std::string_view key, std::string_view data) {
    // The address is never null, so an empty key still produces an HMAC and not a plain hash.
    return Digest(algorithm, &key, data);
}

// CFB with 128-bit feedback built on single-block AES (ECB): each block of
// key stream is the encryption of the previous ciphertext block (the IV
// first). CNG's own CFB mode needs whole blocks and a block-length setting
// that not every implementation of bcrypt offers.
std::optional<std::string> Aes128Cfb(CipherDirection direction, std::string_view key, std::string_view iv,
                                     std::string_view data) {
    // The IV serves as the first full block to encrypt, so it must be exactly 16 bytes.
    if (key.size() != 16 || iv.size() != 16 || data.size() > 0x7FFFFFF0u) return std::nullopt;
    // Declared before the key handle is created and closed at the end of the scope, so the key is
    // destroyed while its provider is still open.
    const Provider provider(BCRYPT_AES_ALGORITHM, 0);
    if (provider.get() == nullptr ||
        !Succeeded(BCryptSetProperty(provider.get(), BCRYPT_CHAINING_MODE,
                                     reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                                     sizeof BCRYPT_CHAIN_MODE_ECB, 0))) {
        return std::nullopt;
    }
    BCRYPT_KEY_HANDLE keyHandle = nullptr;
    if (!Succeeded(
            BCryptGenerateSymmetricKey(provider.get(), &keyHandle, nullptr, 0, Bytes(key), Size(key), 0))) {
        return std::nullopt;
    }
    // Holds the block that is encrypted next: first the IV, then the ciphertext of the block
    // before.
    std::string feedback(iv);
    std::string stream(16, '\0');
    std::string out(data.size(), '\0');
    bool done = true;
    // Works in steps of 16: for 20 bytes it runs at offsets 0 and 16, handling 16 and then 4
    // bytes.
    for (std::size_t offset = 0; done && offset < data.size(); offset += 16) {
        ULONG written = 0;
        // Encrypts in both directions, since CFB decryption needs the same key stream as
        // encryption. No padding flag is set, so one full block goes in and one comes out.
        done = Succeeded(BCryptEncrypt(keyHandle, Bytes(feedback), 16, nullptr, nullptr, 0, Bytes(stream), 16,
                                       &written, 0)) &&
               written == 16;
        // A short last block uses only the first bytes of the key stream, so the output is as long
        // as the input and needs no padding.
        const std::size_t count = std::min<std::size_t>(16, data.size() - offset);
        // Testing `done` keeps a key stream from a failed call out of the result.
        for (std::size_t i = 0; done && i < count; ++i) {
            out[offset + i] = static_cast<char>(data[offset + i] ^ stream[i]);
            // The next feedback is the ciphertext: what was produced when encrypting, the input when
            // decrypting.
            feedback[i] = direction == CipherDirection::Encrypt ? out[offset + i] : data[offset + i];
        }
    }
    // Reached on success and failure alike, because the loop ends through `done` instead of
    // returning.
    BCryptDestroyKey(keyHandle);
    if (!done) return std::nullopt;
    return out;
}

std::optional<std::string> RandomBytes(std::size_t count) {
    // The count is passed as a 32-bit ULONG, so a larger one is refused before any memory is
    // reserved.
    if (count > 0xFFFFFFFFu) return std::nullopt;
    std::string bytes(count, '\0');
    // A null provider is allowed only together with this flag, which selects the system's
    // preferred generator.
    if (!Succeeded(BCryptGenRandom(nullptr, Bytes(bytes), static_cast<ULONG>(count),
                                   BCRYPT_USE_SYSTEM_PREFERRED_RNG))) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace corvane::security
