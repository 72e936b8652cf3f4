/*
 * Reads the parameter asset from JSON into a ParameterContainer and answers mission lookups from
 * it. Load fetches the text; FromJson parses it and walks the sections through one Reader, which
 * keeps the path of the failing entry with a message. The Reader's checks return false on failure,
 * so they chain with || and the first bad entry ends the read. An absent member keeps the default
 * already in its target, while an unknown one is refused. Values gather in a local container and
 * reach the caller only after full success, so a failed Load leaves the published Inst in place.
 */
#include "persistence/ParameterContainer.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Resources.h"

using nlohmann::json;

namespace {

// The DOM parser, keeping the parser's own message (it names line and column) instead of throwing.
struct QuietDomParser : nlohmann::detail::json_sax_dom_parser<json> {
    std::string message;
    explicit QuietDomParser(json& root) : json_sax_dom_parser(root, false) {}
    // Hides the base's handler instead of overriding it; it is reached because sax_parse is a
    // template over the handler's type. It sets no flag of the base, so the false it returns,
    // passed on by sax_parse, is what marks the text as bad.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        message = ex.what();
        return false;
    }
};

class Reader {
  public:
    explicit Reader(std::string_view file) : _file(file) {}
    const std::string& Error() const { return _error; }

    // Returns false whatever happens, so a check can report and leave in one statement. With file
    // "p.json" and entry "Coin.CubeValue" the text starts "p.json: Coin.CubeValue: ".
    bool Fail(const std::string& entry, const std::string& what) {
        _error = _file + ": " + (entry.empty() ? std::string("top level") : entry) + ": " + what;
        return false;
    }

