// Protocol words compared without ASCII letter case.
#include "base/ascii_case.h"

#include <gtest/gtest.h>

namespace {

using corvane::base::EqualsIgnoringCase;
using corvane::base::StartsWithIgnoringCase;

// Usable where a constant is needed (tables of protocol words).
static_assert(EqualsIgnoringCase("ZID", "zid") && !EqualsIgnoringCase("ZID", "ZIP"));
static_assert(StartsWithIgnoringCase("SNMPv1://host", "snmpv1://"));

TEST(AsciiCase, EqualsIgnoresOnlyAsciiLetterCase) {
    EXPECT_TRUE(EqualsIgnoringCase("Printer.Example", "printer.EXAMPLE"));
    EXPECT_TRUE(EqualsIgnoringCase("", ""));
    EXPECT_FALSE(EqualsIgnoringCase("auth", "auth-int"));
    EXPECT_FALSE(EqualsIgnoringCase("auth-int", "auth"));
    EXPECT_FALSE(EqualsIgnoringCase("[", "{"));                // only letters are lowered: '[' | 0x20 is '{'
    EXPECT_FALSE(EqualsIgnoringCase("\xC3\x84", "\xC3\xA4"));  // UTF-8 letters compare as bytes
    EXPECT_TRUE(EqualsIgnoringCase(std::string_view("a\0B", 3), std::string_view("A\0b", 3)));
}

TEST(AsciiCase, StartsWithIsBoundedByTheText) {
    EXPECT_TRUE(StartsWithIgnoringCase("IPP://printer", "ipp://"));
    EXPECT_TRUE(StartsWithIgnoringCase("anything", ""));
    EXPECT_FALSE(StartsWithIgnoringCase("ipp:/", "ipp://"));
    EXPECT_FALSE(StartsWithIgnoringCase("http://printer", "ipp://"));
}

}  // namespace
