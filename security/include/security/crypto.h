// Hashes, HMAC, AES-128-CFB and random bytes from the operating system's
// cryptography: CNG (bcrypt) on Windows, OpenSSL's libcrypto elsewhere.
// Results are raw bytes; nothing here keeps or logs what it is given.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::security {

enum class HashAlgorithm { Md5, Sha1, Sha256 };

// The digest of `data`, or nothing when the system cannot compute it.
std::optional<std::string> Hash(HashAlgorithm algorithm, std::string_view data);

// HMAC of `data` under `key`.
std::optional<std::string> Hmac(HashAlgorithm algorithm, std::string_view key, std::string_view data);

enum class CipherDirection { Encrypt, Decrypt };

// AES-128 in CFB mode (128-bit feedback) over `data` of any length; `key` and
// `iv` must be 16 bytes each (otherwise nothing).
std::optional<std::string> Aes128Cfb(CipherDirection direction, std::string_view key, std::string_view iv,
                                     std::string_view data);

// `count` bytes from the system's cryptographic random source.
std::optional<std::string> RandomBytes(std::size_t count);

// Lower-case hexadecimal of `bytes`.
std::string Hex(std::string_view bytes);

}  // namespace corvane::security
