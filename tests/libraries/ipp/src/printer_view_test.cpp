// The readings the mapping table is made from, on hand-made replies.
#include "src/printer_view.h"

#include "bridge_fixture.h"

namespace ippbridge::test {
namespace {

using Words = std::vector<std::string>;

// Wraps the attributes in a reply with status 0, so each test reads a printer that reports exactly
// these and nothing else.
ipp::Message PrinterWith(std::vector<ipp::Attribute> attributes) {
    return Reply(0, std::move(attributes));
}

// The words come in a fixed order, not in the order of the values: 93 is sent second, yet the
// staple and punch words precede the fold. The value 3, which is "none" in IPP, adds no word.
TEST(PrinterView, FinishingsInTheVocabularysOrder) {
    auto printer =
        PrinterWith({Integers("finishings-supported", {3, 93, 74, 28, 14, 61}, ipp::ValueTag::Enum)});
    EXPECT_EQ(FinishingsOf(printer), (Words{"Staple", "Punch", "Fold", "Trim", "Offset"}));
    EXPECT_FALSE(HasBookletMaker(printer));
    // A printer that reports just "none" gives an empty list, while one that does not report the
    // attribute gives no value. Callers can tell "no finishers" from "not known".
    printer = PrinterWith({Integers("finishings-supported", {3}, ipp::ValueTag::Enum)});
    EXPECT_EQ(FinishingsOf(printer), Words{});
    EXPECT_FALSE(FinishingsOf(PrinterWith({Keywords("printer-name", {"x"})})).has_value());
}

TEST(PrinterView, TraysFromMediaSourcesWithoutInputTrays) {
    // Without printer-input-tray, each source keyword becomes a tray under its own name, apart
    // from "auto", which is a way of choosing and not a place for paper.
    const auto printer = PrinterWith({Keywords("media-source-supported", {"auto", "tray-1", "manual"})});
    const auto trays = TraysOf(printer);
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
    // Fields are matched by their whole name, so "levels" does not answer for "level", and the
    // last field may lack its semicolon.
    EXPECT_EQ(TrayField("type=x;level=5;name=main;", "level"), "5");
    EXPECT_EQ(TrayField("type=x;level=5;name=main", "name"), "main");
    EXPECT_FALSE(TrayField("type=x;levels=5;", "level").has_value());
    // Numbers are read leniently: a capacity too big for 32 bits is held at INT32_MAX, and a level
    // that is no number reads as 0. A tray without a name is called after its position, counted
    // from 1.
    const auto printer = PrinterWith(
        {Keywords("printer-input-tray", {"maxcapacity=9999999999;level=abc;"}, ipp::ValueTag::OctetString)});
    const auto trays = TraysOf(printer);
    ASSERT_EQ(trays->size(), 1u);
    EXPECT_EQ((*trays)[0].name, "tray-1");
    EXPECT_EQ((*trays)[0].level, 0);
    EXPECT_EQ((*trays)[0].maxCapacity, INT32_MAX);
}

TEST(PrinterView, MediaByPositionAndByKey) {
    // No entry here names a media-source, so entries and trays are matched by position. The second
    // has no media-key, so its name is built from the size in hundredths of a millimetre: 10050 by
    // 20005 becomes 100.5 by 200.05, with trailing zeros dropped.
    const auto printer = PrinterWith({
        Keywords("printer-input-tray", {"name=a;", "name=b;", "name=c;"}, ipp::ValueTag::OctetString),
        Collections("media-col-ready", {{Keywords("media-key", {"letterhead-a4"})},
                                        {Collections("media-size", {{Integers("x-dimension", {10050}),
                                                                     Integers("y-dimension", {20005})}}),
                                         Keywords("media-type", {"photographic-glossy"})}}),
    });
    const auto trays = *TraysOf(printer);
    EXPECT_EQ(MediaOfTray(printer, trays, 0)->name, "letterhead-a4");
    EXPECT_EQ(MediaOfTray(printer, trays, 1)->name, "custom_100.5x200.05mm");
    EXPECT_EQ(MediaOfTray(printer, trays, 1)->type, "Photo");
    EXPECT_EQ(MediaOfTray(printer, trays, 2)->name, "");  // no entry for the third tray
    // An index past the last tray gives no value, unlike an existing tray without an entry, whose
    // name is empty.
    EXPECT_FALSE(MediaOfTray(printer, trays, 3).has_value());
    EXPECT_EQ(SizeNameOf(29700, 42000), "iso_a3_297x420mm");
    // The height is 50 hundredths short of the 29700 of A4 and still takes its standard name.
    EXPECT_EQ(SizeNameOf(21000, 29650), "iso_a4_210x297mm");  // within half a millimetre
    EXPECT_EQ(MediaTypeWord("stationery-heavyweight"), "Heavyweight");
    // A media type without a word of its own is passed on as it is.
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
    // The entries stand in the opposite order to the trays, so matching by position would swap a4
    // and a3. "Tray 1" is first, its source is therefore tray-1, and the second entry names that
    // source.
    const auto trays = *TraysOf(printer);
    EXPECT_EQ(trays[0].name, "Tray 1");
    EXPECT_EQ(MediaOfTray(printer, trays, 0)->name, "a4");
    EXPECT_EQ(MediaOfTray(printer, trays, 1)->name, "a3");
}

TEST(PrinterView, ColorantsByColorThenName) {
    // The lists run in parallel, one position per marker. The drum is left out because of its
    // type, although it has a name and a level.
    const auto printer = PrinterWith({
        Keywords("marker-names", {"Light Cyan Ink", "Photo Black", "Drum"},
                 ipp::ValueTag::NameWithoutLanguage),
        Keywords("marker-colors", {"#E0FFFF", "#000000", "none"}, ipp::ValueTag::NameWithoutLanguage),
        Keywords("marker-types", {"ink-cartridge", "ink-cartridge", "opc"}),
        Integers("marker-levels", {-3, 12, 80}),
    });
    const auto colorants = *ColorantsOf(printer);
    ASSERT_EQ(colorants.size(), 2u);
    EXPECT_EQ(colorants[0].value, "Light Cyan");
    EXPECT_EQ(colorants[0].level, -3);  // some remaining, as reported
    // No capacity is reported here, and 100 is assumed, so the level reads as a percentage.
    EXPECT_EQ(colorants[0].maxCapacity, 100);
    // The colour wins over the name: "Photo Black" with #000000 is plain "Black".
    EXPECT_EQ(colorants[1].value, "Black");
    EXPECT_EQ(colorants[1].level, 12);
    // Names alone, without levels.
    const auto named = *ColorantsOf(PrinterWith({Keywords("marker-names", {"", "Clear"})}));
    // An empty name is replaced by a number counted from 1. Without marker-levels the level has no
    // value, which differs from a reported -3 or 0.
    EXPECT_EQ(named[0].value, "Colorant 1");
    EXPECT_EQ(named[1].value, "Clear");
    EXPECT_FALSE(named[1].level.has_value());
}

ipp::Attribute InputTrays(std::vector<std::string> entries) {
    return Keywords("printer-input-tray", std::move(entries), ipp::ValueTag::OctetString);
}

// Writes the trays as "name level/capacity (source)" joined by commas, so a single comparison
// covers their number, order and fields.
std::string TrayList(const std::vector<Tray>& trays) {
    std::string text;
    for (const Tray& tray : trays) {
        text += (text.empty() ? "" : ", ") + tray.name + " " + std::to_string(tray.level) + "/" +
                std::to_string(tray.maxCapacity) + " (" + tray.source + ")";
    }
    return text;
}

// The printer's automatic choice of tray is no tray, wherever the sources
// list "auto"; an entry of type other that stands elsewhere is a tray.
TEST(PrinterView, AutoSelectEntryIsNoTray) {
    // The trays field is the expected result in the form TrayList writes.
    struct Case {
        const char* what;
        Words sources;  // media-source-supported; empty: not reported
        Words entries;  // printer-input-tray
        const char* trays;
    };
    // An entry is dropped when it is of type other and stands where the sources say "auto"; in the
    // first row its name could not tell, since it repeats the first tray's. In the third row three
    // sources meet two entries, which line up once "auto" is left out, so both stay. Without
    // sources the name "Auto" decides. In the last row two sources fit three entries neither with
    // nor without "auto", so all stay and each tray's name serves as its source.
    const std::vector<Case> cases = {
        {"auto last, its entry repeating the first tray",
         {"tray-1", "manual", "auto"},
         {"type=sheetFeedAutoRemovableTray;maxcapacity=250;level=250;name=Tray 1;index=1;",
          "type=sheetFeedManual;maxcapacity=1;level=0;name=Manual;index=2;",
          "type=other;maxcapacity=250;level=250;name=Tray 1;index=3;"},
         "Tray 1 250/250 (tray-1), Manual 0/1 (manual)"},
        {"auto first",
         {"auto", "main", "photo", "disc"},
         {"type=other;maxcapacity=100;level=-3;name=Sheet feeder bin 1;",
          "type=sheetFeedAutoNonRemovableTray;maxcapacity=100;level=-3;name=Sheet feeder bin 1;",
          "type=sheetFeedAutoRemovableTray;maxcapacity=20;level=-2;name=Photo tray;",
          "type=other;maxcapacity=1;level=0;name=Disc tray;"},
         "Sheet feeder bin 1 -3/100 (main), Photo tray -2/20 (photo), Disc tray 0/1 (disc)"},
        {"no entry for auto",
         {"auto", "tray-1", "tray-2"},
         {"type=other;maxcapacity=50;level=5;", "type=sheetFeedAutoRemovableTray;maxcapacity=500;level=-3;"},
         "tray-1 5/50 (tray-1), tray-2 -3/500 (tray-2)"},
        {"named auto, no sources",
         {},
         {"type=other;name=Auto;", "type=other;name=bypass;level=1;"},
         "bypass 1/0 (bypass)"},
        {"lists that do not line up: every entry of type other stays",
         {"auto", "tray-1"},
         {"type=other;name=A;", "type=other;name=B;", "type=other;name=C;"},
         "A 0/0 (A), B 0/0 (B), C 0/0 (C)"},
    };
    for (const Case& c : cases) {
        std::vector<ipp::Attribute> attributes = {InputTrays(c.entries)};
        // An empty list leaves the attribute out altogether, so the row tests a printer that does
        // not report it.
        if (!c.sources.empty()) attributes.push_back(Keywords("media-source-supported", c.sources));
        EXPECT_EQ(TrayList(*TraysOf(PrinterWith(attributes))), c.trays) << c.what;
    }
}

// Without media-col-ready, media-ready tells the media where it lines up
// with the trays; a tray it says nothing of holds none (empty texts).
TEST(PrinterView, MediaReadyWithoutMediaColReady) {
    struct Case {
        const char* what;
        Words ready;  // empty: not reported
        Words names;  // per tray
    };
    // Four sources but three trays, since the entry for "auto" is dropped. The rows below depend
    // on these two counts being different.
    const Words sources = {"auto", "tray-1", "tray-2", "manual"};
    const Words entries = {"type=other;name=auto;", "name=tray-1;", "name=tray-2;", "name=manual;"};
    // The length of media-ready decides how it is read. Three values go to the three trays in
    // order. Four match the sources, so the first belongs to "auto" and is skipped. One value
    // holds for all trays. Two fit neither count, and the names stay empty rather than being
    // guessed.
    const std::vector<Case> cases = {
        {"one per tray",
         {"iso_a4_210x297mm", "iso_a5_148x210mm", "na_letter_8.5x11in"},
         {"iso_a4_210x297mm", "iso_a5_148x210mm", "na_letter_8.5x11in"}},
        {"one per source, auto's too",
         {"", "iso_a4_210x297mm", "iso_a3_297x420mm", "custom_120x120mm"},
         {"iso_a4_210x297mm", "iso_a3_297x420mm", "custom_120x120mm"}},
        {"one for every tray",
         {"na_letter_8.5x11in"},
         {"na_letter_8.5x11in", "na_letter_8.5x11in", "na_letter_8.5x11in"}},
        {"a list that lines up with nothing", {"iso_a4_210x297mm", "iso_a5_148x210mm"}, {"", "", ""}},
        {"no media reported", {}, {"", "", ""}},
    };
    for (const Case& c : cases) {
        std::vector<ipp::Attribute> attributes = {Keywords("media-source-supported", sources),
                                                  InputTrays(entries)};
        if (!c.ready.empty()) attributes.push_back(Keywords("media-ready", c.ready));
        const auto printer = PrinterWith(attributes);
        const auto media = MediaOfTrays(printer, *TraysOf(printer));
        Words names;
        for (const Media& m : media) {
            names.push_back(m.name);
            // media-ready gives a name alone, so the type stays empty in each row.
            EXPECT_EQ(m.type, "") << c.what;
        }
        EXPECT_EQ(names, c.names) << c.what;
    }
}

TEST(PrinterView, MarkerTypesInEitherSpelling) {
    // Case and hyphens are ignored, which makes the hyphenated and the run-together spellings
    // equal.
    for (const char* type : {"toner", "toner-cartridge", "tonerCartridge", "TONER-CARTRIDGE",
                             "tonercartridge", "ink", "ink-cartridge", "inkCartridge", "ink-ribbon",
                             "inkRibbon", "solid-wax", "solidWax", "ribbon-wax", "ribbonWax"}) {
        EXPECT_TRUE(HoldsColorant(type)) << type;
    }
    // The whole word has to match, so a waste container is not taken for a colorant because
    // "toner" or "ink" occurs in its type. Unlike hyphens, spaces and underscores are not ignored.
    for (const char* type : {"waste-toner", "wasteToner", "waste-ink", "wasteInk", "opc", "developer",
                             "fuser", "fuserOil", "cleanerUnit", "transfer-unit", "staples", "other",
                             "unknown", "", "toner cartridge", "toner_cartridge"}) {
        EXPECT_FALSE(HoldsColorant(type)) << type;
    }
}

TEST(PrinterView, MarkerOfSeveralColoursIsOneColorantNamedByThem) {
    // A marker may give several colours in one string, each as # and six hex digits in either
    // case. Each is turned into the nearest colour word and the words are joined by slashes in the
    // same order, so the marker stays one colorant with one level.
    const auto printer = PrinterWith({
        Keywords("marker-names", {"Black Ink", "Tri-color Ink", "Photo Ink"},
                 ipp::ValueTag::NameWithoutLanguage),
        Keywords("marker-colors", {"#000000", "#39D2E7#D945DD#DFD31D", "#FF0000#00ff00#0000FF#808080"},
                 ipp::ValueTag::NameWithoutLanguage),
        Keywords("marker-types", {"inkCartridge", "inkCartridge", "ink-cartridge"}),
        Integers("marker-levels", {80, -3, 10}),
    });
    const auto colorants = *ColorantsOf(printer);
    ASSERT_EQ(colorants.size(), 3u);
    EXPECT_EQ(colorants[0].value, "Black");
    EXPECT_EQ(colorants[1].value, "Cyan/Magenta/Yellow");
    EXPECT_EQ(colorants[1].level, -3);
    EXPECT_EQ(colorants[2].value, "Red/Green/Blue/Gray");
    // Colours that do not read as colours: the marker name.
    for (const char* colors : {"#39D2E7#D945D", "#39D2E7 #D945DD", "39D2E7#D945DD#", "#GGGGGG#000000",
                               "#000000#000000#000000#000000#000000#000000#000000#000000#000000"}) {
        // One unreadable part is enough to reject the whole string: a digit short, a space between
        // colours, a misplaced #, letters that are not hex, or a run of too many colours. The name
        // then serves, without its trailing "Ink".
        EXPECT_EQ(ColorantName(colors, "Tri-color Ink", 0), "Tri-color") << colors;
    }
}

TEST(PrinterView, OutOfBandValuesAreNotReported) {
    // These attributes are present in the reply, but their single value says that there is nothing
    // to tell. They have to read as absent; otherwise media-col-ready would keep media-ready from
    // being used for the tray.
    ipp::Attribute noValue{"media-col-ready", {ipp::Value{}}};  // no-value
    ipp::Attribute unknown{"marker-names", {ipp::Value{}}};
    unknown.values.front().tag = ipp::ValueTag::Unknown;
    const auto printer = PrinterWith({noValue, unknown, Keywords("media-source-supported", {"main"}),
                                      Keywords("media-ready", {"iso_a4_210x297mm"})});
    EXPECT_EQ(PrinterAttribute(printer, "media-col-ready"), nullptr);
    EXPECT_FALSE(ColorantsOf(printer).has_value());
    const auto trays = *TraysOf(printer);
    EXPECT_EQ(MediaOfTray(printer, trays, 0)->name, "iso_a4_210x297mm");  // from media-ready
}

}  // namespace
}  // namespace ippbridge::test
