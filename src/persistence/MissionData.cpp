/*
 * Turns the two mission enumerations into names held as string literals, which callers must not
 * free; a number cast to a value without an enumerator falls past the switch and gives an empty
 * text.
 */
#include "persistence/MissionData.h"

const char* ToString(MissionData::TYPE type) {
    switch (type) {
        case MissionData::TYPE::PinFall:
            return "PinFall";
        case MissionData::TYPE::UseReward:
            return "UseReward";
        case MissionData::TYPE::AddPin:
            return "AddPin";
        case MissionData::TYPE::ClearMission:
            return "ClearMission";
    }
    return "";
}

const char* ToString(MissionDispType type) {
    switch (type) {
        case MissionDispType::SingleGauge:
            return "SingleGauge";
        case MissionDispType::MultiGauge:
            return "MultiGauge";
    }
    return "";
}
