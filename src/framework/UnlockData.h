#pragma once
// A list of unlocked IDs: everything not listed is locked.
#include <algorithm>
#include <vector>

namespace Util {

struct UnlockData {
    std::vector<int> UnlockList;
    bool IsLock(int id) const {
        return std::find(UnlockList.begin(), UnlockList.end(), id) == UnlockList.end();
    }
    void Unlock(int id) {
        if (IsLock(id)) UnlockList.push_back(id);
    }
};

}  // namespace Util
