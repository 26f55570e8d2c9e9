// fixture_printer: a loopback IPP printer of ours for tests, answering from
// an attribute file (ipptool's ATTR lines; attribute_file.h). ipp and ipps on
// one port, many connections at once, and it ends by itself.
//
//   fixture_printer --attributes FILE [--attributes FILE...] [options]
//     (each file's attributes are added to those before it, replacing any of
//     the same name; "@PORT@" in a value becomes the port listened on)
//     --port N              listen on this port of 127.0.0.1 (default 0: the system picks)
//     --ipv6                listen on ::1 instead
//     --port-file PATH      write the port there once listening (it is also printed on stdout)
//     --file PATH=LOCAL     serve the file LOCAL at PATH by GET (e.g. /en.strings=data/en.strings)
//     --no-tls              plain ipp only
//     --certificate PEM --key PEM   TLS identity (default: a self-signed one made at start)
//     --no-session-tickets  send no TLS 1.3 session tickets (libcups 2.4 clients such as
//                           ipptool take a ticket read after their request for an empty reply)
//     --refuse-ipp2         answer IPP/2.x requests with server-error-version-not-supported
//     --most-connections N  connections served at once (default 64; past it: HTTP 503)
//     --lifetime SECONDS    end after this long (default 300)
//     --log-requests        one line per IPP request on stderr
//
// Example: fixture_printer --attributes printer.attrs --port-file state/port &
//          vezavodi-query --ipp "ipp://127.0.0.1:$(cat state/port)/ipp/print"
// Any path takes IPP requests; ipps://127.0.0.1:PORT/ipp/print reaches the same printer over TLS.
// SIGTERM and SIGINT end it at once.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "attribute_file.h"
#include "printer_server.h"
#include "printer_service.h"
#include "tls_identity.h"

namespace {

std::atomic<bool> signalled{false};

void OnSignal(int) {
    signalled = true;
}

bool ReadWhole(const std::string& path, std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    contents = text.str();
    return true;
}

// PATH=LOCAL pairs: the files served by GET.
bool ServedFiles(const std::vector<std::string>& pairs, std::map<std::string, std::string>& files) {
    for (const std::string& pair : pairs) {
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos || equals == 0 || pair[0] != '/') {
            std::cerr << "fixture_printer: --file takes /PATH=LOCAL_FILE, not " << pair << "\n";
            return false;
        }
        if (!ReadWhole(pair.substr(equals + 1), files[pair.substr(0, equals)])) {
            std::cerr << "fixture_printer: cannot read " << pair.substr(equals + 1) << "\n";
            return false;
        }
    }
    return true;
}

// Written whole and renamed into place, so that a script polling for the file
// never reads half of it.
bool WritePortFile(const std::string& path, uint16_t port) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << port << "\n";
        if (!out) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"A loopback IPP printer answering from an attribute file", "fixture_printer"};
    std::string portFile, certificate, key;
    std::vector<std::string> attributePaths, filePairs;
    bool noTls = false;
    bool noSessionTickets = false;
    int lifetimeSeconds = 300;
    fixture_printer::ServiceOptions serviceOptions;
    fixture_printer::ServerOptions serverOptions;
    app.add_option("--attributes", attributePaths, "the printer's attributes (ATTR lines)")->required();
    app.add_option("--port", serverOptions.port, "port to listen on (0: any free one)");
    app.add_flag("--ipv6", serverOptions.ipv6, "listen on ::1");
    app.add_option("--port-file", portFile, "where to write the port");
    app.add_option("--file", filePairs, "/PATH=LOCAL_FILE served by GET");
    app.add_flag("--no-tls", noTls, "plain ipp only");
    app.add_flag("--no-session-tickets", noSessionTickets, "no TLS 1.3 session tickets");
    auto* certificateOption = app.add_option("--certificate", certificate, "PEM certificate (chain)");
    app.add_option("--key", key, "PEM private key")->needs(certificateOption);
    certificateOption->needs("--key");
    app.add_flag("--refuse-ipp2", serviceOptions.refuseVersion2, "answer IPP/2.x with version-not-supported");
    app.add_option("--most-connections", serverOptions.mostConnections, "connections at once")
        ->check(CLI::Range(1, 1024));
    app.add_option("--lifetime", lifetimeSeconds, "seconds until it ends")->check(CLI::Range(1, 86400));
    app.add_flag("--log-requests", serverOptions.logRequests, "one line per IPP request on stderr");
    CLI11_PARSE(app, argc, argv);

    std::vector<ippbridge::ipp::AttributeGroup> groups;
    for (const std::string& path : attributePaths) {
        fixture_printer::AttributeFile attributes = fixture_printer::ReadAttributeFile(path);
        if (!attributes.ok()) {
            std::cerr << "fixture_printer: " << attributes.error << "\n";
            return 2;
        }
        fixture_printer::MergeAttributes(groups, std::move(attributes.groups));
    }
    std::map<std::string, std::string> files;
    if (!ServedFiles(filePairs, files)) return 2;
    std::unique_ptr<fixture_printer::TlsIdentity> tls;
    if (!noTls) {
        std::string error;
        tls = fixture_printer::TlsIdentity::Make(certificate, key, !noSessionTickets, error);
        if (!tls) {
            std::cerr << "fixture_printer: " << error << "\n";
            return 2;
        }
    }

    fixture_printer::PrinterServer server(tls.get(), std::move(files), serverOptions);
    std::string error;
    if (!server.Listen(error)) {
        std::cerr << "fixture_printer: " << error << "\n";
        return 1;
    }
    fixture_printer::ReplaceInValues(groups, "@PORT@", std::to_string(server.Port()));
    fixture_printer::PrinterService service(std::move(groups), serviceOptions);
    if (!portFile.empty() && !WritePortFile(portFile, server.Port())) {
        std::cerr << "fixture_printer: cannot write " << portFile << "\n";
        return 1;
    }
    std::cout << server.Port() << std::endl;

    std::signal(SIGTERM, OnSignal);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
    std::thread watcher([&server] {
        while (!signalled) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        server.Stop();
    });
    server.Run(service, fixture_printer::Clock::now() + std::chrono::seconds(lifetimeSeconds));
    signalled = true;
    watcher.join();
    return 0;
}
