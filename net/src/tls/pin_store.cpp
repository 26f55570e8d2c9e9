/*
 * Keeps one certificate fingerprint per server in a text file and judges the certificates of new
 * connections against it. No pins stay in memory between calls: lookups parse the whole text into
 * a sorted map, and changes do the same inside StoreFile's Change callback, then write the text
 * anew from the map. A line that cannot be parsed makes the operation fail as Damaged instead of
 * being skipped.
 */
#include "net/tls/pin_store.h"

#include <filesystem>
#include <map>

#include "base/user_folders.h"
#include "net/tls/trust_decision.h"

namespace corvane::net::tls {
namespace {

namespace fs = std::filesystem;
using corvane::security::FileReaders;
using corvane::security::FileResult;
using corvane::security::StoreFile;

constexpr std::size_t kMaxField = 300;

// Server names match without regard to ASCII case, so "Printer.LOCAL" and "printer.local" share
// one pin. Each access to the map has to go through this.
std::string Key(std::string_view server) {
    std::string key(server);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

bool Blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Refuses what the line format could not give back: a blank or newline inside a field would split
// it on the next read. The cast lets bytes from 0x80 up pass where char is signed.
bool ValidField(std::string_view field) {
    if (field.empty() || field.size() > kMaxField) return false;
    for (const char c : field) {
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
    }
    return true;
}

// The next field of `line` (blanks before it skipped), taken off its front.
std::string_view NextField(std::string_view& line) {
    std::size_t start = 0;
    while (start < line.size() && Blank(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !Blank(line[end])) ++end;
    const std::string_view field = line.substr(start, end - start);
    line.remove_prefix(end);
    return field;
}

using Pins = std::map<std::string, std::string>;

// One line into `pins`: false when it is neither blank nor "<server> <fingerprint>".
bool ParseLine(std::string_view line, Pins& pins) {
    const std::string_view server = NextField(line);
    const std::string_view fingerprint = NextField(line);
    if (server.empty()) return true;
    if (!ValidField(server) || !ValidField(fingerprint) || !NextField(line).empty()) return false;
    // A server listed twice keeps the fingerprint of its last line.
    pins[Key(server)] = std::string(fingerprint);
    return true;
}

// The pins of the file's text; Damaged for a line that is not one, so that a
// change never drops what it cannot read.
FileResult ParsePins(std::string_view text, Pins& pins) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (!ParseLine(text.substr(0, end), pins)) return FileResult::Damaged;
        // The last line may lack its newline; the text then becomes empty and the loop ends.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    return FileResult::Ok;
}

std::string PinsText(const Pins& pins) {
    std::string text;
    for (const auto& [server, fingerprint] : pins) text += server + ' ' + fingerprint + '\n';
    return text;
}

}  // namespace

Result TrustResult(Trust trust) {
    switch (trust) {
        case Trust::SystemTrusted:
        case Trust::Pinned:
        case Trust::FirstUse:
            return Result::Ok;
        case Trust::Changed:
            return Result::CertificateChanged;
        case Trust::Untrusted:
            return Result::CertificateUntrusted;
        case Trust::NotRecorded:
            return Result::SystemError;
    }
    // Reached only by a value outside the enumerators, which thereby counts as a failure.
    return Result::SystemError;
}

PinStore::PinStore(std::string folder) : folder_(std::move(folder)) {}

std::string PinStore::DefaultFolder() {
    return corvane::base::UserFolder(corvane::base::UserFolderKind::State, "IPPBRIDGE_STATE", "ippbridge");
}

std::string PinStore::FilePath() const {
    // The folder is UTF-8 text, which a plain path constructor would read in the system's code
    // page on Windows.
    return (fs::u8path(folder_) / "pinned-certificates").u8string();
}

StoreFile PinStore::File() const {
    return StoreFile(folder_, "pinned-certificates", FileReaders::Anyone);
}

// Sets `fingerprint` only on Ok. A server without a pin gives NotFound, while a failed read or
// parse keeps its own result.
FileResult PinStore::Lookup(std::string_view server, std::string& fingerprint) const {
    std::string text;
    if (const FileResult read = File().Read(text); read != FileResult::Ok) return read;
    Pins pins;
    if (const FileResult parsed = ParsePins(text, pins); parsed != FileResult::Ok) return parsed;
    const auto found = pins.find(Key(server));
    if (found == pins.end()) return FileResult::NotFound;
    fingerprint = found->second;
    return FileResult::Ok;
}

FileResult PinStore::Record(std::string_view server, std::string_view fingerprint) {
    if (!ValidField(server) || !ValidField(fingerprint)) return FileResult::Failed;
    return File().Change([&](std::string& text) {
        Pins pins;
        if (const FileResult parsed = ParsePins(text, pins); parsed != FileResult::Ok) return parsed;
        // Replaces an earlier pin without comparing the two, unlike Judge().
        pins[Key(server)] = std::string(fingerprint);
        text = PinsText(pins);
        return FileResult::Ok;
    });
}

FileResult PinStore::Remove(std::string_view server) {
    return File().Change([&](std::string& text) {
        Pins pins;
        if (const FileResult parsed = ParsePins(text, pins); parsed != FileResult::Ok) return parsed;
        if (pins.erase(Key(server)) == 0) return FileResult::NotFound;
        text = PinsText(pins);
        return FileResult::Ok;
    });
}

// Gives nothing for an unreadable or damaged file as well as for a server without a pin; Lookup()
// tells these apart.
std::optional<std::string> PinStore::Pinned(std::string_view server) const {
    std::string fingerprint;
    if (Lookup(server, fingerprint) != FileResult::Ok) return std::nullopt;
    return fingerprint;
}

bool PinStore::Pin(std::string_view server, std::string_view fingerprint) {
    return Record(server, fingerprint) == FileResult::Ok;
}

bool PinStore::Forget(std::string_view server) {
    return Remove(server) == FileResult::Ok;
}

// The decision and the pin it records in one change under the store's lock:
// two connections, in this process or another, seeing different certificates
// first cannot both be accepted.
Trust PinStore::Judge(std::string_view server, const PeerCertificate& peer) {
    if (!ValidField(server) || !ValidField(peer.fingerprint)) return Trust::NotRecorded;
    Trust trust = Trust::NotRecorded;
    const FileResult changed = File().Change([&](std::string& text) {
        Pins pins;
        if (const FileResult parsed = ParsePins(text, pins); parsed != FileResult::Ok) return parsed;
        const auto pin = pins.find(Key(server));
        // A null pointer tells Decide() that the server has no pin yet.
        const Decision decision = Decide(pin == pins.end() ? nullptr : &pin->second, peer);
        trust = decision.trust;
        if (decision.record) {
            pins[Key(server)] = peer.fingerprint;
            text = PinsText(pins);
        }
        return FileResult::Ok;
    });
    // The decision counts only if the change succeeded: a first use whose pin could not be written
    // comes back as NotRecorded, which TrustResult() turns into SystemError.
    return changed == FileResult::Ok ? trust : Trust::NotRecorded;
}

}  // namespace corvane::net::tls
