#pragma once
// The shape every asynchronous operation handed to scripts shares: reference counted, asked
// whether it is done and how far it got, and calling its completion callback once it is.
// Holders take a reference with Retain and give it back with Release; the last release frees it.

class AsyncOperation
{
public:
    typedef void (*CompletionCallback)(AsyncOperation& operation, void* userData);

    AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return m_Priority; }
    virtual void SetPriority(int priority) { m_Priority = priority; }
    virtual bool GetAllowSceneActivation() { return m_AllowSceneActivation; }
    virtual void SetAllowSceneActivation(bool allow) { m_AllowSceneActivation = allow; }

    void Retain() { ++m_ReferenceCount; }
    void Release()
    {
        if (--m_ReferenceCount == 0)
            delete this;
    }
    int GetReferenceCount() const { return m_ReferenceCount; }

    void SetCompletionCallback(CompletionCallback callback, void* userData)
    {
        m_Callback = callback;
        m_CallbackData = userData;
    }
    // Resumes whoever waits on the operation.
    void InvokeCompletionCallback()
    {
        if (m_Callback)
            m_Callback(*this, m_CallbackData);
    }

protected:
    virtual ~AsyncOperation() = default;

private:
    int m_ReferenceCount = 1;
    int m_Priority = 0;
    bool m_AllowSceneActivation = true;
    CompletionCallback m_Callback = nullptr;
    void* m_CallbackData = nullptr;
};
