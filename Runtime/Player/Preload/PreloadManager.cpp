/*
 * Runs queued operations one at a time on a loader thread and finishes them from the main thread's
 * steps. RunLoader takes an operation from m_Queue, performs it and, if it needs integration,
 * publishes it in m_AwaitingIntegration and sleeps until UpdateStep has integrated it. It then
 * moves to m_Completed, where ReleaseCompleted runs its callback and drops the manager's
 * reference. m_QueueMutex guards both lists and m_Current, while m_IntegrationMutex is held during
 * Perform. The main thread must keep stepping, because the loader can be waiting for it.
 */
#include "Runtime/Player/Preload/PreloadManager.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Player/Preload/PreloadLevelOperation.h"
#include "Runtime/Player/Preload/PreloadManagerOperation.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
PreloadManager* g_PreloadManager = nullptr;
constexpr size_t kLoaderStackSize = 0x80000;
constexpr size_t kLoaderTempAllocatorSize = 256 * 1024;
} // namespace

PreloadManager::PreloadManager()
{
    SetName("CorvaPreload");
}

PreloadManager::~PreloadManager()
{
    // The loader uses this object's mutexes and semaphores, so it must have exited before they are
    // destroyed.
    StopThread();
}

float PreloadManager::IntegrationBudgetSeconds(int priority)
{
    // Priorities without a case, such as 3 or -1, get the same 4 ms as priority 1.
    switch (priority)
    {
    case 0: return 2.0f / 1000.0f;
    case 1: return 4.0f / 1000.0f;
    case 2: return 10.0f / 1000.0f;
    case 4: return 50.0f / 1000.0f;
    default: return 4.0f / 1000.0f;
    }
}

void PreloadManager::AddToQueue(PreloadManagerOperation* operation)
{
    // Push and signal happen under one lock. The loader drains old counts under the same lock and
    // only when the queue is empty, so it cannot swallow the signal of an operation it has not
    // seen.
    m_QueueMutex.Lock();
    operation->Retain();
    m_Queue.push_back(operation);
    m_QueueSignal.Signal();
    m_QueueMutex.Unlock();
}

AsyncOperation* PreloadManager::LoadLevel(const std::string& scenePath, const std::string& sharedAssetsPath,
                                          int levelIndex, int loadMode, bool mustCompleteNextFrame)
{
    auto* operation = new PreloadLevelOperation(scenePath, sharedAssetsPath, levelIndex, loadMode, mustCompleteNextFrame);
    AddToQueue(operation);
    return operation;
}

void* PreloadManager::LoaderThread(void* manager)
{
    static_cast<PreloadManager*>(manager)->RunLoader();
    return nullptr;
}

void PreloadManager::RunLoader()
{
    GetMemoryManager().SetTempAllocatorSize(kLoaderTempAllocatorSize);
    const PlayerLoopServices& services = GetPlayerLoopServices();
    // Without a scripting host the loader runs no managed code and needs no attachment.
    if (services.scriptingAttachLoaderThread)
        services.scriptingAttachLoaderThread(m_ScriptingDomain);
    // The captured domain serves one attachment; UpdateStep captures a new one before each start
    // of the loader.
    m_ScriptingDomain = nullptr;
    while (!IsQuitSignaled())
    {
        m_QueueMutex.Lock();
        if (m_Queue.empty())
        {
            // Counts left from adds already served or from StopThread's wake-ups mean nothing now.
            while (m_QueueSignal.TryWait())
            {
            }
            m_QueueMutex.Unlock();
            m_QueueSignal.WaitForSignal();
            continue;
        }
        // The strict comparison keeps queue order among equals: priorities 0, 2, 2 pick index 1,
        // the earlier of the two.
        size_t best = 0;
        for (size_t i = 1; i < m_Queue.size(); ++i)
            if (m_Queue[i]->GetPriority() > m_Queue[best]->GetPriority())
                best = i;
        PreloadManagerOperation* operation = m_Queue[best];
        m_Queue.erase(m_Queue.begin() + long(best));
        // Set under the same lock as the removal, so IsLoading cannot find the operation in
        // neither place.
        m_Current = operation;
        m_QueueMutex.Unlock();

        m_IntegrationMutex.Lock();
        operation->Perform();
        if (operation->HasIntegrateMainThread())
        {
            // Published before the mutex is released. The loader then sleeps without holding it,
            // and m_Current still marks the operation as loading.
            m_AwaitingIntegration.store(operation, std::memory_order_seq_cst);
            m_IntegrationMutex.Unlock();
            m_IntegrationDone.WaitForSignal();
            m_IntegrationMutex.Lock();
        }
        m_QueueMutex.Lock();
        m_Completed.push_back(operation);
        m_Current = nullptr;
        m_QueueMutex.Unlock();
        m_IntegrationMutex.Unlock();
    }
    if (services.scriptingDetachLoaderThread)
        services.scriptingDetachLoaderThread();
}

