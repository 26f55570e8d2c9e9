#include "ipp/ipp_message.h"

#include <utility>

namespace ippbridge::ipp {

Value Value::Integer(int32_t v) {
    Value value;
    value.tag = ValueTag::Integer;
    value.integer = v;
    return value;
}

Value Value::Enum(int32_t v) {
    Value value = Integer(v);
    value.tag = ValueTag::Enum;
    return value;
}

Value Value::Boolean(bool v) {
    Value value;
    value.tag = ValueTag::Boolean;
    value.boolean = v;
    return value;
}

Value Value::String(ValueTag tag, std::string_view v) {
    Value value;
    value.tag = tag;
    value.text = std::string(v);
    return value;
}

Value Value::Collection(std::vector<Attribute> members) {
    Value value;
    value.tag = ValueTag::BeginCollection;
    value.members = std::move(members);
    return value;
}

std::string_view Attribute::FirstText() const {
    return values.empty() ? std::string_view() : std::string_view(values.front().text);
}

const Attribute* AttributeGroup::Find(std::string_view name) const {
    for (const Attribute& attribute : attributes) {
        if (attribute.name == name) return &attribute;
    }
    return nullptr;
}

const Attribute* Message::Find(GroupTag tag, std::string_view name) const {
    for (const AttributeGroup& group : groups) {
        if (group.tag != tag) continue;
        if (const Attribute* attribute = group.Find(name)) return attribute;
    }
    return nullptr;
}

std::vector<const AttributeGroup*> Message::Groups(GroupTag tag) const {
    std::vector<const AttributeGroup*> found;
    for (const AttributeGroup& group : groups) {
        if (group.tag == tag) found.push_back(&group);
    }
    return found;
}

Message MakeRequest(Operation operation, int32_t requestId, std::string_view printerUri,
                    std::string_view language) {
    Message request;
    request.code = static_cast<uint16_t>(operation);
    request.requestId = requestId;
    AttributeGroup operationGroup;
    operationGroup.tag = GroupTag::Operation;
    operationGroup.attributes.push_back({"attributes-charset", {Value::String(ValueTag::Charset, "utf-8")}});
    operationGroup.attributes.push_back(
        {"attributes-natural-language", {Value::String(ValueTag::NaturalLanguage, language)}});
    if (!printerUri.empty()) {
        operationGroup.attributes.push_back({"printer-uri", {Value::String(ValueTag::Uri, printerUri)}});
    }
    request.groups.push_back(std::move(operationGroup));
    return request;
}

}  // namespace ippbridge::ipp
