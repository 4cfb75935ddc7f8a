/*
 * Runs the substance system through its life cycle with a thread that plays the worker. Input
 * changes collect in a pending request, generation submits it, the worker computes it and hands it
 * back as a result, and Update uploads it on the main thread. Materials without linked data take
 * another way, through the generation queue. The tests watch the counts of these stages, and they
 * start the worker after checking them, since it changes them at once. Linked data is released by
 * each test that attaches it.
 */
#include <atomic>
#include <thread>

#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
// Adds linked materials, ready-made results and a bounded polling loop to the common fixture,
// whose system and recording device the tests inspect.
class SubstanceSystemTest : public ProceduralFixture
{
protected:
    // A linked material with a "$time" input and a float input "size" of one component.
    ProceduralMaterial* MakeLinkedMaterial(SubstanceLinkedData* data)
    {
        ProceduralMaterial* material = MakeMaterial();
        material->GetInputs().push_back(MakeInput("$time", 0));
        material->GetInputs().push_back(MakeInput("size", 0));
        // Attaching takes no reference of its own: the count passed to MakeLinkedData has to equal
        // the number of materials that will release the data.
        material->SetLinkedData(data);
        return material;
    }
    static SubstanceValue Scalar(float v)
    {
        SubstanceValue value;
        value.scalar[0] = v;
        return value;
    }
    // A finished request of the material with one image for the texture.
    SubstanceRequest* MakeResult(ProceduralMaterial* material, ProceduralTexture* texture, int size)
    {
        // Ownership passes to the system with AddResult, and Update frees the request once it is
        // uploaded.
        auto* request = new SubstanceRequest(material);
        request->outputImages[texture] = MakeImage(size, size, 1);
        return request;
    }
    // Runs Update until the condition holds; the step count only bounds a hang.
    template <class Condition>
    bool UpdateUntil(Condition done)
    {
        for (int i = 0; i < 20000 && !done(); ++i)
        {
            // The argument 0 is an ordinary frame. Passing 1 would drop the submitted requests the
            // condition may be waiting for.
            system.Update(0);
            Thread::Sleep(0.0005);
        }
        // Asked once more so that a condition met by the last step still counts as success.
        return done();
    }
};

// The worker's documented role: woken through the semaphore, clears the signalled flag, computes
// each queued material and submitted request (inputs applied, request published as in progress)
// and hands the request over with one image per output texture.
class TestWorker
{
public:
    TestWorker(SubstanceSystem& system, ProceduralMaterial* stopMaterial, int imageSize)
        : m_StopMaterial(stopMaterial), m_System(system), m_Size(imageSize)
    {
        // Started in the body, when all members are initialized, because Run reads the stop flag
        // and the system at once.
        m_Thread = std::thread([this] { Run(); });
    }
    // Stopping: an unlinked material in the queue keeps the system busy, so Update posts again
    // each time the flag is clear, until the worker sees the stop.
    ~TestWorker()
    {
        // Set before the loop, so that whichever wake-up reaches the worker next finds it. The
        // flag alone would not end a thread that is blocked in WaitForWork.
        m_Stop = true;
        while (!m_Exited.load())
        {
            m_System.QueueForGeneration(*m_StopMaterial);
            // Without this, a flag still set from an earlier signal would keep Update from
            // posting, and the worker might not wake.
            m_System.ClearSignalled();
            m_System.Update(1);
            Thread::Sleep(0.001);
        }
        m_Thread.join();
        // The loop may have queued the stop material again after the worker left, so it is taken
        // out before the next user of the system finds it.
        while (m_System.TakeQueuedMaterial())
        {
        }
    }
    // Recognized by its address: the worker takes it off the queue without computing it, so it
    // adds neither to the count nor to the results.
    ProceduralMaterial* const m_StopMaterial;
    std::atomic<int> computed{0};

private:
    void Compute(SubstanceRequest* request)
    {
        // Published before the inputs are touched, because removing a material waits on this mark
        // to know that the worker is not using its linked data.
        m_System.SetRequestInProgress(request);
        for (const auto& input : request->inputValues)
            request->material->SetInputWithSpecials(input.first, input.second);
        for (ProceduralTexture* texture : request->material->GetOutputTextures())
            request->outputImages[texture] = ProceduralFixture_MakeImage(m_Size);
        // Cleared before the hand-over: once the request is among the results, the main thread may
        // upload and free it, and the system must not still refer to it.
        m_System.SetRequestInProgress(nullptr);
        m_System.AddResult(request);
        ++computed;
    }
    static GeneratedImage ProceduralFixture_MakeImage(int size)
    {
        GeneratedImage image;
        // Room for 8 bytes per pixel, 512 for an 8 by 8 image. The pixels are left unset since the
        // tests look at sizes and states. The cast comes first so that the product is computed in
        // size_t.
        image.pixels =
            static_cast<UInt8*>(MallocWithLabel((size_t)size * size * 8, 16, kMemSubstance, 0, __FILE__, __LINE__));
        image.width = (UInt16)size;
        image.height = (UInt16)size;
        image.mipCount = 1;
        return image;
    }
    void Run()
    {
        while (!m_Stop)
        {
            m_System.WaitForWork();
            // Cleared before the queues are emptied. Work that arrives during the draining can
            // then signal again; clearing afterwards could wipe out that signal and leave the work
            // lying.
            m_System.ClearSignalled();
            // One wake-up can stand for several items, so both queues are drained completely
            // before the next wait.
            while (ProceduralMaterial* material = m_System.TakeQueuedMaterial())
                if (material != m_StopMaterial)
                    Compute(new SubstanceRequest(material));
            while (SubstanceRequest* request = m_System.TakeSubmittedRequest())
            {
                // A submitted request is owned by whoever takes it, so one that is not computed
                // has to be freed here.
                if (request->material == m_StopMaterial)
                    FreeSubstanceRequest(request);
                else
                    Compute(request);
            }
        }
        // The last thing the thread does with the worker's state; the destructor keeps waking it
        // until this is set and then joins.
        m_Exited = true;
    }

