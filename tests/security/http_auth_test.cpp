/*
 * Checks both halves of HTTP authentication: reading the server's challenge headers, and building
 * the Authorization header that answers them. ParseChallenges appends what it reads to a vector,
 * ChooseChallenge points to the strongest entry that can be answered over the given channel, and
 * DigestAuthorization or BasicAuthorization forms the answer or returns nothing. The client nonce
 * and the nonce count are passed in by the caller, so the answers are repeatable and can be
 * compared with the RFC examples.
 */
#include "security/http_auth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace corvane::security;

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. When nothing was
// parsed, the failure is recorded and an empty Challenge comes back, so front() is not called on
// an empty vector.
Challenge ParseOne(std::string_view header) {
    std::vector<Challenge> challenges;
    EXPECT_TRUE(ParseChallenges(header, challenges)) << header;
    EXPECT_EQ(challenges.size(), 1u) << header;
    return challenges.empty() ? Challenge{} : challenges.front();
}

// RFC 7616 section 3.9.1: the same request answered with SHA-256 and MD5.
constexpr char kRfcChallengeParameters[] =
    "realm=\"http-auth@example.org\", qop=\"auth, auth-int\", "
    "nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", "
    "opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
// The fixed client nonce makes the hash predictable, and the count 1 appears in the header as
// nc=00000001.
constexpr DigestRequest kRfcRequest{"GET", "/dir/index.html", "f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ",
                                    1};

// Builds the whole expected header, so the order of the fields and which values are quoted are
// part of the comparison: algorithm, nc and qop stand without quotes.
std::string RfcAuthorization(std::string_view algorithm, std::string_view response) {
    return "Digest username=\"Mufasa\", realm=\"http-auth@example.org\", uri=\"/dir/index.html\", "
           "algorithm=" +
           std::string(algorithm) +
           ", nonce=\"7ypf/xlj9XXwfDPEoM4URrv/xwf94BcCAzFZH4GiTo0v\", nc=00000001, "
           "cnonce=\"f2/wE4q74E6zIJEtWaHKaf5wv/H5QzzpXusqGemxURZJ\", qop=auth, response=\"" +
           std::string(response) + "\", opaque=\"FQhe/qaU925kfnzjCev0ciny7QMkPqMAFRtzCUYo5tdS\"";
}

TEST(DigestAuthorization, AnswersTheRfc7616ExamplesByteForByte) {
    const Secret password("Circle of Life");
    const Challenge sha256 =
        ParseOne(std::string("Digest ") + kRfcChallengeParameters + ", algorithm=SHA-256");
    const Challenge md5 = ParseOne(std::string("Digest ") + kRfcChallengeParameters + ", algorithm=MD5");
    const auto sha256Header = DigestAuthorization(sha256, "Mufasa", password, kRfcRequest);
    const auto md5Header = DigestAuthorization(md5, "Mufasa", password, kRfcRequest);
    ASSERT_TRUE(sha256Header && md5Header);
    EXPECT_EQ(
        sha256Header->Reveal(),
        RfcAuthorization("SHA-256", "753927fa0e85d155564e2e272a28d1802ca10daf4496794697cf8db5856cb6c1"));
    EXPECT_EQ(md5Header->Reveal(), RfcAuthorization("MD5", "8ca523f5e9506fed4657c9700eebdbec"));
}

TEST(DigestAuthorization, SessionAndLegacyFormsAndTheNonceCount) {
    // The capital "Of" belongs to the RFC 2617 example. RFC 7616 writes "Circle of Life", which is
    // why the session case below makes its own Secret; mixing them up changes the response.
    const Secret password("Circle Of Life");
    // RFC 2617 section 3.5 (MD5 without an algorithm parameter, qop=auth).
    const Challenge rfc2617 = ParseOne(
        "Digest realm=\"testrealm@host.com\", qop=\"auth,auth-int\", "
        "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", opaque=\"5ccc069c403ebaf9f0171e9517f40e41\"");
    const auto answer =
        DigestAuthorization(rfc2617, "Mufasa", password, {"GET", "/dir/index.html", "0a4f113b", 1});
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->Reveal().find("response=\"6629fae49393a05397450978507c4ef1\""), std::string::npos);
    // The challenge named no algorithm, so MD5 is used but the answer does not name it either.
    EXPECT_EQ(answer->Reveal().find("algorithm"), std::string::npos);

    // Without qop the response leaves out nc and cnonce (and so does the header).
    const Challenge legacy =
        ParseOne("Digest realm=\"testrealm@host.com\", nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\"");
    const auto legacyAnswer =
        DigestAuthorization(legacy, "Mufasa", password, {"GET", "/dir/index.html", "0a4f113b", 1});
    ASSERT_TRUE(legacyAnswer);
    // Comparing the complete header also proves that qop, nc and cnonce are absent.
    EXPECT_EQ(legacyAnswer->Reveal(),
              "Digest username=\"Mufasa\", realm=\"testrealm@host.com\", uri=\"/dir/index.html\", "
              "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\", response=\"670fd8c2df070c60b045671b8b24ff02\"");

    // SHA-256-sess over the RFC 7616 values; the nonce count is 8 hex digits.
    const Challenge session =
        ParseOne(std::string("Digest ") + kRfcChallengeParameters + ", algorithm=SHA-256-sess");
    const auto sessionAnswer = DigestAuthorization(session, "Mufasa", Secret("Circle of Life"), kRfcRequest);
    ASSERT_TRUE(sessionAnswer);
    EXPECT_NE(sessionAnswer->Reveal().find(
                  "response=\"2fd51b3a77ad75bad6afad6003e818d767133c46d9e2749e7f5232ae1ea3efd7\""),
              std::string::npos);
    DigestRequest later = kRfcRequest;
    // 0x1A is 26 and must appear as 0000001a, in lower case and filled with zeros to eight digits.
    // Only this field is checked, so the password does not matter.
    later.nonceCount = 0x1A;
    const auto laterAnswer = DigestAuthorization(session, "Mufasa", Secret("x"), later);
    ASSERT_TRUE(laterAnswer);
    EXPECT_NE(laterAnswer->Reveal().find("nc=0000001a,"), std::string::npos);
}

