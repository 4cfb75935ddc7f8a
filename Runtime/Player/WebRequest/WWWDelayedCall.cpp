#include "Runtime/Player/WebRequest/WWWDelayedCall.h"

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Player/WebRequest/WWW.h"

namespace
{
struct WWWWaitRecord
{
    WWW* www;
    DelayedCallback* callback;
    void* userData;
    CleanupUserData* cleanup;
};

bool IsThisRecord(void* callUserData, void* record)
{
    return callUserData == record;
}
} // namespace

void WaitForWWW(WWW* www, DelayedCallback* callback, Object* behaviour, void* userData, CleanupUserData* cleanup)
{
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (!manager)
    {
        // Nothing could ever resume the wait: end it now, as a dropped wait ends.
        ErrorString("Can't wait for a web request: there is no DelayedCallManager");
        if (cleanup)
            cleanup(userData);
        return;
    }
    auto* record = new WWWWaitRecord{www, callback, userData, cleanup};
    if (www)
        www->Retain();
    // Rate -1 keeps the repeat ahead of the pass's next call; flag 8 makes it once per frame.
    manager->CallDelayed(&WWWDelayedCallback, PPtr<Object>(behaviour), 0.0f, record, -1.0f,
                                        &WWWDelayedCallCleanup,
                                        DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kWaitForNextFrame);
}

void WWWDelayedCallback(Object* object, void* userData)
{
    auto* record = static_cast<WWWWaitRecord*>(userData);
    if (record->www && !record->www->GetIsDone())
        return;
    // The callback may destroy the behaviour: keep its ID, not the pointer.
    const int objectID = object ? object->GetInstanceID() : 0;
    if (record->callback)
        record->callback(object, record->userData);
    // Ends the wait; the cleanup frees the record.
    GetDelayedCallManager().CancelCallDelayed(PPtr<Object>(objectID), &WWWDelayedCallback, &IsThisRecord, record);
}

void WWWDelayedCallCleanup(void* userData)
{
    auto* record = static_cast<WWWWaitRecord*>(userData);
    if (record->www)
        record->www->Release();
    if (record->cleanup)
        record->cleanup(record->userData);
    delete record;
}