    SubstanceSystem& m_System;
    int m_Size;
    // Atomic because the thread that destroys the worker writes it while the worker thread reads
    // it.
    std::atomic<bool> m_Stop{false};
    std::atomic<bool> m_Exited{false};
    std::thread m_Thread;
};

TEST_F(SubstanceSystemTest, NoSystemExistsInTheEngine)
{
    SetSubstanceSystem(nullptr);
    EXPECT_EQ(GetSubstanceSystem(), nullptr);
    // Puts the fixture's system back, so that teardown finds the same global state as after the
    // other tests.
    SetSubstanceSystem(&system);
}

TEST_F(SubstanceSystemTest, RequestGoesFromPendingToSubmittedToWorkerToResultsAndIsUploaded)
{
    SubstanceLinkedData* data = MakeLinkedData(1);
    ProceduralMaterial* material = MakeLinkedMaterial(data);
    ProceduralTexture* texture = MakeTexture();
    material->AddOutputTexture(texture);
    ProceduralMaterial* stop = MakeMaterial();

    // The material has linked data and is not queued, so the change is held in a pending request
    // instead of being applied.
    system.QueueInputChange(*material, "size", Scalar(0.75f));
    EXPECT_EQ(system.GetPendingCount(), 1u);
    system.QueueInputChange(*material, "size", Scalar(0.5f));
    EXPECT_EQ(system.GetPendingCount(), 1u) << "the pending request takes the newer value";
    EXPECT_EQ(material->FindInput("size")->value.scalar[0], 0.0f) << "not applied before generation";

    // For a linked material this moves the pending request to the submitted ones; an unlinked one
    // would go to the generation queue.
    system.QueueForGeneration(*material);
    EXPECT_EQ(system.GetPendingCount(), 0u);
    EXPECT_EQ(system.GetSubmittedCount(), 1u);
    // A later change joins the submitted request.
    system.QueueInputChange(*material, "$time", Scalar(2.0f));
    EXPECT_EQ(system.GetPendingCount(), 0u);

    {
        // Started after the counts are checked, since it would take the submitted request at any
        // moment.
        TestWorker worker(system, stop, 8);
        ASSERT_TRUE(UpdateUntil([&] { return texture->GetUploadState() == ProceduralTexture::kUploadGenerated; }));
        // Both changes of "size" and the one of "$time" travelled in a single request, so there is
        // one computation.
        EXPECT_EQ(worker.computed.load(), 1);
    }
    EXPECT_EQ(material->FindInput("size")->value.scalar[0], 0.5f);
    EXPECT_EQ(material->FindInput("$time")->value.scalar[0], 2.0f);
    ASSERT_EQ(device->uploads.size(), 1u);
    EXPECT_EQ(device->uploads[0].width, 8);
    EXPECT_EQ(device->uploads[0].texture, texture->GetTextureID().m_ID);
    EXPECT_EQ(system.GetResultCount(), 0u) << "uploaded and freed";
    EXPECT_EQ(system.GetSubmittedCount(), 0u);
    material->ReleaseLinkedData();
}