// Nearly all refusals start from the same minimal challenge and change one thing, so a failing
// line points to its cause. The last case shows that quotes, unlike line breaks, are escaped and
// accepted.
TEST(DigestAuthorization, RefusesWhatItCannotAnswerSafely) {
    const Secret password("pw");
    const DigestRequest request{"POST", "/ipp/print", "abcdef", 1};
    const std::string nonce = "Digest realm=\"r\", nonce=\"n\"";
    EXPECT_FALSE(DigestAuthorization(ParseOne(nonce + ", algorithm=SHA-512-256"), "u", password, request));
    // With auth-int as the only qop offered there is no form left to answer, whereas the RFC
    // challenges above also offer auth.
    EXPECT_FALSE(DigestAuthorization(ParseOne(nonce + ", qop=auth-int"), "u", password, request));
    EXPECT_FALSE(DigestAuthorization(ParseOne("Digest realm=\"r\""), "u", password, request));  // no nonce
    EXPECT_FALSE(DigestAuthorization(ParseOne("Basic realm=\"r\""), "u", password, request));
    // A CR LF in the user name or the URI would end the header line and begin another, so such
    // input is refused instead of escaped.
    EXPECT_FALSE(DigestAuthorization(ParseOne(nonce), "u\r\nX-Injected: 1", password, request));
    EXPECT_FALSE(DigestAuthorization(ParseOne(nonce), "u", password, {"POST", "/a\r\nb", "abcdef", 1}));
    // Quotes in the user name and the realm stay inside their quoted-strings.
    const auto quoted =
        DigestAuthorization(ParseOne("Digest realm=\"a\\\"b\", nonce=\"n\""), "x\"y", password, request);
    ASSERT_TRUE(quoted);
    // The first 48 characters reach through "/ipp/", which covers both escaped values and stops
    // before the nonce and the response. The realm was unescaped to a"b by the parser and is
    // escaped again here.
    EXPECT_EQ(quoted->Reveal().substr(0, 48), "Digest username=\"x\\\"y\", realm=\"a\\\"b\", uri=\"/ipp/");
}

