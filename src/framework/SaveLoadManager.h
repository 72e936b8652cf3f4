#pragma once
// The deferred-save queue: records ask to be written, and the manager writes all queued records
// once per frame, after every update has run.
//
// The frame side lives with the component that owns this object: while enabled, it calls
// AfterUpdates() once per frame after all per-frame updates; its start-up sequence waits for
// the time service and then calls MarkInitialized(), which enables the flushing.
#include <cstddef>
#include <vector>

class SaveLoadManager {
  public:
    class IGameData {
      public:
        virtual ~IGameData() = default;
        virtual void Save() = 0;
        virtual bool IsInput() const = 0;
        virtual void SetIsInput(bool isInput) = 0;
    };

    static inline SaveLoadManager* Inst = nullptr;

    SaveLoadManager();
    ~SaveLoadManager();
    SaveLoadManager(const SaveLoadManager&) = delete;
    SaveLoadManager& operator=(const SaveLoadManager&) = delete;

    bool Initialized() const { return _initialized; }
    void MarkInitialized() { _initialized = true; }
    // The per-frame call: writes the queue once the manager is initialised.
    void AfterUpdates();

    static void AddSaveData(IGameData* data);
    // Takes a record out of the queue (it saved itself, or it is going away).
    static void Release(IGameData* data);
    // Saves every queued record in queue order, then empties the queue.
    static void SetSaveDataAll();
    static size_t QueuedCount() { return _queue.size(); }

  private:
    bool _initialized = false;
    static inline std::vector<IGameData*> _queue;
    static inline std::vector<IGameData*> _saving;  // the batch being written right now
};
