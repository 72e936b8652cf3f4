/*
 * Turns XML text into a tree of nodes and converts single values to and from text for the
 * templates in the header. XmlParser walks the input once by recursive descent, with one cursor
 * shared by its methods; each takes up where the last one stopped, and a false result passes
 * straight up and ends the parse. The resulting tree keeps element names, order and leaf text,
 * while attributes and comments are read past and dropped. The number and escape helpers work in
 * pairs: what the writing side emits has to be accepted by the reading side.
 */
#include "framework/ObjectXml.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Deeper documents are refused rather than risking the stack on a hostile text.
constexpr int kMaxDepth = 64;

class XmlParser {
  public:
    // Holds only a view, so the text must outlive the parser; names and content are copied into
    // the nodes.
    explicit XmlParser(std::string_view text) : _s(text) {}

    bool ParseDocument(ObjectXml::Node& root) {
        SkipMisc();
        if (!ParseElement(root, 0)) return false;
        SkipMisc();
        // Anything left after the root, such as a second element or stray text, makes the document
        // fail.
        return _i == _s.size();
    }

  private:
    bool AtEnd() const { return _i >= _s.size(); }
    // Near the end substr yields a shorter view, which simply compares unequal. The cursor must
    // never pass the size, because substr would then throw.
    bool StartsWith(std::string_view p) const { return _s.substr(_i, p.size()) == p; }
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    void SkipSpace() {
        while (!AtEnd() && IsSpace(_s[_i])) ++_i;
    }
    // Leaves the cursor where it was when the end mark is not found.
    bool SkipPast(std::string_view end) {
        const size_t at = _s.find(end, _i);
        if (at == std::string_view::npos) return false;
        _i = at + end.size();
        return true;
    }
    // Declarations, comments and whitespace around the root.
    void SkipMisc() {
        for (;;) {
            SkipSpace();
            if (StartsWith("<?")) {
                // An unterminated declaration leaves the cursor on its '<', so ParseElement then
                // fails on the missing name, or the final end check does.
                if (!SkipPast("?>")) return;
            } else if (StartsWith("<!--")) {
                if (!SkipPast("-->")) return;
            } else {
                return;
            }
        }
    }
    static bool IsNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
    }
    // Bytes from 0x80 up count as name characters, so UTF-8 names pass through whole. An empty
    // name is a failure.
    bool ParseName(std::string& name) {
        const size_t start = _i;
        while (!AtEnd() && IsNameChar(_s[_i])) ++_i;
        name.assign(_s.substr(start, _i - start));
        return !name.empty();
    }
    // Expects a code point up to 0x10FFFF, which ParseEntity checks first. For example 0x20AC
    // takes the three-byte branch and gives E2 82 AC.
    static void AppendUtf8(std::string& out, uint32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // Entered with the cursor on '&'. For "&#x41;" the entity is "#x41", the digits are "41" in
    // base 16, and 'A' is appended.
    bool ParseEntity(std::string& out) {
        const size_t end = _s.find(';', _i);
        // The limit keeps a stray '&' from pairing with a semicolon far away: at most 11
        // characters may stand between the two.
        if (end == std::string_view::npos || end - _i > 12) return false;
        const std::string_view ent = _s.substr(_i + 1, end - _i - 1);
        _i = end + 1;
        if (ent == "lt")
            out += '<';
        else if (ent == "gt")
            out += '>';
        else if (ent == "amp")
            out += '&';
        else if (ent == "quot")
            out += '"';
        else if (ent == "apos")
            out += '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
            const bool hex = ent[1] == 'x' || ent[1] == 'X';
            const std::string digits(ent.substr(hex ? 2 : 1));
            if (digits.empty()) return false;
            char* stop = nullptr;
            const unsigned long cp = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
            // strtoul stops at the first character it cannot use, so anything but the terminator
            // there means malformed digits.
            if (*stop != '\0' || cp > 0x10FFFF) return false;
            AppendUtf8(out, static_cast<uint32_t>(cp));
        } else {
            return false;
        }
        return true;
    }
    // On success the cursor rests on the '>' or '/' that ended the list, and ParseElement relies
    // on that. Nodes have no place for attributes, so only their form is checked.
    bool SkipAttributes() {
        for (;;) {
            SkipSpace();
            if (AtEnd()) return false;
            const char c = _s[_i];
            if (c == '>' || c == '/') return true;
            std::string name;
            if (!ParseName(name)) return false;
            SkipSpace();
            if (AtEnd() || _s[_i] != '=') return false;
            ++_i;
            SkipSpace();
            if (AtEnd() || (_s[_i] != '"' && _s[_i] != '\'')) return false;
            const char quote = _s[_i++];
            // Searching for the same quote character lets a value contain '>', '/' or the other
            // kind of quote without ending the tag.
            const size_t close = _s.find(quote, _i);
            if (close == std::string_view::npos) return false;
            _i = close + 1;
        }
    }
    bool ParseElement(ObjectXml::Node& node, int depth) {
        // The root has depth 0, so 65 nested levels are accepted and the 66th is refused.
        if (depth > kMaxDepth || AtEnd() || _s[_i] != '<') return false;
        ++_i;
        if (!ParseName(node.Name) || !SkipAttributes()) return false;
        if (StartsWith("/>")) {
            _i += 2;
            return true;
        }
        ++_i;  // '>'
        std::string text;
        // The tests run from specific to general: closing tags, comments and CDATA also begin with
        // '<' and have to be recognised before the child element branch.
        for (;;) {
            if (AtEnd()) return false;
            if (StartsWith("</")) {
                _i += 2;
                std::string name;
                if (!ParseName(name) || name != node.Name) return false;
                SkipSpace();
                if (AtEnd() || _s[_i] != '>') return false;
                ++_i;
                // Whitespace between child elements is layout, not content.
                if (node.Children.empty()) node.Text = std::move(text);
                return true;
            }
            if (StartsWith("<!--")) {
                if (!SkipPast("-->")) return false;
            } else if (StartsWith("<![CDATA[")) {
                _i += 9;
                const size_t end = _s.find("]]>", _i);
                if (end == std::string_view::npos) return false;
                // CDATA is copied as it stands, so "&lt;" inside it stays four characters. It
                // joins any ordinary text before and after it.
                text.append(_s.substr(_i, end - _i));
                _i = end + 3;
            } else if (_s[_i] == '<') {
                node.Children.emplace_back();
                // The reference to the new child stays valid during the recursion, since that call
                // grows only the child's own list.
                if (!ParseElement(node.Children.back(), depth + 1)) return false;
            } else if (_s[_i] == '&') {
                if (!ParseEntity(text)) return false;
            } else {
                text += _s[_i++];
            }
        }
    }

    std::string_view _s;
    size_t _i = 0;
};

