// A scripted IPP server behind a fake IppTransport, installed as the bridge's
// transport factory for the unit tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ipp/ipp_message.h"
#include "src/transport_factory.h"

namespace ippbridge::test {

struct RecordedRequest {
    std::string path;
    ipp::Message message;
    uint16_t operation() const { return message.code; }
    std::vector<std::string> requested() const;
    std::string language() const;
};

class FakeServer {
public:
    // Answers one request; the default handler answers 0x0501 (operation not supported).
    using Handler =
        std::function<void(const std::string& path, const ipp::Message& request, ipp::Message& reply)>;

    Handler handler;
    std::map<std::string, std::string> files;  // what Fetch serves, by URI
    // Every transport of this server answers under it, so handlers and the
    // records below see one request at a time whatever threads call.
    std::mutex answering;
    int32_t failExchanges = 0;  // a transport code every exchange answers
    int32_t failFetches = 0;
    std::vector<RecordedRequest> requests;
    std::vector<std::string> fetched;
    std::vector<std::string> openedHosts;
    net::Timeouts openedWith{};  // the limits of the last transport opened

    // Installs this server as the bridge's transport factory (the parser is a
    // small stand-in: host, host:port, ipp://host[:port][/path]).
    void Install();
    std::size_t Count(ipp::Operation operation) const;
};

// Builders for canned replies.
ipp::Attribute Keywords(const std::string& name, std::vector<std::string> values,
                        ipp::ValueTag tag = ipp::ValueTag::Keyword);
ipp::Attribute Integers(const std::string& name, std::vector<int32_t> values,
                        ipp::ValueTag tag = ipp::ValueTag::Integer);
ipp::Attribute Collections(const std::string& name, std::vector<std::vector<ipp::Attribute>> values);
ipp::Message Reply(uint16_t status, std::vector<ipp::Attribute> printerAttributes = {});

// The canned printer "Office Color 5000" (see fake_transport.cpp).
std::vector<ipp::Attribute> CannedPrinterAttributes();
// Replaces (or adds) an attribute of `attributes`; with no values, removes it.
void Replace(std::vector<ipp::Attribute>& attributes, ipp::Attribute attribute);

}  // namespace ippbridge::test
