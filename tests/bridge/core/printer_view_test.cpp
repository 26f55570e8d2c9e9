// The readings the mapping table is made from, on hand-made replies.
#include "printer_view.h"

#include "bridge_fixture.h"

namespace ippbridge::test {
namespace {

using Words = std::vector<std::string>;

// Every reply built here carries code 0, so the tests differ in nothing but the attributes. The
// vector is taken by value so that a braced list can be moved straight into the reply.
ipp::Message PrinterWith(std::vector<ipp::Attribute> attributes) {
    return Reply(0, std::move(attributes));
}

TEST(PrinterView, FinishingsInTheVocabularysOrder) {
    // The six values are given out of order, while the words must come back in one fixed order.
    // Value 3 adds no word, which is why six values give five words.
    auto printer =
        PrinterWith({Integers("finishings-supported", {3, 93, 74, 28, 14, 61}, ipp::ValueTag::Enum)});
    EXPECT_EQ(FinishingsOf(printer), (Words{"Staple", "Punch", "Fold", "Trim", "Offset"}));
    EXPECT_FALSE(HasBookletMaker(printer));
    // The attribute is present but yields no word, so the result is an empty list. With the
    // attribute absent, as in the last check, the result is nullopt, and callers can tell the two
    // cases apart.
    printer = PrinterWith({Integers("finishings-supported", {3}, ipp::ValueTag::Enum)});
    EXPECT_EQ(FinishingsOf(printer), Words{});
    EXPECT_FALSE(FinishingsOf(PrinterWith({Keywords("printer-name", {"x"})})).has_value());
}

TEST(PrinterView, TraysFromMediaSourcesWithoutInputTrays) {
    // Without printer-input-tray the trays come from the source keywords. "auto" is dropped, so
    // three keywords give two trays, still in their given order.
    const auto printer = PrinterWith({Keywords("media-source-supported", {"auto", "tray-1", "manual"})});
    const auto trays = TraysOf(printer);
    // Must stop the test here, since the lines below dereference the optional and index the
    // vector.
    ASSERT_TRUE(trays.has_value());
    ASSERT_EQ(trays->size(), 2u);
    EXPECT_EQ((*trays)[0].name, "tray-1");
    EXPECT_EQ((*trays)[1].name, "manual");
    for (const auto& tray : *trays) {
        EXPECT_EQ(tray.level, -2) << tray.name;  // unknown, not empty
        EXPECT_EQ(tray.maxCapacity, -2) << tray.name;
    }
}

TEST(PrinterView, TrayFieldsAndUnnamedTrays) {
    EXPECT_EQ(TrayField("type=x;level=5;name=main;", "level"), "5");
    // The last field is found without a closing semicolon too.
    EXPECT_EQ(TrayField("type=x;level=5;name=main", "name"), "main");
    // The field name has to match as a whole: "levels" begins with "level" but does not answer for
    // it.
    EXPECT_FALSE(TrayField("type=x;levels=5;", "level").has_value());
    // One tray with no name and two numbers that can't be taken as they stand: 9999999999 is above
    // the int32_t limit of 2147483647, and "abc" has no digits.
    const auto printer = PrinterWith(
        {Keywords("printer-input-tray", {"maxcapacity=9999999999;level=abc;"}, ipp::ValueTag::OctetString)});
    const auto trays = TraysOf(printer);
    ASSERT_EQ(trays->size(), 1u);
    // A tray without a name field is named from its position, counting from 1.
    EXPECT_EQ((*trays)[0].name, "tray-1");
    // Text that is not a number reads as 0, not as the -2 used for an unknown level. The capacity
    // that is too large is held at INT32_MAX instead of wrapping.
    EXPECT_EQ((*trays)[0].level, 0);
    EXPECT_EQ((*trays)[0].maxCapacity, INT32_MAX);
}

TEST(PrinterView, MediaByPositionAndByKey) {
    // Three trays but two ready media, and neither medium names a source, so they are paired by
    // position. The first entry has a key, the second just a size and a type.
    const auto printer = PrinterWith({
        Keywords("printer-input-tray", {"name=a;", "name=b;", "name=c;"}, ipp::ValueTag::OctetString),
        Collections("media-col-ready", {{Keywords("media-key", {"letterhead-a4"})},
                                        {Collections("media-size", {{Integers("x-dimension", {10050}),
                                                                     Integers("y-dimension", {20005})}}),
                                         Keywords("media-type", {"photographic-glossy"})}}),
    });
    const auto trays = *TraysOf(printer);
    EXPECT_EQ(MediaOfTray(printer, trays, 0)->name, "letterhead-a4");
    // With no media-key the name is built from the size, given in hundredths of a millimetre:
    // 10050 becomes 100.5 and 20005 becomes 200.05, without trailing zeros.
    EXPECT_EQ(MediaOfTray(printer, trays, 1)->name, "custom_100.5x200.05mm");
    EXPECT_EQ(MediaOfTray(printer, trays, 1)->type, "Photo");
    EXPECT_EQ(MediaOfTray(printer, trays, 2)->name, "");  // no entry for the third tray
    // Index 3 is past the last tray and gives nullopt, unlike index 2, a real tray whose medium
    // merely has an empty name.
    EXPECT_FALSE(MediaOfTray(printer, trays, 3).has_value());
    EXPECT_EQ(SizeNameOf(29700, 42000), "iso_a3_297x420mm");
    EXPECT_EQ(SizeNameOf(21000, 29650), "iso_a4_210x297mm");  // within half a millimetre
    EXPECT_EQ(MediaTypeWord("stationery-heavyweight"), "Heavyweight");
    // A media type with no word of its own passes through unchanged.
    EXPECT_EQ(MediaTypeWord("custom-thing"), "custom-thing");
}

TEST(PrinterView, MediaOfNamedTraysThroughTheirSourceKeywords) {
    // Trays with display names: media-col-ready names the media-source keyword
    // that media-source-supported gives in the trays' order.
    const auto printer = PrinterWith({
        Keywords("media-source-supported", {"tray-1", "tray-2"}),
        Keywords("printer-input-tray", {"name=Tray 1;level=5;", "name=Tray 2;"}, ipp::ValueTag::OctetString),
        Collections("media-col-ready",
                    {{Keywords("media-source", {"tray-2"}), Keywords("media-key", {"a3"})},
                     {Keywords("media-source", {"tray-1"}), Keywords("media-key", {"a4"})}}),
    });
    const auto trays = *TraysOf(printer);
    EXPECT_EQ(trays[0].name, "Tray 1");
    // Tray 0 leads to "tray-1" in media-source-supported, and that keyword is found in the second
    // ready entry, giving "a4". Pairing by position would give "a3".
    EXPECT_EQ(MediaOfTray(printer, trays, 0)->name, "a4");
    EXPECT_EQ(MediaOfTray(printer, trays, 1)->name, "a3");
}

TEST(PrinterView, ColorantsByColorThenName) {
    // The marker lists run in parallel: index 1 of each describes "Photo Black", "#000000",
    // "ink-cartridge" and 12. The third marker, the drum, is left out of the result, so three
    // markers give two colorants.
    const auto printer = PrinterWith({
        Keywords("marker-names", {"Light Cyan Ink", "Photo Black", "Drum"},
                 ipp::ValueTag::NameWithoutLanguage),
        Keywords("marker-colors", {"#E0FFFF", "#000000", "none"}, ipp::ValueTag::NameWithoutLanguage),
        Keywords("marker-types", {"ink-cartridge", "ink-cartridge", "opc"}),
        Integers("marker-levels", {-3, 12, 80}),
    });
    const auto colorants = *ColorantsOf(printer);
    ASSERT_EQ(colorants.size(), 2u);
    // The value is the colorant without the trailing "Ink". Below, "Photo Black" with color
    // #000000 is reported as plain "Black".
    EXPECT_EQ(colorants[0].value, "Light Cyan");
    EXPECT_EQ(colorants[0].level, -3);  // some remaining, as reported
    // No capacity is given in the reply, so 100 is used, which makes the levels percentages.
    EXPECT_EQ(colorants[0].maxCapacity, 100);
    EXPECT_EQ(colorants[1].value, "Black");
    EXPECT_EQ(colorants[1].level, 12);
    // Names alone, without levels.
    const auto named = *ColorantsOf(PrinterWith({Keywords("marker-names", {"", "Clear"})}));
    // An empty name is replaced by one numbered from 1 by position.
    EXPECT_EQ(named[0].value, "Colorant 1");
    EXPECT_EQ(named[1].value, "Clear");
    // A missing level stays absent instead of turning into 0, which would read as empty.
    EXPECT_FALSE(named[1].level.has_value());
}

}  // namespace
}  // namespace ippbridge::test
