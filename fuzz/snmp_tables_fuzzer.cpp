// The SNMP bridge's readings of a printer's tables (libraries/snmp/src): any rows an
// agent may send, every attribute key answered from them. The input is a
// list of cells: table, column, index, value kind, length, bytes. Every text
// handed out is one line of well-formed UTF-8.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/text_encoding.h"
#include "fuzz_check.h"
#include "src/attribute_map.h"
#include "src/mib_text.h"
#include "src/printer_view.h"

using vezavodi::fuzz::Require;
namespace mib = snmpbridge::mib;
namespace snmp = snmpbridge::snmp;

namespace {

// Reads the input's bytes in order; zeros once they are used up.
class Reader {
public:
    // The Reader keeps only a pointer, so the input must outlive it, which holds for one run of
    // the target.
    Reader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    // Reading past the end does not move at_, so a cell cut short is still completed: a missing
    // kind, column or index reads as 0.
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string Bytes(std::size_t count) {
        // Unlike Byte, this stops at the end instead of padding: a length of 200 with 3 bytes left
        // gives a text of 3 bytes.
        std::string bytes;
        while (count-- > 0 && !AtEnd()) bytes += static_cast<char>(Byte());
        return bytes;
    }

private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// An empty text passes. Tabs and line breaks fall under the 0x20 limit, and the cast to unsigned
// keeps the bytes of multi-byte characters, negative in a signed char, from failing it. Leading,
// trailing and doubled spaces are refused too.
bool OneLineOfUtf8(const std::string& text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20) return false;
    }
    const bool trimmed = text.empty() || (text.front() != ' ' && text.back() != ' ');
    return trimmed && text.find("  ") == std::string::npos && corvane::base::IsUtf8(text);
}

// An even kind gives a text of up to 255 bytes, an odd one a number made from the first four bytes
// at most; further bytes are consumed but ignored.
snmp::Value ValueOf(Reader& reader) {
    const uint8_t kind = reader.Byte();
    const std::string bytes = reader.Bytes(reader.Byte());
    if (kind % 2 == 0) return snmp::Value::Text(bytes);
    int32_t number = 0;
    // Big-endian: the bytes 01 02 give 258, FF FF FF FF gives -1 and no bytes give 0. The shift is
    // done unsigned because shifting a negative number or into the sign bit is not portable.
    for (char c : bytes.substr(0, 4))
        number = static_cast<int32_t>((static_cast<uint32_t>(number) << 8) | static_cast<uint8_t>(c));
    return snmp::Value::Int(number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // The order must match that of `rows` below: the same position picks the entry's OID here and
    // the member of the tables there.
    const std::array<const snmp::Oid*, 6> entries = {
        &mib::kPrtInputEntry,          &mib::kPrtOutputEntry,    &mib::kPrtMarkerSuppliesEntry,
        &mib::kPrtMarkerColorantEntry, &mib::kPrtMediaPathEntry, &mib::kFinDeviceEntry};
    std::array<std::vector<snmp::VarBind>, 6> bindings;
    Reader reader(data, size);
    while (!reader.AtEnd()) {
        const std::size_t table = reader.Byte() % entries.size();
        snmp::Oid name = *entries[table];
        // A braced list is evaluated left to right, so the column byte is read before the row
        // byte. Columns run from 0 to 23 and rows from 0 to 255; the fixed 1 between them is the
        // device index that OfDevice(1) asks for later.
        name.insert(name.end(), {static_cast<uint32_t>(reader.Byte() % 24), 1, reader.Byte()});
        // Cells are kept in input order, unsorted and with repeats, so the table code meets the
        // same name twice or rows out of sequence.
        bindings[table].push_back({name, ValueOf(reader)});
    }
    snmpbridge::PrinterTables tables;
    std::array<snmpbridge::TableRows*, 6> rows = {&tables.inputs,    &tables.outputs,    &tables.supplies,
                                                  &tables.colorants, &tables.mediaPaths, &tables.finishers};
    for (std::size_t table = 0; table < entries.size(); ++table)
        *rows[table] = snmpbridge::TableRows::From(*entries[table], bindings[table]).OfDevice(1);

    // The pointers in `rows` lead into `tables`, so the tables must be filled before this move and
    // not through them afterwards.
    const snmpbridge::PrinterReadings printer = snmpbridge::ReadingsOf(std::move(tables));
    for (const auto& row : snmpbridge::MappingRows()) {
        // A key with a "%d" is asked with 0, 1, 2 and 3 in its place; one without is asked four
        // times unchanged.
        for (int index = 0; index <= 3; ++index) {
            std::string key = row.key;
            if (const auto at = key.find("%d"); at != std::string::npos)
                key.replace(at, 2, std::to_string(index));
            std::vector<std::string> values;
            // A refused key is a permitted outcome; only the values of an answered one are
            // checked.
            if (snmpbridge::AnswerAttribute(printer, key, values) != 0) continue;
            for (const std::string& value : values)
                Require(OneLineOfUtf8(value), "a value is not one line of UTF-8");
        }
    }
    const std::string raw(reinterpret_cast<const char*>(data), size);
    Require(OneLineOfUtf8(snmpbridge::CleanText(raw)), "a cleaned text is not one line of UTF-8");
    return 0;
}