    // Refusing unlisted keys turns a misspelt name into an error; otherwise it would pass as
    // absent and quietly leave the default. Presence is not checked here.
    bool Object(const json& j, const std::string& entry, std::initializer_list<const char*> keys) {
        if (!j.is_object()) return Fail(entry, "expected an object");
        for (const auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : keys) known = known || key == k;
            if (!known) return Fail(Join(entry, key), "unknown entry");
        }
        return true;
    }

    // out is written only when a value passes, so a missing key or a failure leaves the caller's
    // default.
    bool Int(const json& obj, const char* key, const std::string& entry, int32_t& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string name = Join(entry, key);
        // The test goes by how the number is written: 3 passes, 3.0 is a floating-point value and
        // is refused.
        if (!it->is_number_integer()) return Fail(name, "expected a whole number");
        // Unsigned values are compared in their own type first. Read as int64_t,
        // 18446744073709551615 would turn into -1 and slip through the range test below.
        if (it->is_number_unsigned()) {
            auto v = it->get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
                return Fail(name, "out of the 32-bit range");
            out = static_cast<int32_t>(v);
            return true;
        }
        auto v = it->get<int64_t>();
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return Fail(name, "out of the 32-bit range");
        out = static_cast<int32_t>(v);
        return true;
    }

    bool Float(const json& obj, const char* key, const std::string& entry, float& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_number()) return Fail(Join(entry, key), "expected a number");
        double v = it->get<double>();
        // Tested after narrowing, because 1e39 is finite as a double but infinite as a float.
        if (!std::isfinite(static_cast<float>(v))) return Fail(Join(entry, key), "out of range");
        out = static_cast<float>(v);
        return true;
    }

    // The test runs on out even when the key is absent, so the default must be above 0 as well. A
    // tiny value such as 1e-50 narrows to 0 and is refused too. On that failure out already holds
    // the refused number.
    bool Positive(const json& obj, const char* key, const std::string& entry, float& out) {
        if (!Float(obj, key, entry, out)) return false;
        if (!(out > 0)) return Fail(Join(entry, key), "must be greater than 0");
        return true;
    }

    bool Text(const json& obj, const char* key, const std::string& entry, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        if (!it->is_string()) return Fail(Join(entry, key), "expected a text");
        out = it->get<std::string>();
        return true;
    }

    // A colour written "#rrggbb".
    bool Colour(const json& obj, const char* key, const std::string& entry, uint32_t& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string name = Join(entry, key);
        if (!it->is_string()) return Fail(name, "expected a colour such as \"#3b82f6\"");
        const std::string v = it->get<std::string>();
        uint32_t c = 0;
        // Exactly '#' and six digits; short forms and an alpha pair fail on length before any
        // digit is looked at.
        bool ok = v.size() == 7 && v[0] == '#';
        for (size_t i = 1; ok && i < v.size(); ++i) {
            const char ch = v[i];
            const int d = ch >= '0' && ch <= '9'   ? ch - '0'
                          : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                          : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                   : -1;
            ok = d >= 0;
            // Each digit pushes the earlier ones up four bits: "#3b82f6" goes 0x3, 0x3b, 0x3b8 and
            // ends as 0x3b82f6, red in the high byte. A bad digit adds 0, and the result is then
            // dropped because ok is false.
            c = c << 4 | static_cast<uint32_t>(d < 0 ? 0 : d);
        }
        if (!ok) return Fail(name, "expected a colour such as \"#3b82f6\", not " + it->dump());
        out = c;
        return true;
    }

    // An enumeration written by a name of its table or by the number of a value there.
    template <typename E, size_t N>
    bool Enum(const json& obj, const char* key, const std::string& entry,
              const platform::EnumTable<E, N>& names, E& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        const std::string name = Join(entry, key);
        // Names match exactly, case included. Numbers are compared at 64 bits, so 4294967396 does
        // not wrap round to 100 and pass as Meat.
        for (const auto& [value, text] : names) {
            if ((it->is_string() && it->get<std::string>() == text) ||
                (it->is_number_integer() && it->get<int64_t>() == static_cast<int64_t>(value))) {
                out = value;
                return true;
            }
        }
        return Fail(name, "unknown value " + it->dump());
    }

    // Builds the dotted path used in messages; with Index it gives, for example,
    // "SkinData[2].Shirt", counted from 0.
    static std::string Join(const std::string& entry, const std::string& key) {
        return entry.empty() ? key : entry + "." + key;
    }
    static std::string Index(const std::string& entry, size_t i) {
        return entry + "[" + std::to_string(i) + "]";
    }

  private:
    std::string _file;
    std::string _error;
};

// Writes straight into gs, so a failure can leave it half filled; the caller must then discard it,
// as FromJson does with its local container.
bool ReadGameSettings(Reader& r, const json& j, const std::string& entry, GameSettings& gs) {
    if (!r.Object(
            j, entry,
            {"CameraBlendTime", "ResultWinWaitTime", "ResultLoseWaitTime", "Sensitivity", "ActionInterval",
             "MoneyPayInterval", "MoneyPayMoveTime", "GenerateTime", "PayCount", "PriceData"}))
        return false;
    // Sensitivity goes through Float, not Positive, so zero and negative values are accepted for
    // it alone among these floats.
    if (!r.Positive(j, "CameraBlendTime", entry, gs.CameraBlendTime) ||
        !r.Positive(j, "ResultWinWaitTime", entry, gs.ResultWinWaitTime) ||
        !r.Positive(j, "ResultLoseWaitTime", entry, gs.ResultLoseWaitTime) ||
        !r.Float(j, "Sensitivity", entry, gs.Sensitivity) ||
        !r.Positive(j, "ActionInterval", entry, gs.ActionInterval) ||
        !r.Positive(j, "MoneyPayInterval", entry, gs.MoneyPayInterval) ||
        !r.Positive(j, "MoneyPayMoveTime", entry, gs.MoneyPayMoveTime) ||
        !r.Positive(j, "GenerateTime", entry, gs.GenerateTime) || !r.Int(j, "PayCount", entry, gs.PayCount))
        return false;
    // Payments are split into PayCount chunks; none would leave nothing to divide by.
    if (gs.PayCount < 1) return r.Fail(Reader::Join(entry, "PayCount"), "must be at least 1");

    auto prices = j.find("PriceData");
    if (prices == j.end()) return true;
    const std::string pricesEntry = Reader::Join(entry, "PriceData");
    if (!prices->is_array()) return r.Fail(pricesEntry, "expected a list of {\"Key\", \"Value\"} entries");
    for (size_t i = 0; i < prices->size(); ++i) {
        const json& e = (*prices)[i];
        const std::string name = Reader::Index(pricesEntry, i);
        if (!r.Object(e, name, {"Key", "Value"})) return false;
        // Key is required because a missing one would file the price under undefined. A missing
        // Value is accepted and reads as 0.
        if (!e.contains("Key")) return r.Fail(name, "missing Key");
        ItemID key = ItemID::undefined;
        int32_t value = 0;
        if (!r.Enum(e, "Key", name, ItemIDNames, key) || !r.Int(e, "Value", name, value)) return false;
        gs.PriceData.Add(key, value);
    }
    return true;
}

}  // namespace

