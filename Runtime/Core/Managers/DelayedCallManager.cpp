#include "Runtime/Core/Managers/DelayedCallManager.h"

#include <cmath>
#include <new>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/GameObjects/DestroyObjectChecked.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(DelayedCallManager, false)
template <class TransferFunction>
void DelayedCallManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(DelayedCallManager)

namespace
{
constexpr int kNodeBubbleSize = 0x8000;

// The shared node pool: owned by the pool registry, which frees it at shut-down.
MemoryPool* g_NodePool = nullptr;

// A delayed destroy is the deferred form of the script's Destroy: every refusal of the immediate
// routine applies, the dependency check included.
void DestroyWithChecks(Object* object)
{
    DestroyObjectChecked(object, false);
}

// Constant-initialised, so that every program with this manager destroys through the checked
// routine from the first frame on, whatever order its start-up runs in.
DelayedDestroyFunction* g_DestroyFunction = &DestroyWithChecks;

MemoryPool& NodePool(size_t blockSize)
{
    if (!g_NodePool)
    {
        void* memory = MallocWithLabel(sizeof(MemoryPool), 16, kMemPoolAlloc, 0, __FILE__, __LINE__);
        g_NodePool = new (memory) MemoryPool(false, "mempoolalloc", (int)blockSize, kNodeBubbleSize);
        RegisterMemoryPool(g_NodePool);
    }
    return *g_NodePool;
}

void CurrentClock(double& time, int& frame)
{
    const TimeManager* timeManager = GetTimeManager();
    time = timeManager ? timeManager->GetCurTime() : 0.0;
    frame = timeManager ? timeManager->GetFrameCount() : 0;
}
} // namespace

void* AllocateDelayedCallNode(size_t size)
{
    MemoryPool& pool = NodePool(size);
    if (size == (size_t)pool.GetBlockSize())
        return pool.Allocate();
    return MallocWithLabel(size, 16, kMemPoolAlloc, 0, __FILE__, __LINE__);
}

void FreeDelayedCallNode(void* node, size_t size)
{
    if (g_NodePool && size == (size_t)g_NodePool->GetBlockSize())
        g_NodePool->Deallocate(node);
    else
        FreeWithLabel(node, kMemPoolAlloc);
}

DelayedCallManager::DelayedCallManager(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode)
{
    m_NextCall = m_Calls.end();
}

DelayedCallManager::~DelayedCallManager()
{
    ClearAll();
}

void DelayedCallManager::CallDelayed(DelayedCallback* callback, PPtr<Object> object, float delay, void* userData,
                                     float repeatRate, CleanupUserData* cleanup, int mode)
{
    // NaN has no place in an ordered set: a NaN delay waits as 0, a NaN rate repeats never.
    if (delay == 0.0f || std::isnan(delay))
        delay = -1.0f;
    if (std::isnan(repeatRate))
        repeatRate = 0.0f;
    double now;
    int frame;
    CurrentClock(now, frame);

    Call call;
    call.time = now + (double)delay;
    call.frame = (mode & kWaitForNextFrame) ? frame + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.objectID = object.GetInstanceID();
    call.mode = mode;
    call.timeStamp = m_PassCounter;
    // A multiset inserts after the calls with an equal key: equal due times run in scheduling order.
    m_Calls.insert(call);
}

void DelayedCallManager::Remove(Container::iterator it)
{
    if (it == m_NextCall)
        ++m_NextCall;
    m_Calls.erase(it);
}

