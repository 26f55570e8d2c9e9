// WWW-Authenticate: 1#challenge, challenge = auth-scheme [ 1*SP ( token68 /
// #auth-param ) ], auth-param = token BWS "=" BWS ( token / quoted-string ).
// A comma ends a parameter; what follows it is another parameter when it reads
// "token =", else the next challenge.
#include <cctype>

#include "security/http_auth.h"

namespace corvane::security {
namespace {

// std::isalnum is undefined for negative values, hence the cast. The view made from the literal
// leaves out its terminator, so a NUL in the header is not a token character.
bool TokenChar(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte)) return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// '=' is left out because it may only stand at the end, where Reader::Token68 takes it separately.
bool Token68Char(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isalnum(byte) || std::string_view("-._~+/").find(c) != std::string_view::npos;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// A cursor over the header text. Tokens are returned as views into that text, so they last only as
// long as it does. Position and Rewind let a caller try one reading and then fall back to another.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool AtEnd() const { return position_ >= text_.size(); }
    // The '\0' at the end matches no token or separator, so most callers can test the character
    // directly. A NUL in the text looks the same, which is why Consume also tests AtEnd.
    char Peek() const { return AtEnd() ? '\0' : text_[position_]; }
    std::size_t Position() const { return position_; }
    void Rewind(std::size_t position) { position_ = position; }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t')) ++position_;
    }
    // Spaces, tabs and empty list elements.
    void SkipSeparators() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == ',')) ++position_;
    }
    bool Consume(char c) {
        if (Peek() != c || AtEnd()) return false;
        ++position_;
        return true;
    }
    // Gives an empty view and stays in place when no token character is next.
    std::string_view Token() {
        const std::size_t start = position_;
        while (!AtEnd() && TokenChar(Peek())) ++position_;
        return text_.substr(start, position_ - start);
    }
    // token68 = 1*( ALPHA / DIGIT / "-" / "." / "_" / "~" / "+" / "/" ) *"="
    std::string_view Token68() {
        const std::size_t start = position_;
        while (!AtEnd() && Token68Char(Peek())) ++position_;
        // At least one character must come before any '=', so a lone "==" is not a token68.
        if (position_ == start) return {};
        while (!AtEnd() && Peek() == '=') ++position_;
        return text_.substr(start, position_ - start);
    }
    // A quoted-string without its quotes and escapes; false when it is not
    // closed or holds a control character other than a tab.
    bool QuotedString(std::string& value) {
        if (!Consume('"')) return false;
        while (!AtEnd()) {
            char c = text_[position_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (AtEnd()) return false;
                // The character after a backslash is taken as it is, so an escaped quote joins the
                // value and does not close the string. It still has to pass the control character
                // check below.
                c = text_[position_++];
            }
            const auto byte = static_cast<unsigned char>(c);
            if ((byte < 0x20 && c != '\t') || byte == 0x7F) return false;
            value += c;
        }
        return false;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// Reads "name = value" at the reader's position; false (position kept) when
// what is there is not a parameter.
bool ReadParameter(Reader& reader, std::pair<std::string, std::string>& parameter, bool& malformed) {
    // Kept so that the name of the next scheme can be read again. In `Basic realm="a", Digest
    // nonce="b"` the token Digest is followed by 'n' and not '=', so the reader goes back to its
    // start.
    const std::size_t start = reader.Position();
    const std::string_view name = reader.Token();
    reader.SkipSpace();
    if (name.empty() || !reader.Consume('=')) {
        reader.Rewind(start);
        return false;
    }
    reader.SkipSpace();
    std::string value;
    if (reader.Peek() == '"') {
        // Set only after "name =" was seen, which lets the caller tell a broken parameter from
        // something that is no parameter. An empty quoted-string is valid; an empty token is not.
        malformed = !reader.QuotedString(value);
    } else {
        value = reader.Token();
        malformed = value.empty();
    }
    // Names are lowered so that the exact comparison in Challenge::Parameter finds them; values
    // keep their case.
    parameter = {Lower(name), std::move(value)};
    return !malformed;
}

// Reads the parameters (or token68) after a scheme into `challenge`.
bool ReadChallengeBody(Reader& reader, Challenge& challenge) {
    const std::size_t start = reader.Position();
    const std::string_view token68 = reader.Token68();
    reader.SkipSpace();
    // Taken as token68 only when it ends in '=' and a comma or the end follows. For `realm="a"`
    // the attempt yields "realm=" with a quote next, so the reader goes back and reads parameters.
    if (!token68.empty() && (reader.AtEnd() || reader.Peek() == ',') && token68.back() == '=') {
        challenge.token68 = token68;
        return true;
    }
    reader.Rewind(start);
    for (;;) {
        std::pair<std::string, std::string> parameter;
        bool malformed = false;
        // Something that is no parameter ends this body successfully, with the reader left where
        // the next scheme may start. A malformed parameter fails the whole header.
        if (!ReadParameter(reader, parameter, malformed)) return !malformed;
        // Tested before adding, so exactly the maximum is accepted and one more fails.
        if (challenge.parameters.size() == kMaxChallengeParameters) return false;
        challenge.parameters.push_back(std::move(parameter));
        reader.SkipSpace();
        if (reader.AtEnd()) return true;
        if (!reader.Consume(',')) return false;
        // After a trailing comma nothing is left, ReadParameter finds an empty name, and the body
        // ends as valid.
        reader.SkipSeparators();
    }
}

}  // namespace

// Compares exactly, so `name` must be in lower case. The first of several equal names wins, and
// the view returned points into this challenge.
std::optional<std::string_view> Challenge::Parameter(std::string_view name) const {
    for (const auto& [key, value] : parameters) {
        if (key == name) return std::string_view(value);
    }
    return std::nullopt;
}

// Collects into a local list and appends only when the whole header is valid, so a failure leaves
// `challenges` as it was. Results of several headers can be gathered in one vector. An empty
// header succeeds and adds nothing.
bool ParseChallenges(std::string_view header, std::vector<Challenge>& challenges) {
    if (header.size() > kMaxChallengeHeader) return false;
    std::vector<Challenge> parsed;
    Reader reader(header);
    reader.SkipSeparators();
    while (!reader.AtEnd()) {
        const std::string_view scheme = reader.Token();
        if (scheme.empty() || parsed.size() == kMaxChallenges) return false;
        Challenge challenge;
        challenge.scheme = Lower(scheme);
        // A scheme may stand alone: in `Negotiate, Basic realm="a"` the first challenge has
        // neither parameters nor token68.
        if (!reader.AtEnd() && reader.Peek() != ',') {
            // Only a space or tab may follow the scheme here, so "Basic=x" is refused.
            if (reader.Peek() != ' ' && reader.Peek() != '\t') return false;
            reader.SkipSpace();
            if (!ReadChallengeBody(reader, challenge)) return false;
        }
        parsed.push_back(std::move(challenge));
        reader.SkipSeparators();
    }
    // The limit covers earlier headers' challenges too, not just those parsed in this call.
    if (challenges.size() + parsed.size() > kMaxChallenges) return false;
    for (Challenge& challenge : parsed) challenges.push_back(std::move(challenge));
    return true;
}

}  // namespace corvane::security
