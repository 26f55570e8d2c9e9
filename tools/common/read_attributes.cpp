// Trays, colorants, printer features and e-mail notification, each value on
// its own: what one query cannot read leaves the others.
#include <algorithm>
#include <array>

#include "common/printer_status.h"

namespace vezavodi::tools {
namespace {

using CountQuery = int32_t(VEZAVODI_CALL*)(VEZAVODI_HANDLE*, int32_t*);
using FeatureQuery = int32_t(VEZAVODI_CALL*)(VEZAVODI_HANDLE*, char*, int32_t);

// One feature query with the two labels its answer is filed under. The queries share a signature,
// so ReadFeatures can run them all in one loop.
struct FeatureRow {
    const char* label;
    const char* name;
    FeatureQuery query;
};

// The row order is the order of the features in the report and of their failures. Keep the array
// size equal to the number of rows: a size too large still compiles, but leaves rows whose null
// `query` ReadFeatures would call.
const std::array<FeatureRow, 9> kFeatureRows = {{
    {"Sorter", "sorter", Attribute_GetSorter},
    {"Duplex unit", "duplex", Attribute_GetDuplex},
    {"Lower tray", "lowerTray", Attribute_GetLowerTray},
    {"Fax", "fax", Attribute_GetFax},
    {"Finisher", "finisher", Attribute_GetFinisher},
    {"Face-down unit", "faceDownUnit", Attribute_GetFaceDownUnit},
    {"Finisher type", "finisherType", Attribute_GetFinisherType},
    {"Finisher option", "finisherOption", Attribute_GetFinisherOption},
    {"MFP option", "mfpOption", Attribute_GetMFPOption},
}};

using NameBuffer = std::array<char, VEZAVODI_NAME_SIZE>;
using PageSizeBuffer = std::array<char, VEZAVODI_PAGE_SIZE_SIZE>;

// Text of a buffer the library filled (terminated within its size).
template <std::size_t N>
std::string Text(const std::array<char, N>& buffer) {
    // With no terminator in the buffer, std::find returns its end, so the text stops after N
    // characters instead of running past them.
    return std::string(buffer.data(), std::find(buffer.begin(), buffer.end(), '\0'));
}

// The count, limited to what the tool lists.
Answer<int32_t> ReadCount(VEZAVODI_HANDLE* handle, CountQuery query, const char* what,
                          ReadFailures& failures) {
    // Starts at 0 so that a query which fails without writing a count still leaves a defined value
    // to clamp.
    int32_t count = 0;
    const int32_t result = query(handle, &count);
    // A reported -1 becomes 0 and 300 becomes 256, so ReadList's loop stays bounded whatever the
    // server says.
    return AnswerOf(result, std::clamp(count, int32_t{0}, kMaxListed),
                    std::string("reading the number of ") + what, failures);
}

// Each entry of a list whose count the printer reports.
template <typename Entry, typename ReadEntry>
ListAnswer<Entry> ReadList(const Answer<int32_t>& count, ReadEntry readEntry) {
    // The count's result is carried over, so the list tells why it is unread. A count read as 0 is
    // different: it gives a read list without entries.
    if (!count.Read()) return ListAnswer<Entry>::Unread(count.result());
    std::vector<Entry> entries;
    // The library numbers entries from 1: a count of 3 asks for 1, 2 and 3. An entry is added even
    // when its parts are unread, so entry `index` sits at position index - 1.
    for (int32_t index = 1; index <= *count; ++index) entries.push_back(readEntry(index));
    return ListAnswer<Entry>::Of(std::move(entries));
}

// One part of a tray or colorant: `query` fills `buffer` (a text) or
// `number`; the value is taken once the query has run.
template <typename Query>
Answer<std::string> TextPart(Query query, const std::string& doing, ReadFailures& failures) {
    NameBuffer buffer{};
    // The query runs in a statement of its own because C++ does not fix the order of function
    // arguments: inside the AnswerOf call, Text(buffer) could be evaluated before the buffer is
    // filled.
    const int32_t result = query(buffer.data());
    return AnswerOf(result, Text(buffer), doing, failures);
}

template <typename Query>
Answer<int32_t> NumberPart(Query query, const std::string& doing, ReadFailures& failures) {
    int32_t number = 0;
    const int32_t result = query(&number);
    return AnswerOf(result, number, doing, failures);
}

// The first failing part ends a tray query, so after a failure every part is
// asked on its own: the page size with the media name it is looked up by.
Tray ReadTrayByParts(VEZAVODI_HANDLE* handle, int32_t index, ReadFailures& failures) {
    const std::string of = " of tray " + std::to_string(index);
    // A null pointer leaves a part out of the query. Page size and media name are null in each
    // call made through `ask`, since the two are asked for together further down.
    const auto ask = [&](char* name, int32_t* level, int32_t* capacity, char* mediaType) {
        return Attribute_GetIndexedTrays(handle, &index, name, level, capacity, nullptr, mediaType, nullptr);
    };
    Tray tray;
    tray.index = index;
    tray.name = TextPart([&](char* text) { return ask(text, nullptr, nullptr, nullptr); },
                         "reading the name" + of, failures);
    tray.currentLevel = NumberPart([&](int32_t* number) { return ask(nullptr, number, nullptr, nullptr); },
                                   "reading the level" + of, failures);
    tray.maxCapacity = NumberPart([&](int32_t* number) { return ask(nullptr, nullptr, number, nullptr); },
                                  "reading the capacity" + of, failures);
    tray.mediaType = TextPart([&](char* text) { return ask(nullptr, nullptr, nullptr, text); },
                              "reading the media type" + of, failures);
    NameBuffer mediaName{};
    PageSizeBuffer pageSize{};
    // One call fetches both texts, so a single result decides whether the media name and the page
    // size are read.
    const int32_t media = Attribute_GetIndexedTrays(handle, &index, nullptr, nullptr, nullptr,
                                                    pageSize.data(), nullptr, mediaName.data());
    tray.mediaName = AnswerOf(media, Text(mediaName), "reading the media name" + of, failures);
    // Built without AnswerOf, which has already been given this result for the media name; a
    // second call would pass the same failure to `failures` twice.
    tray.pageSize = media == QUERY_RESULT_OK ? Answer<std::string>::Of(Text(pageSize))
                                             : Answer<std::string>::Unread(media);
    return tray;
}

// Asks for the whole tray in one call and falls back to single parts when that fails. A tray that
// answers costs one query, a failing one six: this one and the five of ReadTrayByParts.
Tray ReadTray(VEZAVODI_HANDLE* handle, int32_t index, ReadFailures& failures) {
    NameBuffer name{}, mediaType{}, mediaName{};
    PageSizeBuffer pageSize{};
    int32_t level = 0, capacity = 0;
    if (Attribute_GetIndexedTrays(handle, &index, name.data(), &level, &capacity, pageSize.data(),
                                  mediaType.data(), mediaName.data()) != QUERY_RESULT_OK) {
        // The failure of the combined query is not recorded here: the repeated queries record
        // their own, each naming the part concerned. Whatever the first call wrote into the
        // buffers is dropped.
        return ReadTrayByParts(handle, index, failures);
    }
    Tray tray;
    tray.index = index;
    // The query succeeded as a whole, so each part counts as read and needs no result check of its
    // own.
    tray.name = Answer<std::string>::Of(Text(name));
    tray.currentLevel = Answer<int32_t>::Of(level);
    tray.maxCapacity = Answer<int32_t>::Of(capacity);
    tray.mediaName = Answer<std::string>::Of(Text(mediaName));
    tray.mediaType = Answer<std::string>::Of(Text(mediaType));
    tray.pageSize = Answer<std::string>::Of(Text(pageSize));
    return tray;
}

// The counterpart of ReadTrayByParts with three independent parts, so that a colorant whose
// capacity cannot be read still shows its name and level.
Colorant ReadColorantByParts(VEZAVODI_HANDLE* handle, int32_t index, ReadFailures& failures) {
    const std::string of = " of colorant " + std::to_string(index);
    const auto ask = [&](char* name, int32_t* level, int32_t* capacity) {
        return Attribute_GetIndexedColors(handle, &index, name, level, capacity);
    };
    Colorant colorant;
    colorant.index = index;
    colorant.name =
        TextPart([&](char* text) { return ask(text, nullptr, nullptr); }, "reading the name" + of, failures);
    colorant.level = NumberPart([&](int32_t* number) { return ask(nullptr, number, nullptr); },
                                "reading the supply level" + of, failures);
    colorant.maxCapacity = NumberPart([&](int32_t* number) { return ask(nullptr, nullptr, number); },
                                      "reading the capacity" + of, failures);
    return colorant;
}

Colorant ReadColorant(VEZAVODI_HANDLE* handle, int32_t index, ReadFailures& failures) {
    NameBuffer name{};
    int32_t level = 0, capacity = 0;
    // As with trays, a failure here goes unrecorded and the parts are asked again, four queries in
    // all for such a colorant.
    if (Attribute_GetIndexedColors(handle, &index, name.data(), &level, &capacity) != QUERY_RESULT_OK)
        return ReadColorantByParts(handle, index, failures);
    Colorant colorant;
    colorant.index = index;
    colorant.name = Answer<std::string>::Of(Text(name));
    colorant.level = Answer<int32_t>::Of(level);
    colorant.maxCapacity = Answer<int32_t>::Of(capacity);
    return colorant;
}

}  // namespace

ListAnswer<Tray> ReadTrays(VEZAVODI_HANDLE* handle, ReadFailures& failures) {
    // ReadCount runs before ReadList is entered, so a failing count is met first and no tray is
    // queried after it.
    return ReadList<Tray>(ReadCount(handle, Attribute_GetNumTrays, "trays", failures),
                          [&](int32_t index) { return ReadTray(handle, index, failures); });
}

ListAnswer<Colorant> ReadColorants(VEZAVODI_HANDLE* handle, ReadFailures& failures) {
    return ReadList<Colorant>(ReadCount(handle, Attribute_GetNumColors, "colorants", failures),
                              [&](int32_t index) { return ReadColorant(handle, index, failures); });
}

Features ReadFeatures(VEZAVODI_HANDLE* handle, ReadFailures& failures) {
    Features features;
    for (const auto& row : kFeatureRows) {
        // Declared inside the loop so that each query starts with a zeroed buffer and cannot show
        // the text of the feature before it.
        std::array<char, VEZAVODI_FEATURE_SIZE> value{};
        const int32_t result = row.query(handle, value.data(), 0);
        // A row is added whether or not its query succeeded, so the list has the same length and
        // order for every printer. The copied label pointers refer to string literals and stay
        // valid after the return.
        features.features.push_back(
            {row.label, row.name,
             AnswerOf(result, Text(value), std::string("reading the feature \"") + row.label + "\"",
                      failures)});
    }
    int32_t enabled = 0;
    const int32_t result = Misc_GetEMail_Notification(handle, &enabled);
    // Just the value 1 means enabled; 0 and any other number read as false.
    features.emailNotification = AnswerOf(result, enabled == 1, "reading the e-mail notification", failures);
    return features;
}

// Judges a list by its count alone: a printer that answered the number of trays but failed on each
// tray still counts as having answered.
bool StatusReport::AnythingAnswered() const {
    return !trays.Failed() || !colorants.Failed() ||
           std::any_of(features.features.begin(), features.features.end(),
                       [](const Feature& feature) { return !feature.value.Failed(); });
}

// The three readers append to the same `failures`, so the order of these calls is the order in
// which the failures are listed: trays, colorants, features.
StatusReport ReadStatusReport(VEZAVODI_HANDLE* handle) {
    StatusReport report;
    report.trays = ReadTrays(handle, report.failures);
    report.colorants = ReadColorants(handle, report.failures);
    report.features = ReadFeatures(handle, report.failures);
    return report;
}

}  // namespace vezavodi::tools
