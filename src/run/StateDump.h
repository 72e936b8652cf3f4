#pragma once
// The state of a running shop as one JSON object, for tests and tools: time, frame, coins, sales,
// customers, the avatar, every unlockable (state "hidden", "floor" or "open", paid, cost, saved
// count and what its storage holds now), the clerks, the system message on show ("" when
// none) and "banknotes": when the avatar collected each of the first 1024 banknotes since
// launch, in seconds of the unscaled clock, which is the clock of the sound a run mixes
// (--audio-out). Every number is a number: NaN and infinities never reach the text as null.
#include <cstdint>

#include <nlohmann/json.hpp>

class Human;
class StageBase;

namespace run {

struct StateDump {
    static nlohmann::json Build(StageBase* stage, Human* avatar, int64_t frame, int64_t served);
    // Text written by the runner: compact, one line, keys in a fixed order.
    static std::string ToText(const nlohmann::json& dump);
};

}  // namespace run