TEST_F(SubstanceSystemTest, InputChangeNotSubmittedWithinTheFrameIsDropped)
{
    SubstanceLinkedData* data = MakeLinkedData(1);
    ProceduralMaterial* material = MakeLinkedMaterial(data);
    system.QueueInputChange(*material, "size", Scalar(3.0f));
    ASSERT_EQ(system.GetPendingCount(), 1u);
    // A pending request lives until the next Update. A caller has to queue the change and the
    // generation within the same frame.
    system.Update(0);
    EXPECT_EQ(system.GetPendingCount(), 0u);
    system.QueueForGeneration(*material);
    ASSERT_EQ(system.GetSubmittedCount(), 1u);
    // Taking the request makes the test its owner, so it has to be freed here.
    SubstanceRequest* request = system.TakeSubmittedRequest();
    EXPECT_TRUE(request->inputValues.empty()) << "the dropped change does not come back";
    FreeSubstanceRequest(request);
    material->ReleaseLinkedData();
}

TEST_F(SubstanceSystemTest, HundredResultsAreUploadedOverThreeUpdates)
{
    ProceduralMaterial* material = MakeMaterial();
    ProceduralTexture* texture = MakeTexture();
    // All results are for the same texture, and still none replaces another: 100 results mean 100
    // uploads.
    for (int i = 0; i < 100; ++i)
        system.AddResult(MakeResult(material, texture, 4));
    // One Update uploads at most 41 of these results, so 100 are spread as 41 + 41 + 18 and the
    // rest wait their turn.
    const size_t expected[] = {41, 41, 18};
    size_t uploaded = 0;
    for (size_t n : expected)
    {
        system.Update(0);
        EXPECT_EQ(device->uploads.size() - uploaded, n);
        uploaded = device->uploads.size();
    }
    EXPECT_EQ(system.GetResultCount(), 0u);
    system.Update(0);
    EXPECT_EQ(device->uploads.size(), 100u);
}

TEST_F(SubstanceSystemTest, ChangesOfUnlinkedQueuedAndBrokenMaterials)
{
    ProceduralMaterial* unlinked = MakeMaterial();
    unlinked->GetInputs().push_back(MakeInput("size", 0));
    system.QueueInputChange(*unlinked, "size", Scalar(0.25f));
    EXPECT_EQ(unlinked->FindInput("size")->value.scalar[0], 0.25f) << "no linked data: applied at once";
    EXPECT_EQ(system.GetPendingCount(), 0u);

    SubstanceLinkedData* data = MakeLinkedData(1);
    ProceduralMaterial* queued = MakeLinkedMaterial(data);
    // The linked data is taken away for a moment so that submitting puts the material in the
    // generation queue, then given back. What remains is a linked material in the queue, so the
    // immediate change below comes from being queued and not from missing data.
    queued->SetLinkedData(nullptr);
    system.SubmitPendingInputs(*queued);
    queued->SetLinkedData(data);
    ASSERT_EQ(system.GetQueueSize(), 1u);
    system.QueueInputChange(*queued, "size", Scalar(0.125f));
    EXPECT_EQ(queued->FindInput("size")->value.scalar[0], 0.125f) << "in the generation queue: applied at once";
    EXPECT_EQ(system.GetPendingCount(), 0u);

    ProceduralMaterial* broken = MakeLinkedMaterial(nullptr);
    // A broken material is ignored at every entry: its value stays 0, and the queue still holds
    // just the material queued before.
    broken->SetSubstanceFlags(ProceduralMaterial::kBroken);
    system.QueueInputChange(*broken, "size", Scalar(9.0f));
    system.QueueForGeneration(*broken);
    system.SubmitPendingInputs(*broken);
    EXPECT_EQ(broken->FindInput("size")->value.scalar[0], 0.0f);
    EXPECT_EQ(system.GetQueueSize(), 1u);
    EXPECT_EQ(system.GetSubmittedCount(), 0u);
    queued->ReleaseLinkedData();
}

