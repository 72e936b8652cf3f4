/*
 * Turns mission enum values into names through the header's tables.
 */
#include "persistence/MissionData.h"

const char* ToString(MissionData::TYPE type) { return platform::NameOf(MissionData::TypeNames, type); }

const char* ToString(MissionDispType type) { return platform::NameOf(MissionDispTypeNames, type); }
