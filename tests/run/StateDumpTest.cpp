#include "run/StateDump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "play/Const.h"

namespace {

// A reader of the dump expects numbers where numbers go; a JSON writer would put null for NaN
// and the infinities.
TEST(StateDumpTest, NeverWritesNullForANumber) {
    const float inf = std::numeric_limits<float>::infinity();
    const Util::FloatInfinityNumber coin = Const::Coin, total = Const::TotalCoin;
    Const::Coin.Value = std::nanf("");  // only by assigning the field past every entry check
    Const::TotalCoin.Value = inf;
    nlohmann::json dump = run::StateDump::Build(nullptr, nullptr, 0, 0);
    dump["extra"] = {{"a", -static_cast<double>(inf)}, {"b", std::nan("")}};  // a front end's own fields
    const nlohmann::json back = nlohmann::json::parse(run::StateDump::ToText(dump));
    Const::Coin = coin;
    Const::TotalCoin = total;

    EXPECT_EQ(run::StateDump::ToText(dump).find("null"), std::string::npos);
    EXPECT_EQ(back["coins"], 0.0);
    EXPECT_EQ(back["totalCoins"], static_cast<double>(std::numeric_limits<float>::max()));
    EXPECT_EQ(back["extra"]["a"], -static_cast<double>(std::numeric_limits<float>::max()));
    EXPECT_EQ(back["extra"]["b"], 0.0);
}

}  // namespace
