#include "library_kit/served_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace corvane::kit {
namespace {

// Lists a session keeps at first: a status report asks about 40 keys.
constexpr std::size_t kTypicalKeyCount = 48;

std::size_t TextBytes(const std::vector<std::string>& values) {
    std::size_t bytes = 0;
    for (const std::string& value : values) bytes += value.size() + 1;
    return bytes;
}

std::size_t TextBytes(const std::vector<std::optional<std::string>>& values) {
    std::size_t bytes = 0;
    for (const auto& value : values) bytes += value ? value->size() + 1 : 0;
    return bytes;
}

}  // namespace

ServedList::ServedList(std::string_view key, const std::vector<std::optional<std::string>>& values,
                       const std::vector<int32_t>& flags) {
    Allocate(key, values.size(), flags.size(), TextBytes(values));
    std::size_t next = keyAt_ + keySize_ + 1;
    for (std::size_t i = 0; i < values.size(); ++i) SetValue(i, values[i] ? &*values[i] : nullptr, next);
    for (std::size_t i = 0; i < flags.size(); ++i) SetFlag(i, flags[i]);
}

ServedList::ServedList(std::string_view key, const std::vector<std::string>& values, int32_t flag) {
    Allocate(key, values.size(), values.size(), TextBytes(values));
    std::size_t next = keyAt_ + keySize_ + 1;
    for (std::size_t i = 0; i < values.size(); ++i) {
        SetValue(i, &values[i], next);
        SetFlag(i, flag);
    }
}

void ServedList::Allocate(std::string_view key, std::size_t valueCount, std::size_t flagCount,
                          std::size_t textBytes) {
    valueCount_ = valueCount;
    flagCount_ = flagCount;
    flagsAt_ = valueCount * sizeof(char*);
    keyAt_ = flagsAt_ + flagCount * sizeof(int32_t);
    keySize_ = key.size();
    // Storage from new[] is aligned for pointers; the flags follow them.
    block_.reset(new char[keyAt_ + keySize_ + 1 + textBytes]);
    if (!key.empty()) std::memcpy(block_.get() + keyAt_, key.data(), key.size());
    block_[keyAt_ + keySize_] = '\0';
}

void ServedList::SetValue(std::size_t position, const std::string* text, std::size_t& next) {
    char* pointer = nullptr;
    if (text != nullptr) {
        pointer = block_.get() + next;
        if (!text->empty()) std::memcpy(pointer, text->data(), text->size());
        pointer[text->size()] = '\0';
        next += text->size() + 1;
    }
    new (block_.get() + position * sizeof(char*)) char*(pointer);
}

void ServedList::SetFlag(std::size_t position, int32_t flag) {
    new (block_.get() + flagsAt_ + position * sizeof(int32_t)) int32_t(flag);
}

char** ServedList::Values() const {
    return valueCount_ == 0 ? nullptr : std::launder(reinterpret_cast<char**>(block_.get()));
}

int32_t* ServedList::Flags() const {
    return flagCount_ == 0 ? nullptr : std::launder(reinterpret_cast<int32_t*>(block_.get() + flagsAt_));
}

ServedList& ServedLists::Keep(ServedList list) {
    if (lists_.empty()) lists_.reserve(kTypicalKeyCount);
    const auto place =
        std::lower_bound(lists_.begin(), lists_.end(), list.Key(),
                         [](const ServedList& kept, std::string_view key) { return kept.Key() < key; });
    if (place != lists_.end() && place->Key() == list.Key()) {
        *place = std::move(list);
        return *place;
    }
    return *lists_.insert(place, std::move(list));
}

void ServedLists::HandOut(const ServedList& list, char*** valuesOut, int32_t** flagsOut, int32_t* countOut) {
    *valuesOut = list.Values();
    *flagsOut = list.Flags();
    *countOut = static_cast<int32_t>(list.Size());
}

void ServedLists::Serve(std::string_view key, const std::vector<std::string>& values, int32_t flag,
                        char*** valuesOut, int32_t** flagsOut, int32_t* countOut) {
    HandOut(Keep(ServedList(key, values, flag)), valuesOut, flagsOut, countOut);
}

void ServedLists::Serve(std::string_view key, const std::vector<std::optional<std::string>>& values,
                        const std::vector<int32_t>& flags, char*** valuesOut, int32_t** flagsOut,
                        int32_t* countOut) {
    HandOut(Keep(ServedList(key, values, flags)), valuesOut, flagsOut, countOut);
}

}  // namespace corvane::kit
