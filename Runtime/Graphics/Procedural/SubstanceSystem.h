#pragma once
// Coordinates procedural materials, the textures they generate and the generation worker: the
// input changes made between generations, the materials waiting to be generated, the finished
// results uploaded on the main thread, the animated materials' time, and level loads waiting for
// the materials they created.
//
// Lock order: the substance mutex of the materials comes before every lock here. Only two
// operations hold two locks: QueueForGeneration (pending, then submitted) and RemoveMaterial
// (animated, queue-update, queue).

#include <atomic>
#include <list>
#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Core/Threads/Semaphore.h"

class ProceduralMaterial;
class ProceduralTexture;
struct LoadProgress;
struct SubstanceRequest;
struct SubstanceValue;

class SubstanceSystem
{
public:
    // Requests uploaded per Update beyond the first.
    static constexpr int kUploadBudget = 40;

    SubstanceSystem() = default;
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // mode 0: the frame step; 1: while the preload manager stops (submitted requests are dropped).
    void Update(int mode);
    // Blocks until nothing of the current load epoch is left; only the main thread also runs Update.
    void WaitForQueue(LoadProgress* progress);
    bool IsIdle() const;
    bool IsQueueDone();

    void QueueInputChange(ProceduralMaterial& material, const std::string& name, const SubstanceValue& value);
    void QueueForGeneration(ProceduralMaterial& material);
    void SubmitPendingInputs(ProceduralMaterial& material);
    void AddAnimatedMaterial(ProceduralMaterial& material);
    void RemoveMaterial(ProceduralMaterial& material);
    void RemoveTexture(ProceduralTexture& texture);

    // The kit engine context linked data is opened with.
    void* GetEngineContext() const { return m_EngineContext; }
    UInt32 GetLoadEpoch() const { return m_LoadEpoch.load(); }
    // A level load begins.
    void IncrementLoadEpoch() { m_LoadEpoch.fetch_add(1); }
    bool IsWaiting() const { return m_Waiting.load(); }

    // The generation worker's side. It waits on the semaphore, clears the signalled flag after each
    // wake, takes queued materials and submitted requests, publishes the request it computes as in
    // progress and hands it over, images filled, as a result.
    void WaitForWork() { m_WorkerSemaphore.WaitForSignal(); }
    void ClearSignalled();
    bool IsSignalled() const { return m_Signalled.load() != 0; }
    // Null when empty.
    ProceduralMaterial* TakeQueuedMaterial();
    SubstanceRequest* TakeSubmittedRequest();
    void SetRequestInProgress(SubstanceRequest* request);
    void AddResult(SubstanceRequest* request);
    void SetWorkerMaterial(ProceduralMaterial* material);
    ProceduralMaterial* GetWorkerMaterial();

    // For inspection.
    size_t GetPendingCount();
    size_t GetSubmittedCount();
    size_t GetResultCount();
    size_t GetQueueSize();
    bool IsAnimated(const ProceduralMaterial& material);

private:
    SubstanceRequest* FindRequest(std::list<SubstanceRequest*>& list, const ProceduralMaterial& material);

    void* m_EngineContext = nullptr;
    std::atomic<UInt32> m_LoadEpoch{0};
    std::list<SubstanceRequest*> m_Pending;
    std::list<SubstanceRequest*> m_Submitted;
    std::list<SubstanceRequest*> m_Results;
    std::vector<ProceduralMaterial*> m_Queue;
    Mutex m_SubmittedLock;
    Mutex m_ResultsLock;
    Mutex m_InProgressLock;
    Mutex m_QueueLock;
    Mutex m_PendingLock;
    SubstanceRequest* m_InProgress = nullptr;
    ProceduralMaterial* m_WorkerMaterial = nullptr;
    Mutex m_WorkerMaterialLock;
    std::vector<ProceduralMaterial*> m_Animated;
    Mutex m_QueueUpdateLock;
    Mutex m_AnimatedLock;
    std::atomic<bool> m_Waiting{false};
    Semaphore m_WorkerSemaphore;
    std::atomic<int> m_Signalled{0};
};

// The process's procedural system: none in this engine, so every caller skips its procedural steps.
SubstanceSystem* GetSubstanceSystem();
// Installs the system the procedural materials talk to (null for none). The engine installs none;
// tests install their own.
void SetSubstanceSystem(SubstanceSystem* system);