TEST_F(SubstanceSystemTest, UnlinkedMaterialQueuedWhilePlayingWithBehaviourZeroOrFive)
{
    const struct
    {
        // Behaviors 0 and 5 get the flag and 1 and 3 do not, yet all four materials enter the
        // queue.
        int behavior;
        bool flagged;
    } cases[] = {{0, true}, {1, false}, {3, false}, {5, true}};
    for (const auto& c : cases)
    {
        ProceduralMaterial* material = MakeMaterial();
        material->SetLoadingBehavior(c.behavior);
        material->GetInputs().push_back(MakeInput("size", 0));
        system.QueueForGeneration(*material);
        EXPECT_EQ((material->GetSubstanceFlags() & ProceduralMaterial::kQueuedWhilePlaying) != 0, c.flagged)
            << c.behavior;
    }
    EXPECT_EQ(system.GetQueueSize(), 4u);
}

TEST_F(SubstanceSystemTest, StoppingPreloadDropsSubmittedRequests)
{
    SubstanceLinkedData* data = MakeLinkedData(1);
    ProceduralMaterial* material = MakeLinkedMaterial(data);
    system.QueueForGeneration(*material);
    system.QueueForGeneration(*material);
    EXPECT_EQ(system.GetSubmittedCount(), 1u) << "one request per material";
    // An ordinary frame leaves the request for the worker; the argument 1 in the next Update is
    // what discards it.
    system.Update(0);
    EXPECT_EQ(system.GetSubmittedCount(), 1u);
    system.Update(1);
    EXPECT_EQ(system.GetSubmittedCount(), 0u);
    material->ReleaseLinkedData();
}

TEST_F(SubstanceSystemTest, WaitForQueueOnAnEmptySystemReturnsAtOnceAddingNothing)
{
    LoadProgress progress;
    // With nothing to do, the wait neither blocks nor adds to the total, and it also accepts a
    // null progress.
    system.WaitForQueue(&progress);
    EXPECT_EQ(progress.total, 0.0f);
    EXPECT_FALSE(system.IsWaiting());
    system.WaitForQueue(nullptr);
}

TEST_F(SubstanceSystemTest, QueueIsDoneWhenNothingOfTheCurrentEpochIsLeft)
{
    ProceduralMaterial* old = MakeMaterial();
    // Without linked data the material goes into the generation queue and belongs to the current
    // epoch.
    system.SubmitPendingInputs(*old);
    EXPECT_FALSE(system.IsQueueDone());
    system.IncrementLoadEpoch();
    EXPECT_TRUE(system.IsQueueDone()) << "an earlier load's material does not hold this load up";
    // The old material is still queued: IsIdle looks at all work, while IsQueueDone leaves out
    // earlier epochs.
    EXPECT_FALSE(system.IsIdle());
    ProceduralMaterial* fresh = MakeMaterial();
    // A material takes its epoch when it is made, so those created after the increment belong to
    // the new load.
    EXPECT_EQ(fresh->GetLoadEpoch(), old->GetLoadEpoch() + 1);
    ProceduralTexture* texture = MakeTexture();
    system.AddResult(MakeResult(fresh, texture, 2));
    EXPECT_FALSE(system.IsQueueDone()) << "a result waiting for upload";
    system.Update(0);
    EXPECT_TRUE(system.IsQueueDone());
}

TEST_F(SubstanceSystemTest, WaitForQueueReportsProgressFromTheMainThreadAndWaitsOnAnother)
{
    std::vector<ProceduralMaterial*> materials;
    std::vector<ProceduralTexture*> textures;
    for (int i = 0; i < 5; ++i)
    {
        ProceduralMaterial* material = MakeMaterial();
        ProceduralTexture* texture = MakeTexture();
        material->AddOutputTexture(texture);
        textures.push_back(texture);
        system.SubmitPendingInputs(*material);
    }
    ASSERT_EQ(system.GetQueueSize(), 5u);
    ProceduralMaterial* stop = MakeMaterial();
    {
        // The worker has to be running before the wait starts, because the main thread blocks in
        // it and could not start one later.
        TestWorker worker(system, stop, 4);
        float value = 0.0f;
        LoadProgress progress;
        progress.value = &value;
        // No Update is called here, so on the main thread the wait itself must upload the results;
        // otherwise the textures would not be generated when it returns.
        system.WaitForQueue(&progress);
        EXPECT_EQ(progress.total, 5.0f);
        EXPECT_EQ(progress.done, 5.0f);
        // The reported value is done divided by total, here 5 / 5.
        EXPECT_EQ(value, 1.0f);
        for (ProceduralTexture* texture : textures)
            EXPECT_EQ(texture->GetUploadState(), ProceduralTexture::kUploadGenerated) << "uploaded by the wait";

        // From a second thread the wait only waits: the main thread's frames upload.
        ProceduralMaterial* more = MakeMaterial();
        ProceduralTexture* texture = MakeTexture();
        more->AddOutputTexture(texture);
        system.SubmitPendingInputs(*more);
        std::atomic<bool> returned{false};
        std::thread loader([&] {
            system.WaitForQueue(nullptr);
            returned = true;
        });
        // The main thread has to keep running frames while the loader waits, since they wake the
        // worker and upload its results.
        ASSERT_TRUE(UpdateUntil([&] { return returned.load(); }));
        loader.join();
        // The wait returns once the texture is generated; the main thread's next frame may be the
        // one that uploads it.
        EXPECT_TRUE(UpdateUntil([&] { return texture->GetUploadState() == ProceduralTexture::kUploadGenerated; }));
    }
}

