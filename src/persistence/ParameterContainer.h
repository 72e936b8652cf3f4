#pragma once
// The designer's tuning asset: coins of the result, skins, daily missions and the game settings.
// Read once at start-up from a JSON file under assets/ and never changed at run time.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/GameSettings.h"
#include "persistence/MissionData.h"
#include "persistence/SkinData.h"

class ParameterContainer {
  public:
    struct CoinData {
        int32_t ClearBonus = 30;  // coins of the result bonus after a clear
        int32_t CubeValue = 1;
    };
    struct Ranking {
        float MinScore = 0;
        float MaxScore = 0;
        float MinRank = 0;
    };

    static constexpr const char* DefaultPath = "ParameterContainer";

    // The loaded asset. Set by Load (or by whoever builds one by hand, e.g. a test); cleared when
    // the instance it points to is destroyed.
    static inline ParameterContainer* Inst = nullptr;

    CoinData Coin;
    std::vector<::SkinData> SkinData;  // in skin-number order
    std::vector<MissionData> DailyMissionDataList;
    Ranking RankingData;
    GameSettings GameSetting;

    ParameterContainer() = default;
    ParameterContainer(const ParameterContainer&) = default;
    ParameterContainer& operator=(const ParameterContainer&) = default;
    ~ParameterContainer();

    // The mission of that type. The table by type is built from the list on first use. A type
    // the designer did not list logs an error and answers a default mission of that type.
    const MissionData& GetMissionData(MissionData::TYPE type);
    bool HasMissionData(MissionData::TYPE type);

    // Parses the JSON form of the asset. Absent entries keep the class defaults; an entry of the
    // wrong kind, a timing that is not above 0, a PayCount below 1, an unknown name or a repeated
    // mission type fails with one message naming fileName and the entry.
    static bool FromJson(std::string_view text, std::string_view fileName, ParameterContainer& out,
                         std::string& error);

    // Reads "<resourcePath>.json" through platform::Resources and makes it Inst (owned here).
    // On failure Inst is left as it was, the message is logged as an error and returned in error.
    static bool Load(std::string& error, std::string_view resourcePath = DefaultPath);

  private:
    std::optional<std::map<MissionData::TYPE, MissionData>> _missionDic;
    MissionData _missingMission;
    static inline std::unique_ptr<ParameterContainer> _loaded;
};
