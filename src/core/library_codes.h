// The communication library's result codes that are referred to by name: by
// VEZAVODI's exports, and by the libraries of ours that answer the entry points
// (the simulator and the IPP bridge). The full tables, with what VEZAVODI
// returns in their place, are in result_codes.h.
#pragma once

#include <cstdint>

namespace corvane {

// Every entry point but CLDF_*.
inline constexpr int32_t kOk = 0;
inline constexpr int32_t kBadParam = -1;
inline constexpr int32_t kAccessDenied = -2;
inline constexpr int32_t kSystemError = -3;
inline constexpr int32_t kBusy = -6;
inline constexpr int32_t kHostNotFound = -7;
inline constexpr int32_t kProtocolError = -10;
inline constexpr int32_t kGeneralFailure = -11;
inline constexpr int32_t kInvalidHandle = -12;
inline constexpr int32_t kPrinterNotFound = -13;  // CORVANE_RESULT_LP_NOT_FOUND
inline constexpr int32_t kItemNotFound = -15;
inline constexpr int32_t kBadDeviceIndex = -16;
inline constexpr int32_t kKeyNotFound = -18;
inline constexpr int32_t kValueNotFound = -19;
inline constexpr int32_t kMalformedAttributes = -20;
inline constexpr int32_t kNoMemory = -31;  // CORVANE_RESULT_LOCL_NOMEMERR
inline constexpr int32_t kLocalizationUnknownKey = -33;
inline constexpr int32_t kLocalizationUnsupported = -37;
inline constexpr int32_t kFunctionNotAvailable = -100;

// CLDF_* entry points (color defaults).
namespace cldf {
inline constexpr int32_t kInvalidAccess = 1;
inline constexpr int32_t kInvalidKey = 2;
inline constexpr int32_t kInvalidValue = 3;
inline constexpr int32_t kNullKey = 4;
inline constexpr int32_t kNullValue = 5;
inline constexpr int32_t kOutOfMemory = 6;
inline constexpr int32_t kUnknownDevice = 7;
inline constexpr int32_t kInvalidHandle = 8;
inline constexpr int32_t kInternalError = 9;
}  // namespace cldf

}  // namespace corvane
