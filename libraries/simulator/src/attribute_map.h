// The simulator's mapping table: where in a printer model file each attribute
// key's values come from (attribute_map.cpp, kAttributeMap). The model file
// reader (model_file.cpp) reads the keys' members through it.
#pragma once

#include <vector>

#include "corvane/attribute_keys.h"

namespace corvanesim {

// The part of a model file a key is read from.
enum class ModelSection {
    Trays,      // "trays": their count, or one member of each tray
    Colorants,  // "colorants": their count, or one member of each colorant
    Features,   // "features": one member
    Email,      // "email": one member
    Model,      // one member of the model itself
};

// How a member becomes the key's values.
enum class MemberReading {
    Count,   // the section's number of entries (the row names no member)
    Text,    // a string: one value
    Number,  // a 32-bit integer: one value, as text
    Values,  // a string, an array of strings or of {"value", "flags"}
};

struct ModelMember {
    corvane::keys::Key key;
    ModelSection section;
    const char* member;  // null for a count
    MemberReading reading;
};

// The rows of `section`, in the order a model file's members are read.
std::vector<ModelMember> MembersOf(ModelSection section);

}  // namespace corvanesim
