/*
 * Moves procedural materials through lists shared by the game threads and a generation worker. A
 * material without linked data goes into the queue, while one with linked data gets a request that
 * collects input values as pending, is submitted, is computed by the worker and comes back as a
 * result. Update wakes the worker, uploads results and frees them. Each list has its own mutex,
 * and a request belongs to whichever list holds it, or to the code that took it off. The load
 * epoch lets a level load wait for its own materials and ignore older ones.
 */
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"

#include <algorithm>

#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceRequest.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
SubstanceSystem* s_SubstanceSystem = nullptr;
}

SubstanceSystem* GetSubstanceSystem()
{
    return s_SubstanceSystem;
}

// Only the pointer is replaced: the previous system is not destroyed, so its lifetime stays with
// whoever created it.
void SetSubstanceSystem(SubstanceSystem* system)
{
    s_SubstanceSystem = system;
}

void FreeSubstanceRequest(SubstanceRequest* request)
{
    if (!request)
        return;
    // GeneratedImage has no destructor, so deleting the request would destroy the map but leave
    // the pixel buffers allocated.
    for (auto& entry : request->outputImages)
        FreeWithLabel(entry.second.pixels, kMemSubstance);
    delete request;
}

namespace
{
// Takes no lock itself; a caller sharing the list with other threads must hold that list's mutex.
void FreeAll(std::list<SubstanceRequest*>& list)
{
    for (SubstanceRequest* request : list)
        FreeSubstanceRequest(request);
    list.clear();
}
}

// Runs without locks, so no other thread may still be using the system. Queued and animated
// materials are not owned here and are left alone.
SubstanceSystem::~SubstanceSystem()
{
    FreeAll(m_Pending);
    FreeAll(m_Submitted);
    FreeAll(m_Results);
}

// Matches by material address and returns the first hit, or null. The list still owns the request,
// so the caller must keep the list's mutex for as long as it uses the pointer.
SubstanceRequest* SubstanceSystem::FindRequest(std::list<SubstanceRequest*>& list, const ProceduralMaterial& material)
{
    for (SubstanceRequest* request : list)
        if (request->material == &material)
            return request;
    return nullptr;
}

bool SubstanceSystem::IsIdle() const
{
    // Each list under its own lock, one after the other: the worker changes them meanwhile.
    auto& self = const_cast<SubstanceSystem&>(*this);
    if (self.GetQueueSize() != 0 || self.GetPendingCount() != 0 || self.GetSubmittedCount() != 0 ||
        self.GetResultCount() != 0)
        return false;
    Mutex::AutoLock lock(self.m_InProgressLock);
    return m_InProgress == nullptr;
}

bool SubstanceSystem::IsQueueDone()
{
    // Read once so that every stage is compared with the same epoch even if a new load begins
    // meanwhile. With epoch 3 current, a queued material of epoch 2 does not keep the answer
    // false.
    const UInt32 epoch = m_LoadEpoch.load();
    {
        Mutex::AutoLock lock(m_QueueLock);
        for (ProceduralMaterial* material : m_Queue)
            if (material->GetLoadEpoch() == epoch)
                return false;
    }
    const auto anyOfEpoch = [epoch](const std::list<SubstanceRequest*>& list) {
        return std::any_of(list.begin(), list.end(),
                           [epoch](const SubstanceRequest* r) { return r->material->GetLoadEpoch() == epoch; });
    };
    {
        Mutex::AutoLock lock(m_PendingLock);
        if (anyOfEpoch(m_Pending))
            return false;
    }
    {
        Mutex::AutoLock lock(m_SubmittedLock);
        if (anyOfEpoch(m_Submitted))
            return false;
    }
    {
        Mutex::AutoLock lock(m_InProgressLock);
        if (m_InProgress && m_InProgress->material->GetLoadEpoch() == epoch)
            return false;
    }
    Mutex::AutoLock lock(m_ResultsLock);
    return !anyOfEpoch(m_Results);
}