TEST(BasicAuthorization, OnlyOverAnEncryptedChannel) {
    // RFC 7617 section 2.
    const auto header = BasicAuthorization(Channel::Encrypted, "Aladdin", Secret("open sesame"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Reveal(), "Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==");
    EXPECT_FALSE(BasicAuthorization(Channel::Cleartext, "Aladdin", Secret("open sesame")));
    // The first colon separates user from password, so "Ala:ddin" would be read as the user "Ala".
    EXPECT_FALSE(BasicAuthorization(Channel::Encrypted, "Ala:ddin", Secret("open sesame")));
    EXPECT_FALSE(BasicAuthorization(Channel::Encrypted, "Aladdin", Secret("open\r\nsesame")));
    // "a:bc" has four bytes, one more than a full base64 group of three, so the last group needs
    // two padding signs.
    EXPECT_EQ(BasicAuthorization(Channel::Encrypted, "a", Secret("bc"))->Reveal(), "Basic YTpiYw==");
}

TEST(ChooseChallenge, PrefersDigestSha256AndOffersBasicOnlyWhenEncrypted) {
    std::vector<Challenge> challenges;
    ASSERT_TRUE(
        ParseChallenges("Basic realm=\"r\", Digest realm=\"r\", nonce=\"n\", algorithm=MD5", challenges));
    ASSERT_TRUE(ParseChallenges("Digest realm=\"r\", nonce=\"n\", algorithm=SHA-256", challenges));
    // The second call adds to the first one's result: Basic is at index 0, Digest with MD5 at 1
    // and Digest with SHA-256 at 2.
    ASSERT_EQ(challenges.size(), 3u);
    // The result points into the vector, so comparing addresses shows which entry was chosen. Each
    // pop_back below removes the current best and leaves the next choice.
    EXPECT_EQ(ChooseChallenge(challenges, Channel::Cleartext), &challenges[2]);
    challenges.pop_back();
    EXPECT_EQ(ChooseChallenge(challenges, Channel::Cleartext), &challenges[1]);
    challenges.pop_back();
    // Only Basic remains, and it is not offered over cleartext; the next line gets it from the
    // same vector once the channel is encrypted.
    EXPECT_EQ(ChooseChallenge(challenges, Channel::Cleartext), nullptr);
    EXPECT_EQ(ChooseChallenge(challenges, Channel::Encrypted), &challenges[0]);
    std::vector<Challenge> unanswerable;
    ASSERT_TRUE(ParseChallenges(
        "Digest nonce=\"n\", qop=auth-int, Negotiate, Digest nonce=\"m\", algorithm=X", unanswerable));
    // Each entry fails for a different reason: no usable qop, a scheme without an answer here, and
    // an unknown algorithm. Encryption does not change that.
    EXPECT_EQ(ChooseChallenge(unanswerable, Channel::Encrypted), nullptr);
}

// A comma separates challenges as well as the parameters of one challenge, so the parser must tell
// "title=" from a new scheme such as "Basic". The header also holds an empty list element, spaces
// around "=", names in capitals and a comma inside quotes.
TEST(ParseChallenges, ReadsSchemesParametersAndToken68) {
    std::vector<Challenge> challenges;
    ASSERT_TRUE(ParseChallenges(
        "Newauth realm=\"apps\", type=1, title=\"Login to \\\"apps\\\"\", Basic realm=\"simple\",,  "
        "Negotiate YIIBhwYGKwYBBQUCoIIBezCCAXeg==, DIGEST REALM = x ,NONCE=\"a,b\"",
        challenges));
    ASSERT_EQ(challenges.size(), 4u);
    // Scheme names are stored in lower case, so later comparisons need not care how the server
    // wrote them.
    EXPECT_EQ(challenges[0].scheme, "newauth");
    EXPECT_EQ(challenges[0].parameters.size(), 3u);
    EXPECT_EQ(challenges[0].Parameter("title"), "Login to \"apps\"");
    EXPECT_EQ(challenges[1].Parameter("realm"), "simple");
    // The trailing "==" belongs to the token and must not be taken for the "=" of a parameter.
    EXPECT_EQ(challenges[2].token68, "YIIBhwYGKwYBBQUCoIIBezCCAXeg==");
    EXPECT_EQ(challenges[3].scheme, "digest");
    EXPECT_EQ(challenges[3].Parameter("realm"), "x");
    EXPECT_EQ(challenges[3].Parameter("nonce"), "a,b");

    // Schemes alone, and an empty header.
    challenges.clear();
    ASSERT_TRUE(ParseChallenges("Negotiate, NTLM", challenges));
    EXPECT_EQ(challenges.size(), 2u);
    // An empty header is valid and adds nothing, so the two earlier entries remain.
    EXPECT_TRUE(ParseChallenges("", challenges));
    EXPECT_EQ(challenges.size(), 2u);
}

TEST(ParseChallenges, RefusesMalformedAndOversizedHeaders) {
    // Starts with a0 and adds kMaxChallengeParameters more, which makes exactly one too many. The
    // list of challenges below exceeds its limit by one in the same way.
    std::string manyParameters = "Digest a0=0";
    for (int i = 1; i <= static_cast<int>(kMaxChallengeParameters); ++i)
        manyParameters += ", a" + std::to_string(i) + "=0";
    std::string manyChallenges = "A";
    for (std::size_t i = 1; i <= kMaxChallenges; ++i) manyChallenges += ", A";
    const std::string cases[] = {
        "Digest realm=\"unterminated",
        "Digest realm=\"bad\\",
        "Digest realm=\"new\nline\"",
        "Digest a=1, realm=",
        "Digest realm=a b",
        "=x",
        "Digest\"x\"",
        std::string("Digest realm=\"nul\0\"", 18),
        manyParameters,
        manyChallenges,
        "Basic realm=\"" + std::string(kMaxChallengeHeader, 'x') + "\"",
    };
    for (const std::string& header : cases) {
        // The vector starts with one entry, so the size check below notices both additions and a
        // cleared list.
        std::vector<Challenge> challenges(1);
        EXPECT_FALSE(ParseChallenges(header, challenges)) << header.substr(0, 40);
        EXPECT_EQ(challenges.size(), 1u) << "nothing is appended from a refused header";
    }
}

}  // namespace
