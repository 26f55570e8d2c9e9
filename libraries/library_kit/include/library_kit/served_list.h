// Value lists ATTR_getAttributeValues hands out. The caller never gives them
// back: a session keeps each until the same key is asked again in it, or
// until it closes, so a list stays valid while its caller may still read it
// and no other session's request touches it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace corvane::kit {

// The flag of a value that is the printer's first choice: what every value a
// bridge serves carries.
inline constexpr int32_t kFirstChoice = 0x1;

// One list: its texts, the pointers handed out into them and the flags.
class ServedList {
public:
    // `values`: nullopt serves a null entry.
    ServedList(const std::vector<std::optional<std::string>>& values, std::vector<int32_t> flags);
    // Every value with the same flag.
    ServedList(std::vector<std::string> values, int32_t flag);
    // The pointers point into this list's own texts: it is moved, never copied.
    ServedList(ServedList&&) = default;
    ServedList& operator=(ServedList&&) = default;
    ServedList(const ServedList&) = delete;
    ServedList& operator=(const ServedList&) = delete;

    // Null when the list is empty.
    char** Values() { return values_.empty() ? nullptr : values_.data(); }
    int32_t* Flags() { return flags_.empty() ? nullptr : flags_.data(); }
    std::size_t Size() const { return values_.size(); }

private:
    void PointAtTexts(const std::vector<bool>& present);

    std::vector<std::string> texts_;
    std::vector<char*> values_;
    std::vector<int32_t> flags_;
};

// What one session has served, by key.
class ServedLists {
public:
    // Keeps `list` as what `key` served, releasing what it served before.
    ServedList& Keep(const std::string& key, ServedList list);
    // Keeps `list` so and hands it out through ATTR_getAttributeValues'
    // outputs: its values and flags (null when it is empty) and its count.
    void Serve(const std::string& key, ServedList list, char*** values, int32_t** flags, int32_t* count);

private:
    std::map<std::string, ServedList> lists_;
};

}  // namespace corvane::kit
