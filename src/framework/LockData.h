#pragma once
// A list of locked IDs: everything not listed is open.
#include <algorithm>
#include <vector>

namespace Util {

struct LockData {
    std::vector<int> LockList;
    bool IsLock(int id) const { return std::find(LockList.begin(), LockList.end(), id) != LockList.end(); }
};

}  // namespace Util
