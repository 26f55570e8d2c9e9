// A communication library's attribute mapping table: one row per key of the
// contract's list (CORVANE_ATTRIBUTE_KEYS, corvane/attribute_keys.h), written
// in any order. Declared constexpr, a table that leaves a key out, names one
// twice or names one outside the list does not compile: the row count is
// checked against the list, and each row claims its key's place while the
// table is built at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/attribute_keys.h"
#include "corvane/result_codes.h"

namespace corvane::kit {

namespace detail {
// Never defined and never called but while a table is built in a constant
// expression: reaching one is the compiler's error, which names the fault.
void AttributeKeyWrittenTwice();
void AttributeKeyOutsideTheList();
}  // namespace detail

// `Row` has a member `key` (keys::Key); what else it holds is the library's.
template <typename Row>
class AttributeMap {
public:
    template <std::size_t kRows>
    explicit constexpr AttributeMap(const Row (&rows)[kRows]) {
        static_assert(kRows == keys::kKeyCount,
                      "an attribute mapping table has one row per key of CORVANE_ATTRIBUTE_KEYS");
        std::array<bool, keys::kKeyCount> claimed{};
        for (std::size_t i = 0; i < kRows; ++i) {
            const std::size_t place = keys::PositionOf(rows[i].key);
            if (place >= keys::kKeyCount) detail::AttributeKeyOutsideTheList();
            if (claimed[place]) detail::AttributeKeyWrittenTwice();
            claimed[place] = true;
            rows_[i] = rows[i];
        }
    }

    // The rows in the order the library wrote them.
    constexpr const std::array<Row, keys::kKeyCount>& Rows() const { return rows_; }

    // The row whose key `key` is (an indexed key with its number, which
    // `index` receives; 0 for a key without "%d"), or null for a key outside
    // the list.
    const Row* Find(std::string_view key, int32_t& index) const {
        for (const Row& row : rows_) {
            if (keys::MatchIndexedKey(keys::kKeyFormats[keys::PositionOf(row.key)], key, index)) return &row;
        }
        return nullptr;
    }

private:
    std::array<Row, keys::kKeyCount> rows_{};
};

// The row of a library that derives each key's values from what a session
// read (`Query`: that and the index of the key).
template <typename Query>
struct MappingRow {
    keys::Key key;
    // 0 with the values, or the failure (-18: the printer does not report it).
    int32_t (*derive)(const Query& query, std::vector<std::string>& values);
    const char* sources;  // what is read, as the library's page shows it
};

// A row as the documentation and the tests read it.
struct MappingRowText {
    std::string key;
    std::string sources;
};

template <typename Query>
std::vector<MappingRowText> TextsOf(const AttributeMap<MappingRow<Query>>& map) {
    std::vector<MappingRowText> texts;
    for (const MappingRow<Query>& row : map.Rows()) texts.push_back({keys::TextOf(row.key), row.sources});
    return texts;
}

// What a row answers with (a list kept from key to key keeps its room).
[[nodiscard]] inline int32_t OneValue(std::vector<std::string>& values, std::string_view value) {
    values.resize(1);
    values.front().assign(value.data(), value.size());
    return kOk;
}
[[nodiscard]] inline int32_t YesOrNo(std::vector<std::string>& values, bool yes) {
    return OneValue(values, yes ? "Yes" : "No");
}

// The element at the 1-based `position` of `items` ("%d" of a key), or null.
template <typename Item>
const Item* AtPosition(const std::vector<Item>& items, int32_t position) {
    if (position < 1 || static_cast<std::size_t>(position) > items.size()) return nullptr;
    return &items[static_cast<std::size_t>(position) - 1];
}

}  // namespace corvane::kit