void SubstanceSystem::Update(int mode)
{
    // Only the change from 0 to 1 posts the semaphore, so repeated frames do not pile up signals
    // while the worker has yet to clear the flag.
    int expected = 0;
    // A failed post is logged by the semaphore; the flag stays set until the worker clears it.
    if (!IsIdle() && m_Signalled.compare_exchange_strong(expected, 1))
        m_WorkerSemaphore.Signal();

    {
        // Input changes not submitted within the frame are dropped.
        Mutex::AutoLock lock(m_PendingLock);
        // Done before the animated materials are stepped, so an input change queued during that
        // step is still pending until the next Update.
        FreeAll(m_Pending);
    }

    if (!m_Waiting.load() && mode == 0)
    {
        Mutex::AutoLock lock(m_AnimatedLock);
        TimeManager* time = GetTimeManager();
        const float now = time ? (float)time->GetCurTime() : 0.0f;
        for (ProceduralMaterial* material : m_Animated)
            material->UpdateAnimatedTime(now);
    }

    // The budget is tested after an upload, so with kUploadBudget at 40 the passes run from 40
    // down to 0 and at most 41 requests are uploaded. The rest wait for the next call.
    for (int budget = kUploadBudget;; --budget)
    {
        SubstanceRequest* request = nullptr;
        {
            Mutex::AutoLock lock(m_ResultsLock);
            if (m_Results.empty())
                break;
            request = m_Results.front();
            // Unlinked under the lock but uploaded after it is released, so the worker can add
            // results during a slow upload. From here this loop owns the request and must free it.
            m_Results.pop_front();
        }
        for (auto& entry : request->outputImages)
            entry.first->UploadGeneratedImage(entry.second);
        FreeSubstanceRequest(request);
        if (budget == 0)
            break;
    }

    if (mode == 1)
    {
        Mutex::AutoLock lock(m_SubmittedLock);
        FreeAll(m_Submitted);
    }
}

void SubstanceSystem::WaitForQueue(LoadProgress* progress)
{
    // While this is set, Update leaves the animated materials' time alone, whichever thread calls
    // it.
    m_Waiting.store(true);
    size_t n = GetQueueSize();
    if (progress)
        progress->total += (float)n;
    while (!IsQueueDone())
    {
        // Update must keep running for the wait to end, since it signals the worker and empties
        // the results. A caller on another thread depends on the main thread doing so.
        if (Thread::CurrentThreadIsMainThread())
            Update(0);
        if (progress)
        {
            const size_t now = GetQueueSize();
            // Progress follows the queue length only: going from 5 to 3 adds 2, and a queue that
            // grew adds a negative amount. Submitted requests are not counted.
            progress->Add((float)n - (float)now);
            n = now;
        }
        Thread::Sleep(0.001);
    }
    m_Waiting.store(false);
}

void SubstanceSystem::QueueInputChange(ProceduralMaterial& material, const std::string& name,
                                       const SubstanceValue& value)
{
    if (material.IsBroken())
        return;
    // Without linked data there is no request to collect values in, so the value goes straight to
    // the material.
    if (!material.GetLinkedData())
    {
        material.SetInputWithSpecials(name, value);
        return;
    }
    {
        Mutex::AutoLock lock(m_SubmittedLock);
        if (SubstanceRequest* request = FindRequest(m_Submitted, material))
        {
            // Written under the submitted lock, which the worker also needs to take a request, so
            // the map cannot change once the worker has it. A repeated name keeps the latest
            // value.
            request->inputValues[name] = value;
            return;
        }
    }
    {
        Mutex::AutoLock lock(m_PendingLock);
        if (SubstanceRequest* request = FindRequest(m_Pending, material))
        {
            request->inputValues[name] = value;
            return;
        }
    }
    // Held while the pending lock is taken below. Code that already holds the pending lock must
    // therefore not ask for the queue lock, or the two could deadlock.
    Mutex::AutoLock lock(m_QueueLock);
    if (std::find(m_Queue.begin(), m_Queue.end(), &material) == m_Queue.end())
    {
        auto* request = new SubstanceRequest(&material);
        request->inputValues[name] = value;
        Mutex::AutoLock pending(m_PendingLock);
        m_Pending.push_back(request);
    }
    else
        material.SetInputWithSpecials(name, value);
}