// Returns an owned string because the strto* functions need a terminated buffer, which a view does
// not promise.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\n' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\n' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

bool ObjectXml::Parse(std::string_view text, Node& root) {
    XmlParser parser(text);
    // Parsing into a local node leaves the caller's root untouched on failure.
    Node node;
    if (!parser.ParseDocument(node)) return false;
    root = std::move(node);
    return true;
}

// Appends to what is already in out. The parser's entity branch turns each of these forms back
// into the original character.
void ObjectXml::AppendEscaped(std::string& out, std::string_view text) {
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // Control characters become numeric references, so a line break is written as
                // "&#10;". The cast matters where char is signed: UTF-8 bytes would be negative
                // and fall into this branch.
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "&#" + std::to_string(static_cast<unsigned char>(c)) + ';';
                } else {
                    out += c;
                }
        }
    }
}

bool ObjectXml::ParseSigned(std::string_view text, int64_t min, int64_t max, int64_t& out) {
    const std::string s = Trimmed(text);
    if (s.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
    // number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    // The caller's bounds narrow the result to its own type: with -128 to 127, "200" converts but
    // is refused. out is written only on success.
    if (*end != '\0' || errno == ERANGE || v < min || v > max) return false;
    out = v;
    return true;
}

bool ObjectXml::ParseUnsigned(std::string_view text, uint64_t max, uint64_t& out) {
    const std::string s = Trimmed(text);
    // strtoull accepts a minus sign and wraps, turning "-1" into 18446744073709551615, so the sign
    // is refused beforehand.
    if (s.empty() || s[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (*end != '\0' || errno == ERANGE || v > max) return false;
    out = v;
    return true;
}

bool ObjectXml::ParseDouble(std::string_view text, double& out) {
    const std::string s = Trimmed(text);
    // These spellings are the ones DoubleText writes, and they are matched with exact case.
    if (s == "NaN") {
        out = std::nan("");
        return true;
    }
    if (s == "INF" || s == "-INF") {
        out = s[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // strtod also takes hexadecimal numbers and its own spellings of infinity and NaN; those
    // letters are ruled out here, so only decimal forms go on.
    if (s.empty() || s.find_first_of("xXnNiI") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (*end != '\0') return false;
    out = v;
    return true;
}

std::string ObjectXml::DoubleText(double v, int digits) {
    // printf would spell these "nan" and "inf", which ParseDouble refuses.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    // Ample for the 9 and 17 digits the header asks for: "-1.7976931348623157e+308" is 24
    // characters.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    return buf;
}