ParameterContainer::~ParameterContainer() {
    // Only the published container clears the pointer; destroying another one must not unpublish
    // it.
    if (Inst == this) Inst = nullptr;
}

const MissionData& ParameterContainer::GetMissionData(MissionData::TYPE type) {
    // The index is built on the first lookup and not refreshed here, so missions added to the list
    // later are not found. try_emplace keeps the first mission of a type if the list holds
    // several.
    if (!_missionDic) {
        _missionDic.emplace();
        for (const auto& m : DailyMissionDataList) _missionDic->try_emplace(m.Type, m);
    }
    auto it = _missionDic->find(type);
    if (it != _missionDic->end()) return it->second;
    platform::Debug::LogError(std::string("ParameterContainer: no daily mission of type ") + ToString(type));
    _missingMission = MissionData{};
    _missingMission.Type = type;
    return _missingMission;
}

// Scans the list instead of the index, so FromJson can call it while the list is still growing
// without fixing the index too early.
bool ParameterContainer::HasMissionData(MissionData::TYPE type) {
    for (const auto& m : DailyMissionDataList)
        if (m.Type == type) return true;
    return false;
}

bool ParameterContainer::FromJson(std::string_view text, std::string_view fileName, ParameterContainer& out,
                                  std::string& error) {
    Reader r(fileName);
    json root;
    QuietDomParser parser(root);
    if (!json::sax_parse(text, &parser) || parser.is_errored()) {
        // Called for its message only; the empty entry makes it read "top level".
        r.Fail("", "not valid JSON (" + parser.message + ")");
        error = r.Error();
        return false;
    }

    ParameterContainer pc;
    // The common exit once parsing is done: it takes the result of a check or of Fail, and touches
    // error only on failure and out only on success.
    auto done = [&](bool ok) {
        if (!ok) {
            error = r.Error();
            return false;
        }
        // Replaces out as a whole, so a section absent from the text ends up with defaults, not
        // with what out held before.
        out = pc;
        return true;
    };
    if (!r.Object(root, "", {"Coin", "SkinData", "DailyMissionDataList", "RankingData", "GameSetting"}))
        return done(false);

    // Absent is fine, but a section written as null is present and fails the object check.
    if (auto it = root.find("Coin"); it != root.end()) {
        if (!r.Object(*it, "Coin", {"ClearBonus", "CubeValue"}) ||
            !r.Int(*it, "ClearBonus", "Coin", pc.Coin.ClearBonus) ||
            !r.Int(*it, "CubeValue", "Coin", pc.Coin.CubeValue))
            return done(false);
    }

    if (auto it = root.find("SkinData"); it != root.end()) {
        if (!it->is_array()) return done(r.Fail("SkinData", "expected a list"));
        for (size_t i = 0; i < it->size(); ++i) {
            // Messages count from 0 while the fallback names below count from 1: a nameless
            // SkinData[0] becomes "Skin 1".
            const std::string name = Reader::Index("SkinData", i);
            ::SkinData skin;
            const json& e = (*it)[i];
            // The look's columns are optional: a skin without them wears the shop's colours.
            if (!r.Object(e, name, {"Name", "Discription", "Shirt", "Trousers", "HatColor", "Hat"}) ||
                !r.Text(e, "Name", name, skin.Name) || !r.Text(e, "Discription", name, skin.Discription) ||
                !r.Colour(e, "Shirt", name, skin.Shirt) || !r.Colour(e, "Trousers", name, skin.Trousers) ||
                !r.Colour(e, "HatColor", name, skin.HatColor) ||
                !r.Enum(e, "Hat", name, SkinData::HatNames, skin.HatStyle))
                return done(false);
            // Every skin button shows a name.
            if (skin.Name.empty()) skin.Name = "Skin " + std::to_string(i + 1);
            pc.SkinData.push_back(std::move(skin));
        }
    }

    if (auto it = root.find("DailyMissionDataList"); it != root.end()) {
        if (!it->is_array()) return done(r.Fail("DailyMissionDataList", "expected a list"));
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string name = Reader::Index("DailyMissionDataList", i);
            MissionData m;
            const json& e = (*it)[i];
            if (!r.Object(e, name, {"DispType", "Type", "Cnt", "RewardAmount", "Description"}) ||
                !r.Enum(e, "DispType", name, MissionDispTypeNames, m.DispType) ||
                !r.Enum(e, "Type", name, MissionData::TypeNames, m.Type) || !r.Int(e, "Cnt", name, m.Cnt) ||
                !r.Int(e, "RewardAmount", name, m.RewardAmount) ||
                !r.Text(e, "Description", name, m.Description))
                return done(false);
            // Checked before the push, so m is compared with earlier entries only. An omitted Type
            // reads as PinFall, so two entries without one clash here.
            if (pc.HasMissionData(m.Type))
                return done(r.Fail(Reader::Join(name, "Type"),
                                   std::string("a second mission of type ") + ToString(m.Type)));
            pc.DailyMissionDataList.push_back(std::move(m));
        }
    }

    if (auto it = root.find("RankingData"); it != root.end()) {
        if (!r.Object(*it, "RankingData", {"MinScore", "MaxScore", "MinRank"}) ||
            !r.Float(*it, "MinScore", "RankingData", pc.RankingData.MinScore) ||
            !r.Float(*it, "MaxScore", "RankingData", pc.RankingData.MaxScore) ||
            !r.Float(*it, "MinRank", "RankingData", pc.RankingData.MinRank))
            return done(false);
    }

    if (auto it = root.find("GameSetting"); it != root.end()) {
        if (!ReadGameSettings(r, *it, "GameSetting", pc.GameSetting)) return done(false);
    }
    return done(true);
}

bool ParameterContainer::Load(std::string& error, std::string_view resourcePath) {
    std::string text;
    std::string file;
    if (!platform::Resources::TryLoadJson(resourcePath, text, &file)) {
        error = file + ": cannot be read";
    } else {
        // Filled apart from the current asset, which stays published if the text is refused.
        auto loaded = std::make_unique<ParameterContainer>();
        if (FromJson(text, file, *loaded, error)) {
            // Assigning destroys the old container, whose destructor nulls Inst if it was the
            // published one, so Inst is set afterwards. References obtained from the old container
            // are invalid from here on.
            _loaded = std::move(loaded);  // the previous asset (if any) goes; Inst moves on to this one
            Inst = _loaded.get();
            return true;
        }
    }
    // Both failures, an unreadable asset and refused text, end here and are logged once.
    platform::Debug::LogError(error);
    return false;
}
