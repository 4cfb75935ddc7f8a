#pragma once
// An operation the preload manager runs: its loading work on the loader thread, then, when it
// has one, an integration step on the main thread. Priority and done are shared between them.

#include <atomic>

#include "Runtime/Core/Managers/AsyncOperation.h"

class PreloadManagerOperation : public AsyncOperation
{
public:
    bool IsDone() override { return m_Done.load(std::memory_order_seq_cst); }
    float GetProgress() override { return m_Progress.load(std::memory_order_seq_cst); }
    int GetPriority() override { return m_Priority; }
    void SetPriority(int priority) override { m_Priority = priority; }

    // Loader thread.
    virtual void Perform() = 0;
    // Main thread.
    virtual void IntegrateMainThread() = 0;
    virtual bool HasIntegrateMainThread() = 0;
    virtual bool MustCompleteNextFrame() { return false; }

protected:
    void SetDone() { m_Done.store(true, std::memory_order_seq_cst); }
    void SetProgress(float progress) { m_Progress.store(progress, std::memory_order_seq_cst); }

private:
    int m_Priority = 0;
    std::atomic<bool> m_Done{false};
    std::atomic<float> m_Progress{0.0f};
};
