#include "src/model_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "corvane/attribute_keys.h"
#include "src/attribute_map.h"

namespace keys = corvane::keys;

namespace corvanesim {
namespace {

using nlohmann::json;

// A refusal with the place in the document it concerns.
class ModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A JSON value together with its place in the document ("trays[1].name").
class Node {
public:
    Node(const json& value, std::string where) : value_(value), where_(std::move(where)) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw ModelError((where_.empty() ? std::string("model") : where_) + ": " + what);
    }

    const json& value() const { return value_; }
    const std::string& where() const { return where_; }

    Node Member(const char* name) const {
        RequireObject();
        const auto found = value_.find(name);
        if (found == value_.end()) Fail(std::string("missing \"") + name + "\"");
        return Node(*found, Path(name));
    }
    std::optional<Node> OptionalMember(const char* name) const {
        RequireObject();
        const auto found = value_.find(name);
        if (found == value_.end() || found->is_null()) return std::nullopt;
        return Node(*found, Path(name));
    }
    // Refuses members outside `known`, so that misspelt names do not pass
    // silently.
    void AllowOnly(std::initializer_list<const char*> known) const {
        AllowOnly(std::vector<const char*>(known));
    }
    void AllowOnly(const std::vector<const char*>& known) const {
        RequireObject();
        for (const auto& member : value_.items()) {
            bool listed = false;
            for (const char* name : known) listed = listed || member.key() == name;
            if (!listed) Fail("unknown member \"" + member.key() + "\"");
        }
    }

    std::vector<Node> Elements() const {
        if (!value_.is_array()) Fail("must be an array");
        std::vector<Node> elements;
        for (std::size_t i = 0; i < value_.size(); ++i) {
            elements.emplace_back(value_[i], where_ + "[" + std::to_string(i) + "]");
        }
        return elements;
    }
    std::vector<std::pair<std::string, Node>> Members() const {
        RequireObject();
        std::vector<std::pair<std::string, Node>> members;
        for (const auto& member : value_.items())
            members.emplace_back(member.key(), Node(member.value(), Path(member.key())));
        return members;
    }

    std::string Text(std::size_t maxLength = std::numeric_limits<std::size_t>::max()) const {
        if (!value_.is_string()) Fail("must be a string");
        std::string text = value_.get<std::string>();
        if (text.find('\0') != std::string::npos) Fail("must not contain NUL characters");
        if (text.size() > maxLength) Fail("longer than " + std::to_string(maxLength) + " bytes");
        return text;
    }
    int32_t Int32() const {
        if (!value_.is_number_integer()) Fail("must be an integer");
        const auto number = value_.get<int64_t>();
        if (value_.is_number_unsigned() && value_.get<uint64_t>() > uint64_t{INT32_MAX}) Fail("out of range");
        if (number < INT32_MIN || number > INT32_MAX) Fail("out of range");
        return static_cast<int32_t>(number);
    }
    uint64_t UInt64() const {
        if (!value_.is_number_integer() || (!value_.is_number_unsigned() && value_.get<int64_t>() < 0)) {
            Fail("must be an integer from 0 to 18446744073709551615");
        }
        return value_.get<uint64_t>();
    }

private:
    void RequireObject() const {
        if (!value_.is_object()) Fail("must be an object");
    }
    std::string Path(const std::string& name) const { return where_.empty() ? name : where_ + "." + name; }