void SubstanceSystem::QueueForGeneration(ProceduralMaterial& material)
{
    if (material.IsBroken())
        return;
    if (!material.GetLinkedData())
    {
        const int behavior = material.GetLoadingBehavior();
        if (Object::IsWorldPlaying() && (behavior == 0 || behavior == 5))
            material.SetSubstanceFlags(material.GetSubstanceFlags() | ProceduralMaterial::kQueuedWhilePlaying);
        SubmitPendingInputs(material);
        return;
    }
    {
        Mutex::AutoLock lock(m_SubmittedLock);
        // One submitted request per material is enough, as later input changes are merged into it
        // by QueueInputChange.
        if (FindRequest(m_Submitted, material))
            return;
    }
    Mutex::AutoLock pending(m_PendingLock);
    SubstanceRequest* request = FindRequest(m_Pending, material);
    // Removing only unlinks the pointer; the same request, with its collected values, moves on to
    // the submitted list. With nothing pending, an empty request still causes a generation.
    if (request)
        m_Pending.remove(request);
    else
        request = new SubstanceRequest(&material);
    Mutex::AutoLock submitted(m_SubmittedLock);
    m_Submitted.push_back(request);
}

// Serves materials that have no linked data yet: pending values are applied to the material, the
// request is freed, and the material is queued once however often this is called. The pending lock
// is released before the queue lock is taken, which keeps the order used by QueueInputChange.
void SubstanceSystem::SubmitPendingInputs(ProceduralMaterial& material)
{
    if (material.IsBroken() || material.GetLinkedData())
        return;
    {
        Mutex::AutoLock lock(m_PendingLock);
        if (SubstanceRequest* request = FindRequest(m_Pending, material))
        {
            m_Pending.remove(request);
            for (const auto& input : request->inputValues)
                material.SetInputWithSpecials(input.first, input.second);
            FreeSubstanceRequest(request);
        }
    }
    Mutex::AutoLock lock(m_QueueLock);
    if (std::find(m_Queue.begin(), m_Queue.end(), &material) == m_Queue.end())
        m_Queue.push_back(&material);
}

void SubstanceSystem::AddAnimatedMaterial(ProceduralMaterial& material)
{
    if ((material.GetSubstanceFlags() & ProceduralMaterial::kAnimated) == 0)
        return;
    if (std::find(m_Animated.begin(), m_Animated.end(), &material) == m_Animated.end())
        m_Animated.push_back(&material);
}

// Detaches the material stage by stage in the direction work flows. Submitted requests go first so
// the worker cannot start another one, then the computation under way is waited out, and only then
// are results searched, so one added before the worker cleared its in-progress request is found.
// The wait blocks the calling thread.
void SubstanceSystem::RemoveMaterial(ProceduralMaterial& material)
{
    if (material.GetSubstanceFlags() & ProceduralMaterial::kRemoved)
        return;
    if (material.GetSubstanceFlags() & ProceduralMaterial::kAnimated)
    {
        Mutex::AutoLock lock(m_AnimatedLock);
        m_Animated.erase(std::remove(m_Animated.begin(), m_Animated.end(), &material), m_Animated.end());
    }
    {
        Mutex::AutoLock animated(m_AnimatedLock);
        Mutex::AutoLock queueUpdate(m_QueueUpdateLock);
        Mutex::AutoLock queue(m_QueueLock);
        m_Queue.erase(std::remove(m_Queue.begin(), m_Queue.end(), &material), m_Queue.end());
    }
    {
        Mutex::AutoLock lock(m_SubmittedLock);
        for (auto it = m_Submitted.begin(); it != m_Submitted.end();)
        {
            if ((*it)->material == &material)
            {
                FreeSubstanceRequest(*it);
                it = m_Submitted.erase(it);
            }
            else
                ++it;
        }
    }
    // The worker may be computing this material's linked data (shared with others packed together).
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_InProgressLock);
            if (!m_InProgress || m_InProgress->material->GetLinkedData() != material.GetLinkedData())
                break;
        }
        // Sleeps with the in-progress lock released, since the worker needs it to publish that it
        // has finished.
        Thread::Sleep(0.001);
    }
    {
        Mutex::AutoLock lock(m_ResultsLock);
        if (SubstanceRequest* request = FindRequest(m_Results, material))
        {
            m_Results.remove(request);
            FreeSubstanceRequest(request);
        }
    }
    {
        Mutex::AutoLock lock(m_WorkerMaterialLock);
        if (m_WorkerMaterial == &material)
            m_WorkerMaterial = nullptr;
    }
    // Set last, once the material is detached; a second call sees the flag and returns at once.
    material.SetSubstanceFlags(material.GetSubstanceFlags() | ProceduralMaterial::kRemoved);
}

