#pragma once
// Native callbacks run at a later point of the frame loop: after a delay, from the next frame
// on, repeatedly at a rate, or at a chosen phase (fixed step, update, end of frame). Each call
// belongs to an object by instance ID and is dropped (its cleanup still runs) when the object is
// gone by the time the call is due. The player loop runs a pass per phase with the phase's mask.

#include <cstddef>
#include <set>

#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/PPtr.h"

typedef void DelayedCallback(Object* object, void* userData);
typedef void CleanupUserData(void* userData);
// Takes (the call's user data, the match data); true cancels the call.
typedef bool ShouldCancelCall(void* callUserData, void* matchData);

// Nodes of the call set come from one shared pool ("mempoolalloc"), created on first use.
void* AllocateDelayedCallNode(size_t size);
void FreeDelayedCallNode(void* node, size_t size);

template <class T>
struct DelayedCallNodeAllocator
{
    typedef T value_type;
    DelayedCallNodeAllocator() = default;
    template <class U>
    DelayedCallNodeAllocator(const DelayedCallNodeAllocator<U>&)
    {
    }
    T* allocate(size_t count) { return static_cast<T*>(AllocateDelayedCallNode(count * sizeof(T))); }
    void deallocate(T* node, size_t count) { FreeDelayedCallNode(node, count * sizeof(T)); }
    template <class U>
    bool operator==(const DelayedCallNodeAllocator<U>&) const
    {
        return true;
    }
    template <class U>
    bool operator!=(const DelayedCallNodeAllocator<U>&) const
    {
        return false;
    }
};

class DelayedCallManager : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(DelayedCallManager, GlobalGameManager, 98)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // Mode bits: the phases a call may run in, and flag 8.
    enum
    {
        kRunFixedFrameRate = 1,
        kRunDynamicFrameRate = 2,
        kRunStartupFrame = 4,
        // Not a phase: the call runs only from the frame after the one that scheduled it.
        kWaitForNextFrame = 8,
        kEndOfFrame = 32,
    };

    DelayedCallManager(int memoryLabel, ObjectCreationMode mode);
    ~DelayedCallManager() override;

    // A delay of exactly 0 (or NaN) means due at the next pass; infinity never comes due. A NaN
    // rate counts as no repeat.
    void CallDelayed(DelayedCallback* callback, PPtr<Object> object, float delay, void* userData, float repeatRate,
                     CleanupUserData* cleanup, int mode);
    // Cancels the object's calls with that callback whose user data match accepts (all when match is null).
    void CancelCallDelayed(PPtr<Object> object, DelayedCallback* callback, ShouldCancelCall* match, void* matchData);
    // Cancels the object's calls whose callback is either one.
    void CancelCallDelayed2(PPtr<Object> object, DelayedCallback* callbackA, DelayedCallback* callbackB);
    // One pass over the due calls whose mode shares a bit with mask.
    virtual void Update(int mask);
    // Ends every call, running each cleanup once.
    void ClearAll();

    size_t GetCallCount() const { return m_Calls.size(); }
    int GetPassCounter() const { return m_PassCounter; }

private:
    struct Call
    {
        // Due time on the time manager's clock; double so that the repeat step survives large clocks.
        double time;
        int frame;
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCallback* callback;
        CleanupUserData* cleanup;
        int objectID;
        int mode;
        int timeStamp;

        bool operator<(const Call& other) const { return time < other.time; }
    };
    typedef std::multiset<Call, std::less<Call>, DelayedCallNodeAllocator<Call>> Container;

    // Removes the call, first moving the running pass past it.
    void Remove(Container::iterator it);

    Container m_Calls;
    Container::iterator m_NextCall;
    int m_PassCounter = 0;
};

// The manager of global slot 8 (null when none exists).
DelayedCallManager* GetDelayedCallManagerPtr();
DelayedCallManager& GetDelayedCallManager();

// Schedules the object's destruction after delay seconds (mode 3).
void DestroyObjectDelayed(Object* object, float delay);
void DelayedDestroyCallback(Object* object, void* userData);
// The routine a delayed destroy runs: DestroyObjectChecked with the dependency check on unless
// another is installed (tests observe through one); null restores it.
typedef void DelayedDestroyFunction(Object* object);
void SetDelayedDestroyFunction(DelayedDestroyFunction* function);
