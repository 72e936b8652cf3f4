/*
 * Maps C++ values to XML and back by choosing a branch for each type at compile time. Writing
 * recurses through WriteValue and appends to one string; reading first parses the whole text into
 * a Node tree, then ReadValue walks that tree. For classes both directions call the same Serialize
 * template, once with a Writer and once with a Reader, so a single field list serves both. The
 * branches of WriteValue and ReadValue mirror each other, and a change to the form of one type has
 * to be made in both.
 */
#pragma once
// The text form of the object store: an XML document of the object's public fields, element
// per field, which reads the same object back. A class takes part by listing its fields:
//
//     template <class A> void Serialize(A& a) { a("UUID", UUID); a("SoundSEVolume", SoundSEVolume); }
//
// Numbers, bools, texts, enumerations, vectors, maps and such classes nest freely. Reading
// ignores unknown elements, leaves missing ones at their defaults and fails as a whole on a
// value that does not parse.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class ObjectXml {
  public:
    // An element has either children or text: the parser leaves Text empty once there is a child.
    struct Node {
        std::string Name;
        std::string Text;
        std::vector<Node> Children;
        // A linear search in document order, so the first of several elements with the same name
        // wins. The pointer is valid only while the node's Children stay unchanged.
        const Node* Child(std::string_view name) const {
            for (const Node& c : Children)
                if (c.Name == name) return &c;
            return nullptr;
        }
    };

    // Field names go into the tags unescaped, so they must consist of characters the parser takes
    // as part of a name; a space would cut the name short.
    template <typename T>
    static std::string Write(const T& value) {
        std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
        WriteValue(out, RootName<T>(), value, 0);
        return out;
    }

    template <typename T>
    static bool TryRead(std::string_view text, T& out) {
        Node root;
        // The root name acts as a type check: a text written from a vector starts with "List" and
        // is refused when a map is asked for.
        if (!Parse(text, root) || root.Name != RootName<T>()) return false;
        // Reading fills a fresh value, so elements missing from the text get T's defaults, not
        // what out held before, and out changes only if everything parsed. T has to be default
        // constructible.
        T value{};
        if (!ReadValue(root, value)) return false;
        out = std::move(value);
        return true;
    }

    static bool Parse(std::string_view text, Node& root);
    static void AppendEscaped(std::string& out, std::string_view text);
    static bool ParseSigned(std::string_view text, int64_t min, int64_t max, int64_t& out);
    static bool ParseUnsigned(std::string_view text, uint64_t max, uint64_t& out);
    static bool ParseDouble(std::string_view text, double& out);
    static std::string DoubleText(double v, int digits);

  private:
    // These traits match whatever the allocator, and for maps whatever the comparator.
    template <typename T>
    struct IsVector : std::false_type {};
    template <typename T, typename A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
    template <typename T>
    struct IsMap : std::false_type {};
    template <typename K, typename V, typename C, typename A>
    struct IsMap<std::map<K, V, C, A>> : std::true_type {};

    // The name becomes part of the stored form. After a change to a class's XmlName, TryRead
    // refuses texts written under the old one.
    template <typename T>
    static const char* RootName() {
        if constexpr (requires { T::XmlName; }) {
            return T::XmlName;
        } else if constexpr (IsVector<T>::value) {
            return "List";
        } else if constexpr (IsMap<T>::value) {
            return "Dictionary";
        } else {
            return "Value";
        }
    }

    // Emits the fields in the order Serialize lists them. Reading finds them by name, so
    // reordering the list keeps older texts readable.
    struct Writer {
        std::string& out;
        int depth;
        template <typename F>
        void operator()(const char* name, const F& field) {
            WriteValue(out, name, field, depth);
        }
    };
    // The first failure sticks: later fields are skipped, and ok carries the result out of
    // Serialize, whose own return value is not used.
    struct Reader {
        const Node& node;
        bool ok = true;
        template <typename F>
        void operator()(const char* name, F& field) {
            if (!ok) return;
            // A missing element leaves both the field and ok as they were, while one that is
            // present but malformed clears ok.
            if (const Node* child = node.Child(name)) ok = ReadValue(*child, field);
        }
    };

    // Two spaces per level. Between elements the parser drops this whitespace again.
    static void Indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth) * 2, ' '); }

    // The order of the branches matters: bool is also an integral type and would be written as 1
    // or 0 if tested later. Leaf values stay on the line of their tags, since whitespace inside
    // them would become part of a text.
    template <typename T>
    static void WriteValue(std::string& out, const char* name, const T& v, int depth) {
        Indent(out, depth);
        out += '<';
        out += name;
        out += '>';
        if constexpr (std::is_same_v<T, bool>) {
            out += v ? "true" : "false";
        } else if constexpr (std::is_enum_v<T>) {
            // Stored as a number, so renumbering the enumerators changes what existing texts mean.
            out += std::to_string(static_cast<std::underlying_type_t<T>>(v));
        } else if constexpr (std::is_integral_v<T>) {
            // to_string has no char overload, so small integer types are promoted and come out as
            // numbers, not as characters.
            out += std::to_string(v);
        } else if constexpr (std::is_floating_point_v<T>) {
            // 9 and 17 significant digits are enough to tell neighbouring float and double values
            // apart; 0.1f is written as 0.100000001.
            out += DoubleText(static_cast<double>(v), std::is_same_v<T, float> ? 9 : 17);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            // Takes whatever converts to a string view, whereas ReadValue handles std::string
            // alone.
            AppendEscaped(out, v);
        } else if constexpr (IsVector<T>::value) {
            // An empty vector still gets this line break and indent. Reading ignores the text and
            // finds no items.
            out += '\n';
            for (const auto& item : v) WriteValue(out, "Item", item, depth + 1);
            Indent(out, depth);
        } else if constexpr (IsMap<T>::value) {
            out += '\n';
            // Entries come out in the map's key order. Each one adds two levels of elements, Entry
            // and then Key or Value, which counts towards the parser's depth limit.
            for (const auto& [key, value] : v) {
                Indent(out, depth + 1);
                out += "<Entry>\n";
                WriteValue(out, "Key", key, depth + 2);
                WriteValue(out, "Value", value, depth + 2);
                Indent(out, depth + 1);
                out += "</Entry>\n";
            }
            Indent(out, depth);
        } else {
            out += '\n';
            Writer w{out, depth + 1};
            const_cast<T&>(v).Serialize(w);  // Serialize only reads through a Writer
            Indent(out, depth);
        }
        out += "</";
        out += name;
        out += ">\n";
    }

    template <typename T>
    static bool ReadValue(const Node& node, T& v) {
        if constexpr (std::is_same_v<T, bool>) {
            // Compared exactly: unlike numbers, the text is not trimmed, and "1" is refused.
            if (node.Text == "true") {
                v = true;
            } else if (node.Text == "false") {
                v = false;
            } else {
                return false;
            }
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            // Going through the underlying type applies its range check, so 300 fails for an enum
            // based on uint8_t. A number in range that matches no enumerator is accepted.
            std::underlying_type_t<T> n{};
            if (!ReadValue(node, n)) return false;
            v = static_cast<T>(n);
            return true;
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            int64_t n = 0;
            // The limits of T are checked before the cast below, so a number too large for the
            // field fails and is not cut down.
            if (!ParseSigned(node.Text, static_cast<int64_t>(std::numeric_limits<T>::min()),
                             static_cast<int64_t>(std::numeric_limits<T>::max()), n)) {
                return false;
            }
            v = static_cast<T>(n);
            return true;
        } else if constexpr (std::is_integral_v<T>) {
            uint64_t n = 0;
            if (!ParseUnsigned(node.Text, static_cast<uint64_t>(std::numeric_limits<T>::max()), n))
                return false;
            v = static_cast<T>(n);
            return true;
        } else if constexpr (std::is_floating_point_v<T>) {
            // Floats are parsed as double as well and then narrowed.
            double d = 0;
            if (!ParseDouble(node.Text, d)) return false;
            v = static_cast<T>(d);
            return true;
        } else if constexpr (std::is_same_v<T, std::string>) {
            v = node.Text;
            return true;
        } else if constexpr (IsVector<T>::value) {
            // An element that is present replaces the default contents, even when it holds no
            // items.
            v.clear();
            for (const Node& child : node.Children) {
                if (child.Name != "Item") continue;
                // A separate item also works for vector<bool>, whose elements cannot be bound to a
                // plain bool reference.
                typename T::value_type item{};
                if (!ReadValue(child, item)) return false;
                v.push_back(std::move(item));
            }
            return true;
        } else if constexpr (IsMap<T>::value) {
            v.clear();
            for (const Node& child : node.Children) {
                if (child.Name != "Entry") continue;
                const Node* k = child.Child("Key");
                const Node* val = child.Child("Value");
                typename T::key_type key{};
                typename T::mapped_type value{};
                // An entry without a key or a value fails the whole read, unlike a missing class
                // field.
                if (!k || !val || !ReadValue(*k, key) || !ReadValue(*val, value)) return false;
                // When a key occurs twice the later entry wins.
                v.insert_or_assign(std::move(key), std::move(value));
            }
            return true;
        } else {
            // A class with no child elements reads successfully and keeps its defaults.
            Reader r{node};
            v.Serialize(r);
            return r.ok;
        }
    }
};
