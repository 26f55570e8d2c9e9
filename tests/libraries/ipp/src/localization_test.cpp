// LOCL_* and L10N_*: the printer's strings file, the built-in English names,
// -37, encodings.
#include "bridge_fixture.h"
#include "src/strings_file.h"

namespace ippbridge::test {
namespace {

using ipp::Operation;

// Adds a language session on top of the fixture's connection. Open starts it, Text reads from it
// and TearDown ends it, all through the one handle in local.
class LocalizationTest : public BridgeTest {
protected:
    // Connects on the first call and reuses that connection afterwards, so a test may open several
    // times with different settings. Requests are cleared just after connecting, which leaves the
    // session's own to be counted. The check is an EXPECT because an ASSERT cannot be used in a
    // function that returns a value.
    int32_t Open(const char* locale, const char* encoding = "UTF-8") {
        if (handle.UID == 0) {
            EXPECT_EQ(Connect(), 0);
            ClearRequests();
        }
        return LOCL_openSession(&handle, 0, locale, encoding, &local, nullptr);
    }
    // Turns a failure into text such as "error -12", so a comparison with the expected wording
    // fails and shows the code as well.
    std::string Text(const char* key) {
        char* text = nullptr;
        const int32_t result = LOCL_getString(&local, key, &text, nullptr);
        return result == 0 ? Take(text) : "error " + std::to_string(result);
    }
    // The result is ignored on purpose: a test may have closed the session already or never have
    // opened one. The session is closed before the base class takes down what it rests on.
    void TearDown() override {
        LOCL_closeSession(&local, nullptr);
        BridgeTest::TearDown();
    }
    LocalHandle local{};
};

TEST_F(LocalizationTest, GermanTextsComeFromThePrintersStringsFile) {
    // The locale is sent in lower case with a hyphen, de_DE as de-de. For German, the request and
    // the fetch both happen while opening, and the texts below add no request.
    ASSERT_EQ(Open("de_DE"), 0);
    ASSERT_EQ(server.requests.size(), 1u);
    EXPECT_EQ(server.requests[0].language(), "de-de");
    EXPECT_EQ(server.fetched, std::vector<std::string>{"http://printer.test:631/strings/de.strings"});
    EXPECT_EQ(Text("print-color-mode"), "Farbmodus");
    // A bare value finds its entry under the attribute it belongs to, so callers need not know the
    // attribute. For an enum the entry is keyed by number, as with "high" and 5.
    EXPECT_EQ(Text("monochrome"), "Einfarbig");         // print-color-mode.monochrome
    EXPECT_EQ(Text("high"), "Hohe Qualit\xC3\xA4t");    // print-quality.5
    EXPECT_EQ(Text("color"), "color");                  // no translation: the text itself
    EXPECT_EQ(Text("print-quality"), "print-quality");  // no English fallback for German
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(LocalizationTest, Cp1252SessionsReceiveCp1252) {
    ASSERT_EQ(Open("de", "Cp1252"), 0);
    // The text is converted on the way out: the two UTF-8 bytes C3 A4 become the single byte E4.
    EXPECT_EQ(Text("high"), "Hohe Qualit\xE4t");
}

TEST_F(LocalizationTest, EnglishFallsBackToTheBuiltInNames) {
    ASSERT_EQ(Open("en_US", "Cp1252"), 0);
    EXPECT_TRUE(server.requests.empty());  // the strings file is looked for at the first text
    // This first text triggers the one request and the one fetch. The missing file is remembered,
    // so the four texts after it do not ask again.
    EXPECT_EQ(Text("print-color-mode"), "Color mode");
    EXPECT_EQ(Text("monochrome"), "Monochrome");
    EXPECT_EQ(Text("print-quality"), "Print quality");
    EXPECT_EQ(Text("relative"), "Relative colorimetric");
    EXPECT_EQ(Text("unheard-of"), "unheard-of");
    // en.strings was asked for once (the fake serves none: 404).
    EXPECT_EQ(server.fetched, std::vector<std::string>{"http://printer.test:631/strings/en.strings"});
    EXPECT_EQ(server.requests.size(), 1u);
}

TEST_F(LocalizationTest, EnglishPrefersThePrintersStrings) {
    // The file holds a single key, which shows that the choice is made per text: the key it has
    // comes from the printer and "monochrome" still comes from the built-in names.
    server.files["http://printer.test:631/strings/en.strings"] =
        "\"print-color-mode\" = \"Output colour\";\n";
    ASSERT_EQ(Open("en"), 0);
    EXPECT_EQ(Text("print-color-mode"), "Output colour");
    EXPECT_EQ(Text("monochrome"), "Monochrome");
}

// The reply names the strings file: only the printer's own host is asked for it.
TEST_F(LocalizationTest, StringsFilesElsewhereThanOnThePrinterAreNotFetched) {
    for (const char* uri : {"https://evil.test:631/strings/de.strings", "http://evil.test/strings/de.strings",
                            "http://printer.test@evil.test/strings/de.strings"}) {
        germanStringsUri = uri;
        // The file really is served at this address, so -37 can only come from refusing the
        // address, and the empty fetch list confirms that no attempt was made.
        server.files[uri] = "\"monochrome\" = \"Einfarbig\";\n";
        server.fetched.clear();
        EXPECT_EQ(Open("de"), -37) << uri;
        EXPECT_TRUE(server.fetched.empty()) << uri;
    }
    // The host is compared without regard to case, and neither the ipp scheme nor the different
    // port rules the file out.
    germanStringsUri = "ipp://PRINTER.test:8631/strings/de.strings";  // same host, another port
    server.files[germanStringsUri] = "\"monochrome\" = \"Einfarbig\";\n";
    ASSERT_EQ(Open("de"), 0);
    EXPECT_EQ(Text("monochrome"), "Einfarbig");
}

TEST_F(LocalizationTest, EnglishReusesAnAttributeSessionsStringsUri) {
    ASSERT_EQ(Connect(), 0);
    AttributeHandle attribute{};
    ASSERT_EQ(ATTR_openSession(&handle, &attribute, nullptr), 0);
    // Called after the attribute session has opened, so that its requests are not counted. The
    // English session then takes the strings address from there and needs just the fetch.
    ClearRequests();
    ASSERT_EQ(Open("en_GB"), 0);
    EXPECT_EQ(Text("print-color-mode"), "Color mode");
    EXPECT_TRUE(server.requests.empty());
    EXPECT_EQ(server.fetched.size(), 1u);
    ATTR_closeSession(&attribute, nullptr);
}

TEST_F(LocalizationTest, LocaleWithoutStringsIsUnsupported) {
    EXPECT_EQ(Open("fr_FR"), -37);  // not among printer-strings-languages-supported
    Replace(printer, ipp::Attribute{"printer-strings-uri", {}});
    EXPECT_EQ(Open("de"), -37);  // no strings file at all
    // A failed exchange with the printer keeps its own code, since it says nothing about whether
    // the language is supported.
    server.failExchanges = net::kTimeout;
    EXPECT_EQ(Open("de"), net::kTimeout);
    server.failExchanges = 0;
    // Puts the address back, so that the failing fetch is the sole reason for the next -37.
    Replace(printer, Keywords("printer-strings-uri", {"http://printer.test:631/strings/de.strings"},
                              ipp::ValueTag::Uri));
    server.failFetches = net::kConnectionFailed;
    EXPECT_EQ(Open("de"), -37);  // a file that cannot be fetched is none
    server.failFetches = 0;
    // A file that arrives but holds no entries counts as no file.
    server.files["http://printer.test:631/strings/de.strings"] = "/* empty */";
    EXPECT_EQ(Open("de"), -37);
    // English never fails for want of a strings file.
    EXPECT_EQ(Open("en"), 0);
}

TEST_F(LocalizationTest, BadArguments) {
    ASSERT_EQ(Connect(), 0);
    EXPECT_EQ(LOCL_openSession(nullptr, 0, "en", "UTF-8", &local, nullptr), -12);
    EXPECT_EQ(LOCL_openSession(&handle, 0, "en", "UTF-8", nullptr, nullptr), -1);
    // The second argument has to be 0; values on either side of it give -16.
    EXPECT_EQ(LOCL_openSession(&handle, 1, "en", "UTF-8", &local, nullptr), -16);
    EXPECT_EQ(LOCL_openSession(&handle, -1, "en", "UTF-8", &local, nullptr), -16);
    ASSERT_EQ(LOCL_openSession(&handle, 0, nullptr, nullptr, &local, nullptr), 0);  // English
    char* text = nullptr;
    EXPECT_EQ(LOCL_getString(&local, nullptr, &text, nullptr), -1);
    EXPECT_EQ(LOCL_getString(&local, "color", nullptr, nullptr), -1);
    EXPECT_EQ(LOCL_getString(nullptr, "color", &text, nullptr), -12);
    // The copy keeps the handle's values from before the close, so the -12 results show that the
    // session itself has ended, whatever the close does to the caller's handle.
    LocalHandle closed = local;
    EXPECT_EQ(LOCL_closeSession(&local, nullptr), 0);
    EXPECT_EQ(LOCL_getString(&closed, "color", &text, nullptr), -12);
    EXPECT_EQ(LOCL_closeSession(&closed, nullptr), -12);
    // Closing with a null handle gives -1, unlike LOCL_getString, which gives -12 for it.
    EXPECT_EQ(LOCL_closeSession(nullptr, nullptr), -1);
}

TEST_F(LocalizationTest, L10nEntryPointsAreNotAvailable) {
    char* text = nullptr;
    // Nothing has been connected or opened here, and the answer is still -100 rather than the -12
    // a bad handle gives elsewhere.
    EXPECT_EQ(L10N_openSession(&handle, "en", &local, nullptr), -100);
    EXPECT_EQ(L10N_getString(&local, "k", &text, nullptr), -100);
    EXPECT_EQ(L10N_encodeString(&local, "k", &text, nullptr), -100);
    EXPECT_EQ(L10N_decodeString(&local, "k", &text, nullptr), -100);
    EXPECT_EQ(L10N_loadDictionary(&local, "k", nullptr), -100);
    EXPECT_EQ(L10N_closeSession(&local, nullptr), -100);
}

TEST(StringsFile, ParsesEntriesCommentsAndEscapes) {
    // The byte order mark is skipped, and a block comment may span lines. The doubled backslashes
    // put \" and \n into the file as escapes for the parser to resolve. The last entry has no
    // closing quote and is dropped, while the three before it are kept.
    const auto entries = ParseStrings(
        "\xEF\xBB\xBF/* header\n   comment */\n"
        "\"a\" = \"A\";\n"
        "// line comment\n"
        "\"quote\"=\"say \\\"hi\\\"\";\n"
        "  \"multi\" = \"one\\ntwo\" ;\n"
        "\"broken\" = \"never closed;\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at("a"), "A");
    EXPECT_EQ(entries.at("quote"), "say \"hi\"");
    EXPECT_EQ(entries.at("multi"), "one\ntwo");
    EXPECT_TRUE(ParseStrings("").empty());
    EXPECT_TRUE(ParseStrings("garbage").empty());
    EXPECT_TRUE(ParseStrings("\"a\" = ").empty());
}

TEST(StringsFile, EnglishLocales) {
    // The language part must be exactly "en" in either case, standing alone or followed by an
    // underscore or hyphen. That is why "eng" and "enx" do not count, nor does "fr_en", where it
    // comes second.
    for (const char* english : {"en", "EN", "en_US", "en-GB", "en_US.UTF-8"})
        EXPECT_TRUE(IsEnglishLocale(english));
    for (const char* other : {"", "e", "de", "eng", "enx", "fr_en"}) EXPECT_FALSE(IsEnglishLocale(other));
}

TEST(StringsFile, OnlyThePrintersOwnHostServesIt) {
    struct Case {
        const char* uri;
        const char* printerHost;
        bool allowed;
    };
    // An address is accepted if it is a path starting with a slash or has one of the schemes http,
    // https, ipp and ipps together with the printer's whole host name. IPv6 brackets are not part
    // of the host. A longer name that begins with the printer's, a name before an @ or after a
    // question mark, a port that is empty or not a number, and an unclosed bracket are all
    // refused. An empty host is refused even if the printer's host is empty too.
    const Case cases[] = {
        {"http://printer.test:631/strings/de.strings", "printer.test", true},
        {"IPP://Printer.Test/strings/de.strings", "printer.test", true},
        {"http://printer.test", "printer.test", true},
        {"/strings/de.strings", "printer.test", true},
        {"http://[fe80::1%25eth0]:631/x", "fe80::1%25eth0", true},
        {"https://printer.test/strings/de.strings", "printer.test", true},
        {"IPPS://printer.test:8631/strings/de.strings", "printer.test", true},
        {"https://evil.test/strings/de.strings", "printer.test", false},
        {"ftp://printer.test/x", "printer.test", false},
        {"http://evil.test/x", "printer.test", false},
        {"http://printer.test.evil.test/x", "printer.test", false},
        {"http://printer.test@evil.test/x", "printer.test", false},
        {"http://evil.test?printer.test", "printer.test", false},
        {"http://printer.test:80x/x", "printer.test", false},
        {"http://printer.test:/x", "printer.test", false},
        {"http://[printer.test/x", "printer.test", false},
        {"http:///x", "", false},
        {"printer.test/x", "printer.test", false},
        {"", "printer.test", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPrintersOwnStringsUri(c.uri, c.printerHost), c.allowed) << c.uri;
}

}  // namespace
}  // namespace ippbridge::test