void DelayedCallManager::Update(int mask)
{
    double now;
    int frame;
    CurrentClock(now, frame);
    ++m_PassCounter;

    Container::iterator it = m_Calls.begin();
    while (it != m_Calls.end())
    {
        const Call& call = *it;
        if (call.time > now)
            break;
        m_NextCall = std::next(it);
        // Calls scheduled during this pass wait for the next one.
        if ((call.mode & mask) == 0 || call.timeStamp == m_PassCounter || call.frame > frame)
        {
            it = m_NextCall;
            continue;
        }
        Object* object = FindInstanceID(call.objectID);
        void* userData = call.userData;
        DelayedCallback* callback = call.callback;
        CleanupUserData* cleanup = call.cleanup;
        if (!object)
        {
            Remove(it);
            if (cleanup && userData)
                cleanup(userData);
        }
        else if (call.repeat)
        {
            Call next = call;
            next.time = call.time + (double)call.repeatRate;
            if (std::isnan(next.time))
                next.time = call.time;
            if (next.mode & kWaitForNextFrame)
                next.frame = frame + 1;
            // A step too small to move the due time (a huge clock, a tiny rate) would land the copy
            // behind the next call again and again: it waits for the next pass instead.
            if (!(next.time > call.time) && !(next.time < call.time))
                next.timeStamp = m_PassCounter;
            m_Calls.insert(next);
            Remove(it);
            callback(object, userData);
        }
        else
        {
            Remove(it);
            callback(object, userData);
            if (cleanup && userData)
                cleanup(userData);
        }
        // The callback may have cancelled or added calls: go on from the pass's next call.
        it = m_NextCall;
    }
    m_NextCall = m_Calls.end();
}

namespace
{
struct PendingCleanup
{
    CleanupUserData* cleanup;
    void* userData;
};

void RunCleanups(const dynamic_array<PendingCleanup>& cleanups)
{
    for (const PendingCleanup& entry : cleanups)
        entry.cleanup(entry.userData);
}
} // namespace

void DelayedCallManager::CancelCallDelayed(PPtr<Object> object, DelayedCallback* callback, ShouldCancelCall* match,
                                           void* matchData)
{
    const int objectID = object.GetInstanceID();
    // Cleanups run after the walk: one that cancels or schedules calls cannot break it.
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    for (Container::iterator it = m_Calls.begin(); it != m_Calls.end();)
    {
        Container::iterator current = it++;
        if (current->objectID != objectID || current->callback != callback)
            continue;
        if (match && !match(current->userData, matchData))
            continue;
        if (current->cleanup && current->userData)
            cleanups.push_back(PendingCleanup{current->cleanup, current->userData});
        Remove(current);
    }
    RunCleanups(cleanups);
}

void DelayedCallManager::CancelCallDelayed2(PPtr<Object> object, DelayedCallback* callbackA,
                                            DelayedCallback* callbackB)
{
    const int objectID = object.GetInstanceID();
    dynamic_array<PendingCleanup> cleanups(kMemTempAlloc);
    for (Container::iterator it = m_Calls.begin(); it != m_Calls.end();)
    {
        Container::iterator current = it++;
        if (current->objectID != objectID || (current->callback != callbackA && current->callback != callbackB))
            continue;
        if (current->cleanup && current->userData)
            cleanups.push_back(PendingCleanup{current->cleanup, current->userData});
        Remove(current);
    }
    RunCleanups(cleanups);
}

void DelayedCallManager::ClearAll()
{
    // Taken out first, so that a cleanup that schedules or cancels calls finds a consistent set.
    Container calls;
    calls.swap(m_Calls);
    m_NextCall = m_Calls.end();
    for (const Call& call : calls)
    {
        if (call.cleanup && call.userData)
            call.cleanup(call.userData);
    }
}

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetGlobalManager(kDelayedCallManagerSlot));
}

DelayedCallManager& GetDelayedCallManager()
{
    return *GetDelayedCallManagerPtr();
}

void SetDelayedDestroyFunction(DelayedDestroyFunction* function)
{
    g_DestroyFunction = function ? function : &DestroyWithChecks;
}

void DelayedDestroyCallback(Object* object, void*)
{
    if (object)
        g_DestroyFunction(object);
}

void DestroyObjectDelayed(Object* object, float delay)
{
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    if (!manager)
    {
        ErrorString("Can't destroy an object after a delay: there is no DelayedCallManager");
        return;
    }
    manager->CallDelayed(&DelayedDestroyCallback, PPtr<Object>(object), delay, nullptr, 0.0f, nullptr,
                                        DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate);
}
