#pragma once
// Which floor identity each facility's contact areas carry (Const::Fac2ColDic). Fixed for the run.
#include <map>

#include "persistence/FacilityID.h"
#include "play/ColliderID.h"

const std::map<FacilityID, ColliderID>& Fac2ColDic();

// The floor identity of a facility; a converter that is not in the table uses the green one.
ColliderID FacilityFloorID(FacilityID id, ColliderID fallback = ColliderID::ConverterMeatToEggG);
