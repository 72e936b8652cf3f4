/*
 * Translates facility kinds into floor identities. Both stands share DisplayStand, so that
 * identity alone does not tell which egg is sold.
 */
#include "shop/FacilityMap.h"

const std::map<FacilityID, ColliderID>& Fac2ColDic() {
    static const std::map<FacilityID, ColliderID> dic = {
        {FacilityID::CashRegister, ColliderID::CashRegister},
        {FacilityID::MeatGenerator, ColliderID::Generator},
        {FacilityID::EggGreanStand, ColliderID::DisplayStand},
        {FacilityID::EggRedStand, ColliderID::DisplayStand},
        {FacilityID::EggGreanConverter, ColliderID::ConverterMeatToEggG},
        {FacilityID::EggRedConverter, ColliderID::ConverterMeatToEggR},
    };
    return dic;
}

ColliderID FacilityFloorID(FacilityID id, ColliderID fallback) {
    const auto& dic = Fac2ColDic();
    // Clerk and undefined have no entry, so they get the caller's fallback; find() adds nothing to
    // the table.
    auto it = dic.find(id);
    return it != dic.end() ? it->second : fallback;
}