void PreloadManager::UpdateStep(bool force)
{
    Thread::Sleep(0.001);
    m_QueueMutex.Lock();
    // The loader starts lazily, with the first queued operation. The m_Stopping test matters once
    // the loader has exited with work still queued, when a stop's own step would otherwise start
    // it again.
    const bool start = !IsRunning() && !m_Queue.empty() && !m_Stopping;
    m_QueueMutex.Unlock();
    if (start)
    {
        const PlayerLoopServices& services = GetPlayerLoopServices();
        m_ScriptingDomain = services.scriptingCaptureDomain ? services.scriptingCaptureDomain() : nullptr;
        Run(&LoaderThread, this, kLoaderStackSize, 1);
    }
    if (PlayerLoopHook upload = GetPlayerLoopServices().uploadPendingTextures)
        upload();
    const PlayerLoopServices& services = GetPlayerLoopServices();
    if (services.substanceSignalWorker && services.substanceIsQueueDone && !services.substanceIsQueueDone())
        services.substanceSignalWorker(m_Stopping ? 1 : 0);
    IntegrateLoadedObjects(IntegrationBudgetSeconds(m_BudgetPriority));
    PreloadManagerOperation* awaiting = m_AwaitingIntegration.load(std::memory_order_seq_cst);
    if (awaiting && (awaiting->GetAllowSceneActivation() || force))
    {
        // Cleared before the signal: once woken, the loader may publish its next operation here,
        // and a later clear would erase it and leave the loader waiting.
        m_AwaitingIntegration.store(nullptr, std::memory_order_seq_cst);
        awaiting->IntegrateMainThread();
        m_IntegrationDone.Signal();
    }
    ReleaseCompleted();
}

void PreloadManager::IntegrateLoadedObjects(float budgetSeconds)
{
    // Growing the map while registering a batch rehashes everything it holds in one frame;
    // rooming it first costs one allocation while it is still small.
    if (const size_t announced = m_AnnouncedObjects.exchange(0, std::memory_order_relaxed))
        ReserveInstanceIDs(announced);
    if (PersistentManager* persistent = GetPersistentManager())
        persistent->IntegrateThreadedObjects(budgetSeconds);
}

void PreloadManager::ReleaseCompleted()
{
    std::vector<PreloadManagerOperation*> completed;
    m_QueueMutex.Lock();
    // The list is swapped out so that callbacks run without the queue mutex and may themselves add
    // operations.
    completed.swap(m_Completed);
    m_QueueMutex.Unlock();
    for (PreloadManagerOperation* operation : completed)
    {
        operation->InvokeCompletionCallback();
        operation->Release();
    }
}

void PreloadManager::Update()
{
    bool mustComplete = false;
    m_QueueMutex.Lock();
    for (PreloadManagerOperation* operation : m_Queue)
        mustComplete = mustComplete || operation->MustCompleteNextFrame();
    // The operation being performed has already left m_Queue, so it is asked separately.
    if (m_Current)
        mustComplete = mustComplete || m_Current->MustCompleteNextFrame();
    m_QueueMutex.Unlock();
    if (mustComplete)
        WaitForAll();
    else
        UpdateStep(false);
}

bool PreloadManager::IsLoading()
{
    // Only tries the lock, because Perform can hold it while waiting for the main thread to
    // integrate objects; blocking here would stop both threads.
    if (!m_IntegrationMutex.TryLock())
        return true;
    m_IntegrationMutex.Unlock();
    m_QueueMutex.Lock();
    const bool loading = m_Current != nullptr || !m_Queue.empty() ||
                         m_AwaitingIntegration.load(std::memory_order_seq_cst) != nullptr;
    m_QueueMutex.Unlock();
    return loading;
}

void PreloadManager::WaitForAll()
{
    if (!IsLoading())
        return;
    do
    {
        // These steps are unforced, so an operation that holds back scene activation keeps the
        // loop going until it allows it. The final completion callback may be left for a later
        // step.
        UpdateStep(false);
        PersistentManager* persistent = GetPersistentManager();
        if (!persistent || !persistent->HasThreadedObjects())
            Thread::Sleep(0.02);
    } while (IsLoading());
}

void PreloadManager::StopThread()
{
    m_Stopping = true;
    SignalQuit();
    while (IsRunning())
    {
        // Forced, because a loader waiting for a held-back integration would never get to its quit
        // check. The signal is repeated each round since the loader's drain may consume one.
        UpdateStep(true);
        m_QueueSignal.Signal();
        Thread::Sleep(0.01);
    }
    WaitForExit();
    // With the loader gone, finished operations still get their completion callbacks before those
    // left in the queue are cleaned up.
    ReleaseCompleted();
    m_QueueMutex.Lock();
    std::vector<PreloadManagerOperation*> queued;
    queued.swap(m_Queue);
    m_Completed.clear();
    m_QueueMutex.Unlock();
    for (PreloadManagerOperation* operation : queued)
    {
        operation->CleanupCompletionCallback();
        operation->Release();
    }
    m_ScriptingDomain = nullptr;
    m_Stopping = false;
}

PreloadManager& GetPreloadManager()
{
    // Creating the manager starts no thread; that is left to UpdateStep.
    if (!g_PreloadManager)
        g_PreloadManager = new PreloadManager;
    return *g_PreloadManager;
}

PreloadManager* GetPreloadManagerIfExists()
{
    return g_PreloadManager;
}

void DeletePreloadManager()
{
    delete g_PreloadManager;
    g_PreloadManager = nullptr;
}

void StopPreloadManager()
{
    if (g_PreloadManager)
        g_PreloadManager->StopThread();
}

void FinishAndStopPreloadManager()
{
    if (!g_PreloadManager)
        return;
    // Waiting comes first, since StopThread alone would drop queued operations with only their
    // clean-up callbacks.
    g_PreloadManager->WaitForAll();
    g_PreloadManager->StopThread();
}