    const json& value_;
    std::string where_;
};

// An attribute given as a string (one value, flag 0x1), an array of strings
// (each with flag 0x1) or an array of {"value", "flags"} objects.
AttributeValues ReadValues(const Node& node) {
    AttributeValues attribute;
    if (node.value().is_string()) {
        attribute.values.emplace_back(node.Text());
        attribute.flags.push_back(1);
        return attribute;
    }
    for (const Node& element : node.Elements()) {
        if (element.value().is_object()) {
            element.AllowOnly({"value", "flags"});
            attribute.values.emplace_back(element.Member("value").Text());
            const auto flags = element.OptionalMember("flags");
            attribute.flags.push_back(flags ? flags->Int32() : 1);
        } else {
            attribute.values.emplace_back(element.Text());
            attribute.flags.push_back(1);
        }
    }
    return attribute;
}

AttributeValues One(const std::string& value) {
    AttributeValues attribute;
    attribute.values.emplace_back(value);
    attribute.flags.push_back(1);
    return attribute;
}

// A key's values from its member, read as the mapping table says.
AttributeValues ReadMember(const Node& node, MemberReading reading) {
    if (reading == MemberReading::Text) return One(node.Text());
    if (reading == MemberReading::Number) return One(std::to_string(node.Int32()));
    return ReadValues(node);
}

// The members the rows read, each once, in their order.
std::vector<const char*> MemberNames(const std::vector<ModelMember>& rows) {
    std::vector<const char*> names;
    for (const ModelMember& row : rows) {
        const auto same = [&](const char* name) { return std::string_view(name) == row.member; };
        if (row.member != nullptr && std::none_of(names.begin(), names.end(), same))
            names.push_back(row.member);
    }
    return names;
}

// A list of trays or colorants: its count, and each entry's members under its
// position's keys. `unserved` is a key of the section this printer does not
// serve.
void ReadList(const Node& list, ModelSection section, std::optional<keys::Key> unserved, Printer& printer) {
    const std::vector<ModelMember> rows = MembersOf(section);
    const std::vector<const char*> members = MemberNames(rows);
    const auto entries = list.Elements();
    auto& a = printer.attributes;
    for (const ModelMember& row : rows) {
        if (row.reading == MemberReading::Count)
            a[keys::TextOf(row.key)] = One(std::to_string(entries.size()));
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Node& entry = entries[i];
        entry.AllowOnly(members);
        for (const ModelMember& row : rows) {
            if (row.member == nullptr || row.key == unserved) continue;
            a[keys::IndexedKey(keys::TextOf(row.key), static_cast<int>(i + 1))] =
                ReadMember(entry.Member(row.member), row.reading);
        }
    }
}

// The members of `section` that `object` gives.
void ReadGivenMembers(const Node& object, ModelSection section, Printer& printer) {
    for (const ModelMember& row : MembersOf(section)) {
        if (const auto value = object.OptionalMember(row.member))
            printer.attributes[keys::TextOf(row.key)] = ReadMember(*value, row.reading);
    }
}

// An optional section of members: only those the mapping table names.
void ReadObject(const Node& model, const char* name, ModelSection section, Printer& printer) {
    const auto object = model.OptionalMember(name);
    if (!object) return;
    object->AllowOnly(MemberNames(MembersOf(section)));
    ReadGivenMembers(*object, section, printer);
}

void ReadTrays(const Node& model, Printer& printer) {
    keys::Key unserved = keys::Key::OlderMediaName;
    if (const auto key = model.OptionalMember("mediaNameKey")) {
        const std::string mediaKey = key->Text();
        if (mediaKey != keys::kMediaName && mediaKey != keys::kOlderMediaName) {
            key->Fail("must be \"vidMedia%dName\" or \"vidInput%dMediaName\"");
        }
        if (mediaKey == keys::kOlderMediaName) unserved = keys::Key::MediaName;
    }
    ReadList(model.Member("trays"), ModelSection::Trays, unserved, printer);
}

void ReadColorants(const Node& model, Printer& printer) {
    ReadList(model.Member("colorants"), ModelSection::Colorants, std::nullopt, printer);
}

void ReadFeatures(const Node& model, Printer& printer) {
    ReadObject(model, "features", ModelSection::Features, printer);
    ReadGivenMembers(model, ModelSection::Model, printer);
}

void ReadEmail(const Node& model, Printer& printer) {
    ReadObject(model, "email", ModelSection::Email, printer);
}

void ReadDisplayTexts(const Node& texts, const std::string& text, Printer& printer) {
    for (const auto& [locale, display] : texts.Members()) {
        printer.displayTexts[locale][text] = display.Text(kMaxColorText);
    }
}

void ReadLocalization(const Node& model, Printer& printer) {
    const auto localization = model.OptionalMember("localization");
    if (!localization) {
        printer.localizationResult = -37;
        return;
    }
    localization->AllowOnly({"texts", "openResult"});
    if (const auto result = localization->OptionalMember("openResult")) {
        printer.localizationResult = result->Int32();
    }
    if (const auto texts = localization->OptionalMember("texts")) {
        for (const auto& [locale, entries] : texts->Members()) {
            for (const auto& [text, display] : entries.Members()) {
                if (text.size() > kMaxColorText)
                    entries.Fail("text \"" + text.substr(0, 40) + "...\" is too long");
                printer.displayTexts[locale][text] = display.Text(kMaxColorText);
            }
        }
    }
}

void ReadColorDefaults(const Node& model, Printer& printer) {
    const auto keys = model.OptionalMember("colorDefaults");
    if (!keys) return;
    std::set<std::string> seen;
    for (const Node& entry : keys->Elements()) {
        entry.AllowOnly({"key", "display", "options", "selected"});
        ColorKey key;
        key.name = entry.Member("key").Text(kMaxColorText);
        if (key.name.empty()) entry.Member("key").Fail("must not be empty");
        if (!seen.insert(key.name).second) entry.Fail("key \"" + key.name + "\" appears twice");
        if (const auto display = entry.OptionalMember("display"))
            ReadDisplayTexts(*display, key.name, printer);
        for (const Node& option : entry.Member("options").Elements()) {
            if (option.value().is_object()) {
                option.AllowOnly({"name", "display"});
                key.options.push_back(option.Member("name").Text(kMaxColorText));
                if (const auto display = option.OptionalMember("display")) {
                    ReadDisplayTexts(*display, key.options.back(), printer);
                }
            } else {
                key.options.push_back(option.Text(kMaxColorText));
            }
        }
        if (key.options.empty()) entry.Member("options").Fail("must list at least one option");
        const Node selected = entry.Member("selected");
        key.selected = selected.Text(kMaxColorText);
        if (std::find(key.options.begin(), key.options.end(), key.selected) == key.options.end()) {
            selected.Fail("\"" + key.selected + "\" is not one of the options");
        }
        printer.colorKeys.push_back(std::move(key));
    }
}

void ReadJobTemplates(const Node& model, Printer& printer) {
    if (const auto templates = model.OptionalMember("jobTemplates")) {
        for (const Node& entry : templates->Elements()) {
            entry.AllowOnly({"name", "modifiedTime"});
            printer.jobTemplates.push_back(
                {entry.Member("name").Text(kMaxTemplateName), entry.Member("modifiedTime").UInt64()});
        }
    }
    if (const auto items = model.OptionalMember("jobTemplateItems")) {
        for (const Node& item : items->Elements())
            printer.jobTemplateItems.push_back(item.Text(kMaxTemplateItem));
    }
}

std::vector<std::string> NonEmptyTexts(const Node& node, std::size_t maxLength) {
    std::vector<std::string> texts;
    for (const Node& element : node.Elements()) {
        texts.push_back(element.Text(maxLength));
        if (texts.back().empty()) element.Fail("must not be empty");
    }
    if (texts.empty()) node.Fail("must list at least one entry");
    return texts;
}

Server ReadServer(const Node& model, const std::string& defaultStateName) {
    model.AllowOnly({"$schema", "id", "addresses", "deviceNames", "mediaNameKey", "trays", "colorants",
                     "features", "finisherOptions", "email", "localization", "colorDefaults", "jobTemplates",
                     "jobTemplateItems", "attributes"});
    Server server;
    server.addresses = NonEmptyTexts(model.Member("addresses"), 255);
    Printer& printer = server.printer;
    const auto id = model.OptionalMember("id");
    printer.stateName = SafeStateName(id ? id->Text(64) : defaultStateName);
    printer.deviceNames = NonEmptyTexts(model.Member("deviceNames"), kMaxDeviceName);
    ReadTrays(model, printer);
    ReadColorants(model, printer);
    ReadFeatures(model, printer);
    ReadEmail(model, printer);
    ReadLocalization(model, printer);
    ReadColorDefaults(model, printer);
    ReadJobTemplates(model, printer);
    if (const auto attributes = model.OptionalMember("attributes")) {
        for (const auto& [key, values] : attributes->Members()) {
            if (key.empty()) attributes->Fail("an attribute key must not be empty");
            printer.attributes[key] = ReadValues(values);
        }
    }
    return server;
}

}  // namespace

std::string SafeStateName(std::string_view id) {
    std::string name;
    for (const char c : id) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '.' || c == '-' || c == '_';
        name += keep ? c : '_';
    }
    if (name.empty() || name == "." || name == "..") name = "printer";
    return name;
}

ModelFileResult ParsePrinterModel(std::string_view text, const std::string& defaultStateName) {
    try {
        const json document = json::parse(text.begin(), text.end());
        return {ReadServer(Node(document, ""), defaultStateName), {}};
    } catch (const json::parse_error& e) {
        return {std::nullopt, std::string("not valid JSON: ") + e.what()};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

ModelFileResult LoadPrinterModelFile(const std::string& path) {
    try {
        std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
        if (!file) return {std::nullopt, path + ": cannot be read"};
        std::ostringstream text;
        text << file.rdbuf();
        ModelFileResult result =
            ParsePrinterModel(text.str(), std::filesystem::u8path(path).stem().u8string());
        if (!result.server) result.error = path + ": " + result.error;
        return result;
    } catch (const std::exception& e) {
        return {std::nullopt, path + ": " + e.what()};
    }
}

}  // namespace corvanesim
