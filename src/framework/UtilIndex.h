#pragma once
// Wrap-around indices and small number helpers shared by the shop, the records and the screens.
#include <string>
#include <string_view>
#include <vector>

namespace Util {

// id wrapped into [0, length): -1 with 5 gives 4. A length of 0 returns id unchanged and a
// length of -1 gives 0.
int GetLoopID(int id, int length);
// fmod(id, length) rounded toward zero, length added when negative. A length of 0 truncates id;
// a value that is not a finite number gives 0.
int GetLoopID(float id, int length);

// dflt when denom is exactly 0.
float Ratio(float numer, float denom, float dflt = 0);

// The comma-separated pieces that read as 32-bit integers, in order; the others are skipped.
std::vector<int> TryParseIntListStr(std::string_view str);

// Reads a 32-bit integer: optional surrounding blanks and sign, then digits only.
bool TryParseInt(std::string_view text, int& out);

// "1st", "2nd", "3rd"; everything else "<n>th" (so 21 is "21th" and 0 is "0th").
std::string GetRank(int rank);

}  // namespace Util
