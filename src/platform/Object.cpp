/*
 * Gives each object a numbered slot when it is constructed and takes the slot back at
 * ReleaseHandle or in the destructor, whichever comes first. A handle resolves only while its
 * index and generation both match the slot. Freed slots are reused last in, first out.
 */
#include "platform/Object.h"

namespace platform {
namespace {
// The table and its free list are never freed: objects held by other statics may still let go
// of their handles at exit.
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t>& free = *new std::vector<uint32_t>;
    return free;
}
size_t g_live = 0;
}  // namespace

std::vector<HandleTable::Slot>& HandleTable::Slots() {
    static std::vector<Slot>& slots = *new std::vector<Slot>;
    return slots;
}

uint32_t HandleTable::Acquire(Object* obj, uint32_t& genOut) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
        // Growth may move the storage, so the mirrors that Resolve reads are set again; reusing a
        // slot changes neither.
        s_data = slots.data();
        s_count = slots.size();
    }
    slots[index].ptr = obj;
    genOut = slots[index].gen;
    ++g_live;
    return index;
}

void HandleTable::Release(uint32_t index) {
    auto& slots = Slots();
    if (index >= slots.size() || !slots[index].ptr) return;
    slots[index].ptr = nullptr;
    // A slot released at generation 1 goes on as 2, so handles holding 1 stop matching; a wrap to
    // 0 becomes 1.
    if (++slots[index].gen == 0) slots[index].gen = 1;
    FreeSlots().push_back(index);
    --g_live;
}

size_t HandleTable::LiveCount() { return g_live; }

Object::Object() { _handleIndex = HandleTable::Acquire(this, _handleGen); }
Object::~Object() { ReleaseHandle(); }

bool Object::IsAlive() const { return HandleTable::Resolve(_handleIndex, _handleGen) == this; }

void Object::ReleaseHandle() {
    // Once released, the generation differs, so a second call cannot free a slot that another
    // object now holds.
    if (IsAlive()) HandleTable::Release(_handleIndex);
}

}  // namespace platform
