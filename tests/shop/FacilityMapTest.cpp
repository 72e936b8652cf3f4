/*
 * Pins the floor collider given for a facility, the size of the map behind it, and the enum names
 * as spelled.
 */
#include <gtest/gtest.h>

#include "persistence/ItemID.h"
#include "shop/FacilityMap.h"
#include "shop/TriggerType.h"

TEST(FacilityMapTest, FloorsAndConverterFallback) {
    EXPECT_EQ(FacilityFloorID(FacilityID::EggRedStand), ColliderID::DisplayStand);
    EXPECT_EQ(FacilityFloorID(FacilityID::EggRedConverter), ColliderID::ConverterMeatToEggR);
    EXPECT_EQ(FacilityFloorID(FacilityID::Clerk), ColliderID::ConverterMeatToEggG);
    EXPECT_EQ(Fac2ColDic().size(), 6u);
    // Saved records hold the facility as its number, so changing it would orphan them.
    EXPECT_EQ(static_cast<int>(FacilityID::EggRedConverter), 3001);
    EXPECT_STREQ(ToString(ItemID::EggGrean), "EggGrean");
    EXPECT_STREQ(ToString(TriggerType::Immidiate), "Immidiate");
}
