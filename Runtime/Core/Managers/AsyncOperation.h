#pragma once
// The shape every asynchronous operation handed to scripts shares: reference counted, asked
// whether it is done and how far it got, and calling its completion callback once it is.
// Holders take a reference with Retain and give it back with Release; the last release frees it.
// The count is shared with the loader thread, so it changes atomically with a full barrier.
// Priority and scene activation belong to the operations the preload manager runs; the base
// answers 0 and true and ignores changes.

#include <atomic>

class Object;

class AsyncOperation
{
public:
    // The target component (null when none was given, or when it has gone) and the user data.
    typedef void (*CompletionCallback)(Object* component, void* userData);
    typedef void (*CleanupCallback)(void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int) {}
    virtual bool GetAllowSceneActivation() { return true; }
    virtual void SetAllowSceneActivation(bool) {}

    void Retain() { m_ReferenceCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release()
    {
        if (m_ReferenceCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
            delete this;
    }
    int GetReferenceCount() const { return m_ReferenceCount.load(std::memory_order_seq_cst); }

    // The component is kept as its instance ID, so a destroyed one is noticed at completion.
    void SetCompletionCallback(CompletionCallback callback, Object* component, void* userData,
                               CleanupCallback cleanup);
    bool HasCompletionCallback() const { return m_Callback != nullptr; }
    // Calls the completion callback unless the component given has been destroyed, then the
    // clean-up callback; once only.
    void InvokeCompletionCallback();
    // Only the clean-up callback: for operations dropped before they completed.
    void CleanupCompletionCallback();

protected:
    virtual ~AsyncOperation() = default;

private:
    std::atomic<int> m_ReferenceCount{1};
    CompletionCallback m_Callback = nullptr;
    CleanupCallback m_Cleanup = nullptr;
    void* m_UserData = nullptr;
    int m_TargetComponent = 0;
};
