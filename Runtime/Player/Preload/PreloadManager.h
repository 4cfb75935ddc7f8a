#pragma once
// The background loader: a "CorvaPreload" thread that performs queued operations one at a time,
// and the main-thread steps that integrate what it read within a per-frame budget.

#include <atomic>
#include <string>
#include <vector>

#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/Thread.h"

class AsyncOperation;
class PreloadManagerOperation;

class PreloadManager : public Thread
{
public:
    PreloadManager();
    ~PreloadManager();

    // Takes a reference and wakes the loader.
    void AddToQueue(PreloadManagerOperation* operation);
    // Queues a level load (load mode 0 replacing, 1 additive, 2 first scene); the caller owns
    // the returned reference.
    AsyncOperation* LoadLevel(const std::string& scenePath, const std::string& sharedAssetsPath, int levelIndex,
                              int loadMode, bool mustCompleteNextFrame);
    // The player loop's step: everything at once when an operation must complete next frame.
    void Update();
    void UpdateStep(bool force);
    // The main thread's share of a frame's loading: rooms the instance-ID map for what the
    // loader announced, then integrates loaded objects within the budget (UpdateStep gives the
    // priority's; 0 integrates one object).
    void IntegrateLoadedObjects(float budgetSeconds);
    // Any thread: a batch of this many objects is about to be read.
    void AnnounceObjectsToLoad(size_t objects) { m_AnnouncedObjects.fetch_add(objects, std::memory_order_relaxed); }
    void WaitForAll();
    bool IsLoading();
    // Stops the loader; operations still queued get their clean-up callbacks, not completion.
    void StopThread();
    void SetThreadPriority(int priority) { SetPriority(priority); m_BudgetPriority = priority; }
    int GetThreadPriority() const { return m_BudgetPriority; }

    // Seconds of integration per frame for a background-loading priority.
    static float IntegrationBudgetSeconds(int priority);

private:
    static void* LoaderThread(void* manager);
    void RunLoader();
    void ReleaseCompleted();

    // One semaphore for the manager's life: the loader drains stale counts rather than
    // re-creating it, since StopThread may post at any moment.
    Semaphore m_IntegrationDone;
    Semaphore m_QueueSignal;
    Mutex m_QueueMutex;
    Mutex m_IntegrationMutex;
    std::vector<PreloadManagerOperation*> m_Queue;
    std::vector<PreloadManagerOperation*> m_Completed;
    PreloadManagerOperation* m_Current = nullptr;
    std::atomic<PreloadManagerOperation*> m_AwaitingIntegration{nullptr};
    std::atomic<size_t> m_AnnouncedObjects{0};
    int m_BudgetPriority = kNormalPriority;
    // Keeps the integration steps of StopThread from starting the loader again.
    bool m_Stopping = false;
    // Captured on the main thread as the loader starts; the loader attaches with it and clears it.
    void* m_ScriptingDomain = nullptr;
};

PreloadManager& GetPreloadManager();
PreloadManager* GetPreloadManagerIfExists();
void DeletePreloadManager();
// Stops the loader when a manager exists.
void StopPreloadManager();
// The scripting host's step before an assembly reload: finish every queued operation, then
// stop the loader, so that no loading runs while assemblies change.
void FinishAndStopPreloadManager();
