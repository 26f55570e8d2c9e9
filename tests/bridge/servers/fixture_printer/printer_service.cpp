/*
 * Answers IPP requests from attribute groups held in memory. Answer decodes the bytes, Reply
 * checks the version and the leading group and picks an operation, and the result is encoded
 * again, so undecodable input gets an IPP error reply too. The operation methods share groups_
 * under mutex_, because connection threads call in at the same time and one operation changes
 * values. A reply starts from ReplyHeader, and the operations add groups or change its status.
 */
#include "printer_service.h"

#include <algorithm>
#include <utility>

#include "ipp_codec.h"

namespace fixture_printer {
namespace {

using ippbridge::ipp::Attribute;
using ippbridge::ipp::AttributeGroup;
using ippbridge::ipp::GroupTag;
using ippbridge::ipp::Message;
using ippbridge::ipp::Operation;
using ippbridge::ipp::Value;
using ippbridge::ipp::ValueTag;

namespace status {
constexpr uint16_t kOk = 0x0000;
constexpr uint16_t kOkIgnoredSome = 0x0001;  // successful-ok-ignored-or-substituted-attributes
constexpr uint16_t kBadRequest = 0x0400;
constexpr uint16_t kNotFound = 0x0406;
constexpr uint16_t kOperationNotSupported = 0x0501;
constexpr uint16_t kVersionNotSupported = 0x0503;
}  // namespace status

// requested-attributes values that ask for every printer attribute.
constexpr std::string_view kEveryAttribute[] = {"all", "printer-description", "job-template",
                                                "printer-defaults"};

// Decoding a request holds at most this much (requests are small).
constexpr ippbridge::ipp::DecodeLimits kRequestLimits{4096, 1u << 20};

AttributeGroup OperationGroup() {
    AttributeGroup group{GroupTag::Operation, {}};
    group.attributes.push_back({"attributes-charset", {Value::String(ValueTag::Charset, "utf-8")}});
    group.attributes.push_back(
        {"attributes-natural-language", {Value::String(ValueTag::NaturalLanguage, "en")}});
    return group;
}

// Echoes the request's version and id, which lets the client match the reply to its request. The
// operation group comes first, and Subscriptions counts on it being the single group at this
// point.
Message ReplyHeader(const Message& request, uint16_t code) {
    Message reply;
    reply.versionMajor = request.versionMajor;
    reply.versionMinor = request.versionMinor;
    reply.requestId = request.requestId;
    reply.code = code;
    reply.groups.push_back(OperationGroup());
    return reply;
}

// The names requested-attributes lists; empty for every attribute.
std::vector<std::string> RequestedNames(const Message& request) {
    const Attribute* requested = request.Find(GroupTag::Operation, "requested-attributes");
    if (requested == nullptr) return {};
    std::vector<std::string> names;
    for (const Value& value : requested->values) {
        // One such keyword anywhere in the list wins over the names around it: "printer-state"
        // followed by "all" returns the empty list, which Listed takes as everything.
        if (std::find(std::begin(kEveryAttribute), std::end(kEveryAttribute), value.text) !=
            std::end(kEveryAttribute))
            return {};
        names.push_back(value.text);
    }
    return names;
}

// Names are compared exactly. One the printer lacks selects nothing and is not reported as an
// error.
bool Listed(const std::vector<std::string>& names, const std::string& name) {
    return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

PrinterService::PrinterService(std::vector<AttributeGroup> groups, ServiceOptions options)
    : options_(options), groups_(std::move(groups)) {}

std::string PrinterService::Answer(std::string_view requestBytes, Answered& answered) {
    Message request;
    Message reply;
    if (!ippbridge::ipp::Decode(requestBytes, request, kRequestLimits).ok) {
        // There may be no usable request to echo, so the header comes from a default Message and
        // the version is set to 1.1 by hand.
        reply = ReplyHeader(Message{}, status::kBadRequest);
        reply.versionMajor = 1;
        reply.versionMinor = 1;
    } else {
        reply = Reply(request);
    }
    // Filled on both paths for the caller's log. After a failed decode, the operation and version
    // are whatever request holds at that point.
    answered = {request.code, request.versionMajor, request.versionMinor, reply.code};
    return ippbridge::ipp::Encode(reply);
}

Message PrinterService::Reply(const Message& request) {
    // Tested before the groups, so a 2.x request is refused for its version even when its groups
    // are wrong as well. The reply says 1.1 in place of the echoed version, as 2.x is what is
    // being refused.
    if (options_.refuseVersion2 && request.versionMajor >= 2) {
        Message reply = ReplyHeader(request, status::kVersionNotSupported);
        reply.versionMajor = 1;
        reply.versionMinor = 1;
        return reply;
    }
    // The operation attributes must lead the message; a request without groups is turned away
    // here, before front() could be called on an empty list.
    if (request.groups.empty() || request.groups.front().tag != GroupTag::Operation)
        return ReplyHeader(request, status::kBadRequest);
    Message reply = ReplyHeader(request, status::kOk);
    // The code may be any 16-bit number; those without a case end in the default.
    switch (static_cast<Operation>(request.code)) {
        case Operation::GetPrinterAttributes:
            PrinterAttributes(request, reply);
            break;
        case Operation::GetSubscriptions:
            Subscriptions(reply);
            break;
        case Operation::SetPrinterAttributes:
            SetPrinterAttributes(request, reply);
            break;
        default:
            reply.code = status::kOperationNotSupported;
            break;
    }
    return reply;
}

void PrinterService::PrinterAttributes(const Message& request, Message& reply) {
    const std::vector<std::string> names = RequestedNames(request);
    AttributeGroup printer{GroupTag::Printer, {}};
    // Attributes are copied under the lock, so a concurrent SetPrinterAttributes cannot change
    // values halfway through, and encoding happens later without holding it.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const AttributeGroup& group : groups_) {
        if (group.tag != GroupTag::Printer) continue;
        for (const Attribute& attribute : group.attributes) {
            if (Listed(names, attribute.name)) printer.attributes.push_back(attribute);
        }
    }
    // Matches from all printer groups are gathered into one, which is added even when nothing
    // matched.
    reply.groups.push_back(std::move(printer));
}

void PrinterService::Subscriptions(Message& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const AttributeGroup& group : groups_) {
        if (group.tag == GroupTag::Subscription) reply.groups.push_back(group);
    }
    // The reply began with its operation group alone, so a size of 1 means that no subscription
    // group was added.
    if (reply.groups.size() == 1) reply.code = status::kNotFound;
}

void PrinterService::SetPrinterAttributes(const Message& request, Message& reply) {
    // Only attributes the printer has are replaced, so that what clients
    // send cannot make it grow.
    bool ignoredSome = false;
    // Held over the whole request, so that other threads see either none or all of its changes.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const AttributeGroup* group : request.Groups(GroupTag::Printer)) {
        for (const Attribute& attribute : group->attributes) {
            Attribute* kept = nullptr;
            for (AttributeGroup& printer : groups_) {
                if (printer.tag != GroupTag::Printer) continue;
                for (Attribute& each : printer.attributes) {
                    // The search does not stop at a match, so the last attribute of that name is
                    // the one replaced. The pointer stays valid because no group or attribute is
                    // added or removed here.
                    if (each.name == attribute.name) kept = &each;
                }
            }
            if (kept != nullptr) {
                kept->values = attribute.values;
            } else {
                ignoredSome = true;
            }
        }
    }
    // The status covers the request as a whole: with one known and one unknown name, the known one
    // is replaced and the reply carries 0x0001. A request without printer groups changes nothing
    // and gets kOk.
    reply.code = ignoredSome ? status::kOkIgnoredSome : status::kOk;
}

}  // namespace fixture_printer