// Requests use texture pointers as keys for their images, and Update uploads through them, so
// losing one texture withdraws the whole owning material.
void SubstanceSystem::RemoveTexture(ProceduralTexture& texture)
{
    if (ProceduralMaterial* owner = texture.GetOwner())
        RemoveMaterial(*owner);
}

// Called after a wake; until the flag is back to 0, Update posts no further signal. Clearing a
// flag that is already 0 changes nothing.
void SubstanceSystem::ClearSignalled()
{
    int expected = 1;
    m_Signalled.compare_exchange_strong(expected, 0);
}

ProceduralMaterial* SubstanceSystem::TakeQueuedMaterial()
{
    Mutex::AutoLock lock(m_QueueLock);
    if (m_Queue.empty())
        return nullptr;
    ProceduralMaterial* material = m_Queue.front();
    m_Queue.erase(m_Queue.begin());
    return material;
}

// Oldest first. Ownership passes to the caller, which hands the request on through AddResult or
// frees it.
SubstanceRequest* SubstanceSystem::TakeSubmittedRequest()
{
    Mutex::AutoLock lock(m_SubmittedLock);
    if (m_Submitted.empty())
        return nullptr;
    SubstanceRequest* request = m_Submitted.front();
    m_Submitted.pop_front();
    return request;
}

// Publishes the pointer without owning it; null means nothing is being computed. IsIdle,
// IsQueueDone and RemoveMaterial read through it, so it must be replaced or cleared before the
// request is freed.
void SubstanceSystem::SetRequestInProgress(SubstanceRequest* request)
{
    Mutex::AutoLock lock(m_InProgressLock);
    m_InProgress = request;
}

// The list takes ownership. Once added, the request may be uploaded and freed by Update at any
// moment, so the caller must not touch it again.
void SubstanceSystem::AddResult(SubstanceRequest* request)
{
    Mutex::AutoLock lock(m_ResultsLock);
    m_Results.push_back(request);
}

void SubstanceSystem::SetWorkerMaterial(ProceduralMaterial* material)
{
    Mutex::AutoLock lock(m_WorkerMaterialLock);
    m_WorkerMaterial = material;
}

ProceduralMaterial* SubstanceSystem::GetWorkerMaterial()
{
    Mutex::AutoLock lock(m_WorkerMaterialLock);
    return m_WorkerMaterial;
}

size_t SubstanceSystem::GetPendingCount()
{
    Mutex::AutoLock lock(m_PendingLock);
    return m_Pending.size();
}

size_t SubstanceSystem::GetSubmittedCount()
{
    Mutex::AutoLock lock(m_SubmittedLock);
    return m_Submitted.size();
}

size_t SubstanceSystem::GetResultCount()
{
    Mutex::AutoLock lock(m_ResultsLock);
    return m_Results.size();
}

size_t SubstanceSystem::GetQueueSize()
{
    Mutex::AutoLock lock(m_QueueLock);
    return m_Queue.size();
}

bool SubstanceSystem::IsAnimated(const ProceduralMaterial& material)
{
    Mutex::AutoLock lock(m_AnimatedLock);
    return std::find(m_Animated.begin(), m_Animated.end(), &material) != m_Animated.end();
}
