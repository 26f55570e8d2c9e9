// The library's lifecycle and sessions as scoped objects: each one undoes
// itself when it goes, whatever happened in between.
#pragma once

#include <optional>
#include <string>

#include "vezavodi.h"

namespace vezavodi::tools {

struct ConnectionOptions {
    std::string ppdPath;
    std::string server = "localhost";
    std::optional<std::string> device;    // none: the server's first device
    std::optional<std::string> locale;    // none: the library's default
    std::optional<std::string> encoding;  // none: the library's default
    // The server is asked through the IPP bridge: a device named on a CUPS
    // server is asked at its queue's own address.
    bool ipp = false;

    // The server address as the tool shows it: a URI's user information (an
    // SNMP community, which is a secret) left out.
    std::string ShownServer() const;
    // The address of the named device's CUPS queue, when the device is named
    // that way (ipp, a device, and a server address that names no printer).
    std::optional<std::string> QueueAddress() const;
};

// The encoding the library hands display texts out in for these options:
// the one asked for, else the library's default.
inline std::string DisplayEncoding(const ConnectionOptions& options) {
    return options.encoding.value_or("Cp1252");
}

// An initialized context connected to the server. An attribute session
// carries only the server handle, so a named device reaches the library
// through the server address (a CUPS queue's own address) or is confirmed by
// a color session, which names it: a device the library does not have fails
// the connection (FailureStage::kNoDevice) instead of reading another one.
class Connection {
public:
    explicit Connection(const ConnectionOptions& options);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    VEZAVODI_HANDLE* handle() { return &handle_; }
    const ConnectionOptions& options() const { return options_; }

private:
    void ConfirmDevice();
    void Release();  // disconnects and terminates, as the destructor does

    ConnectionOptions options_;
    VEZAVODI_HANDLE handle_ = nullptr;
    bool connected_ = false;  // VezAvodi_Connect succeeded
};

// An open attribute session on a connection.
class AttributeSession {
public:
    explicit AttributeSession(Connection& connection);
    ~AttributeSession();
    AttributeSession(const AttributeSession&) = delete;
    AttributeSession& operator=(const AttributeSession&) = delete;

private:
    Connection& connection_;
};

// An open color-defaults session on a connection.
// A color-defaults session in the locale asked for. A locale the printer does
// not offer (every library answers CORVANE_RESULT_LOCL_UNSUPPORTED for one)
// is no failure: the session opens in the printer's own texts, and
// LocaleNote() says so.
class ColorSession {
public:
    explicit ColorSession(Connection& connection);
    ~ColorSession();
    ColorSession(const ColorSession&) = delete;
    ColorSession& operator=(const ColorSession&) = delete;

    // "the printer offers no display texts in locale fr; showing its own";
    // none when the locale asked for is the session's.
    const std::optional<std::string>& LocaleNote() const { return localeNote_; }

private:
    Connection& connection_;
    std::optional<std::string> localeNote_;
};

// The text's characters, or NULL for none.
inline const char* OrNull(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

}  // namespace vezavodi::tools
