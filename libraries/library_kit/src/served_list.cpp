#include "library_kit/served_list.h"

#include <utility>

namespace corvane::kit {

ServedList::ServedList(const std::vector<std::optional<std::string>>& values, std::vector<int32_t> flags)
    : flags_(std::move(flags)) {
    std::vector<bool> present;
    texts_.reserve(values.size());
    for (const auto& value : values) {
        texts_.push_back(value.value_or(""));
        present.push_back(value.has_value());
    }
    PointAtTexts(present);
}

ServedList::ServedList(std::vector<std::string> values, int32_t flag)
    : texts_(std::move(values)), flags_(texts_.size(), flag) {
    PointAtTexts(std::vector<bool>(texts_.size(), true));
}

// Called once the texts are complete: they no longer move.
void ServedList::PointAtTexts(const std::vector<bool>& present) {
    values_.reserve(texts_.size());
    for (std::size_t i = 0; i < texts_.size(); ++i)
        values_.push_back(present[i] ? texts_[i].data() : nullptr);
}

ServedList& ServedLists::Keep(const std::string& key, ServedList list) {
    return lists_.insert_or_assign(key, std::move(list)).first->second;
}

void ServedLists::Serve(const std::string& key, ServedList list, char*** values, int32_t** flags,
                        int32_t* count) {
    ServedList& kept = Keep(key, std::move(list));
    *values = kept.Values();
    *flags = kept.Flags();
    *count = static_cast<int32_t>(kept.Size());
}

}  // namespace corvane::kit
