// Value lists ATTR_getAttributeValues hands out. The caller never gives them
// back: a session keeps each until the same key is asked again in it, or
// until it closes, so a list stays valid while its caller may still read it
// and no other session's request touches it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane::kit {

// The flag of a value that is the printer's first choice: what every value a
// bridge serves carries.
inline constexpr int32_t kFirstChoice = 0x1;

// One list and the key it answers, in one block of memory: the pointers
// handed out, the flags, the key and the texts the pointers point at. The
// block never moves while the list lives, so the list itself may be moved.
class ServedList {
public:
    // `values`: nullopt serves a null entry; `flags` as many as given.
    ServedList(std::string_view key, const std::vector<std::optional<std::string>>& values,
               const std::vector<int32_t>& flags);
    // Every value with the same flag.
    ServedList(std::string_view key, const std::vector<std::string>& values, int32_t flag);

    std::string_view Key() const { return {block_.get() + keyAt_, keySize_}; }
    // Null when the list is empty.
    char** Values() const;
    int32_t* Flags() const;
    std::size_t Size() const { return valueCount_; }

private:
    // Lays the block out for `valueCount` pointers, `flagCount` flags, the
    // key and `textBytes` bytes of texts with their terminators; writes the key.
    void Allocate(std::string_view key, std::size_t valueCount, std::size_t flagCount, std::size_t textBytes);
    // Stores the value at `position` (nullopt: a null entry); `next` is where
    // its text goes, moved past it.
    void SetValue(std::size_t position, const std::string* text, std::size_t& next);
    void SetFlag(std::size_t position, int32_t flag);

    std::unique_ptr<char[]> block_;
    std::size_t valueCount_ = 0;
    std::size_t flagCount_ = 0;
    std::size_t flagsAt_ = 0;
    std::size_t keyAt_ = 0;
    std::size_t keySize_ = 0;
};

// What one session has served, by key.
class ServedLists {
public:
    // Keeps the list made of `values` as what `key` served, releasing what it
    // served before, and hands it out through ATTR_getAttributeValues'
    // outputs: its values and flags (null when it is empty) and its count.
    void Serve(std::string_view key, const std::vector<std::string>& values, int32_t flag, char*** valuesOut,
               int32_t** flagsOut, int32_t* countOut);
    void Serve(std::string_view key, const std::vector<std::optional<std::string>>& values,
               const std::vector<int32_t>& flags, char*** valuesOut, int32_t** flagsOut, int32_t* countOut);

    // Keeps `list` as what its key served, releasing what that key served
    // before; the list returned is valid until the next Keep.
    ServedList& Keep(ServedList list);

private:
    void HandOut(const ServedList& list, char*** valuesOut, int32_t** flagsOut, int32_t* countOut);

    std::vector<ServedList> lists_;  // by key
};

}  // namespace corvane::kit
