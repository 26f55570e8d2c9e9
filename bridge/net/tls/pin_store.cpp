/*
 * Keeps one certificate fingerprint per server in a text file and judges a peer's certificate
 * against it. Operations read the whole file into a map, and a change writes the full map to a
 * temporary file that is then renamed over the old one. Changes hold a process-wide lock from the
 * read through the write, or two of them could each start from the same content and one pin would
 * be lost. Pinned reads without that lock. Judge leaves the verdict to Decide and adds the
 * recording of a new pin.
 */
#include "pin_store.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "corvane/result_codes.h"
#include "library_kit/user_folders.h"
#include "trust_decision.h"

namespace ippbridge::net::tls {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileSize = 1 << 20;

// Writers in this process one at a time; the file is replaced as a whole.
std::mutex& WriteLock() {
    // Shared by all PinStore objects, since several may name the same folder.
    static std::mutex lock;
    return lock;
}

// Folds ASCII letters only, whatever the locale, so "Printer:631" and "printer:631" share one pin.
std::string Key(std::string_view server) {
    std::string key(server);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// A blank separates the two fields of a line and a line feed ends it, so neither may occur inside
// a field, or the line would read back differently.
bool ValidField(std::string_view field) {
    if (field.empty() || field.size() > 300) return false;
    for (const char c : field) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

using Pins = std::map<std::string, std::string>;

Pins ReadPins(const fs::path& file) {
    Pins pins;
    std::error_code error;
    // For a missing file file_size sets `error`, and the result is an empty map, as before the
    // first pin.
    if (fs::file_size(file, error) > kMaxFileSize || error) return pins;
    std::ifstream in(file, std::ios::binary);
    std::string server;
    std::string fingerprint;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        // Lines with fewer than two valid fields are skipped, further fields are ignored, and a
        // later line for the same server replaces an earlier one.
        if (fields >> server >> fingerprint && ValidField(server) && ValidField(fingerprint)) {
            pins[Key(server)] = fingerprint;
        }
    }
    return pins;
}

bool WritePins(const fs::path& folder, const fs::path& file, const Pins& pins) {
    std::error_code error;
    // The result is not looked at here: without the folder, opening the temporary file below
    // fails.
    fs::create_directories(folder, error);
    // Gives each write in this process a temporary name of its own.
    static std::atomic<unsigned> counter{0};
    const fs::path temporary = folder / (".pinned-certificates." + std::to_string(counter++) + ".tmp");
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const auto& [server, fingerprint] : pins) out << server << ' ' << fingerprint << '\n';
        // Flushed before the test, so that errors held back by buffering show in the stream's
        // state. The block then closes the file ahead of the rename.
        out.flush();
        if (!out) {
            fs::remove(temporary, error);
            return false;
        }
    }
    fs::rename(temporary, file, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

}  // namespace

int32_t TrustResult(Trust trust) {
    switch (trust) {
        case Trust::SystemTrusted:
        case Trust::Pinned:
        case Trust::FirstUse:
            return corvane::kOk;
        case Trust::Changed:
            return corvane::kCertificateChanged;
        case Trust::Untrusted:
            return corvane::kCertificateUntrusted;
        case Trust::NotRecorded:
            return corvane::kSystemError;
    }
    // Reached only by a value outside the enumerators; it counts as a failure.
    return corvane::kSystemError;
}

PinStore::PinStore(std::string folder) : folder_(std::move(folder)) {}

std::string PinStore::DefaultFolder() {
    return corvane::kit::UserFolder(corvane::kit::UserFolderKind::State, "IPPBRIDGE_STATE", "ippbridge");
}

std::string PinStore::FilePath() const {
    return (fs::u8path(folder_) / "pinned-certificates").u8string();
}

// Empty both when there is no folder and when the server has no pin.
std::optional<std::string> PinStore::Pinned(std::string_view server) const {
    if (folder_.empty()) return std::nullopt;
    const Pins pins = ReadPins(fs::u8path(FilePath()));
    const auto found = pins.find(Key(server));
    if (found == pins.end()) return std::nullopt;
    return found->second;
}

bool PinStore::Pin(std::string_view server, std::string_view fingerprint) {
    if (folder_.empty() || !ValidField(server) || !ValidField(fingerprint)) return false;
    const std::lock_guard<std::mutex> hold(WriteLock());
    Pins pins = ReadPins(fs::u8path(FilePath()));
    pins[Key(server)] = std::string(fingerprint);
    return WritePins(fs::u8path(folder_), fs::u8path(FilePath()), pins);
}

bool PinStore::Forget(std::string_view server) {
    if (folder_.empty()) return false;
    const std::lock_guard<std::mutex> hold(WriteLock());
    Pins pins = ReadPins(fs::u8path(FilePath()));
    // With nothing to remove the file is left as it is, and the caller gets false.
    if (pins.erase(Key(server)) == 0) return false;
    return WritePins(fs::u8path(folder_), fs::u8path(FilePath()), pins);
}

// The decision and the pin it records under one lock: two connections seeing
// different certificates first cannot both be accepted.
Trust PinStore::Judge(std::string_view server, const PeerCertificate& peer) {
    // What could not be stored as a line is turned away before Decide is asked.
    if (folder_.empty() || !ValidField(server) || !ValidField(peer.fingerprint)) return Trust::NotRecorded;
    const std::lock_guard<std::mutex> hold(WriteLock());
    Pins pins = ReadPins(fs::u8path(FilePath()));
    const auto pin = pins.find(Key(server));
    // The pointer leads into `pins`, so the decision is made before the map changes; null stands
    // for a server without a pin.
    const Decision decision = Decide(pin == pins.end() ? nullptr : &pin->second, peer);
    if (!decision.record) return decision.trust;
    pins[Key(server)] = peer.fingerprint;
    return WritePins(fs::u8path(folder_), fs::u8path(FilePath()), pins) ? decision.trust : Trust::NotRecorded;
}

}  // namespace ippbridge::net::tls