TEST_F(SubstanceSystemTest, RemoveMaterialWaitsForTheWorkerOnSharedLinkedDataAndFreesResults)
{
    // Created with two references, one for each material that releases it at the end.
    SubstanceLinkedData* data = MakeLinkedData(2);
    ProceduralMaterial* removed = MakeLinkedMaterial(data);
    ProceduralMaterial* sibling = MakeLinkedMaterial(data);
    ProceduralTexture* texture = MakeTexture();
    // RemoveTexture finds the material to remove through this owner, so removing the texture
    // exercises the whole removal of the material.
    texture->SetOwner(removed);
    // Leaves traces of the material in several places, as a submitted request, a result and the
    // worker's material, so the checks can show that removal clears them all.
    system.QueueForGeneration(*removed);
    system.AddResult(MakeResult(removed, texture, 2));
    system.AddResult(MakeResult(sibling, texture, 2));
    system.SetWorkerMaterial(removed);

    // The worker computes the sibling, which shares the linked data.
    SubstanceRequest computing(sibling);
    system.SetRequestInProgress(&computing);
    std::atomic<bool> returned{false};
    std::thread remover([&] {
        system.RemoveTexture(*texture);
        returned = true;
    });
    // Gives the other thread time to reach the wait. If it is slower than that the check still
    // holds, since it has then not returned either.
    Thread::Sleep(0.02);
    // Cannot have finished: the request of the same linked data is still in progress.
    EXPECT_FALSE(returned.load());
    EXPECT_EQ(removed->GetSubstanceFlags() & ProceduralMaterial::kRemoved, 0u);
    // Ends the supposed computation, which is what lets the removal go on; joining before this
    // would block for good.
    system.SetRequestInProgress(nullptr);
    remover.join();
    EXPECT_NE(removed->GetSubstanceFlags() & ProceduralMaterial::kRemoved, 0u);
    EXPECT_EQ(system.GetSubmittedCount(), 0u);
    EXPECT_EQ(system.GetResultCount(), 1u) << "the sibling's result stays";
    EXPECT_EQ(system.GetWorkerMaterial(), nullptr);

    // A second removal changes nothing.
    system.AddResult(MakeResult(removed, texture, 2));
    system.RemoveMaterial(*removed);
    EXPECT_EQ(system.GetResultCount(), 2u);
    // Uploads and frees both remaining results before the test ends.
    system.Update(0);
    removed->ReleaseLinkedData();
    sibling->ReleaseLinkedData();
}

TEST_F(SubstanceSystemTest, AnimatedListHoldsOnlyAnimatedMaterialsOnce)
{
    ProceduralMaterial* still = MakeMaterial();
    ProceduralMaterial* animated = MakeMaterial();
    animated->SetSubstanceFlags(ProceduralMaterial::kAnimated);
    system.AddAnimatedMaterial(*still);
    system.AddAnimatedMaterial(*animated);
    // Added twice on purpose: the single removal below must be enough to take the material off the
    // list.
    system.AddAnimatedMaterial(*animated);
    EXPECT_FALSE(system.IsAnimated(*still));
    EXPECT_TRUE(system.IsAnimated(*animated));
    system.RemoveMaterial(*animated);
    EXPECT_FALSE(system.IsAnimated(*animated));
}
}
