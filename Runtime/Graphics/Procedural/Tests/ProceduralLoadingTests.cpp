// What procedural materials and textures do after loading: reference resolution on either
// thread, the load-time queueing by loading behaviour, and the reload of every material.

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"

namespace
{
// Builds materials that hold references by instance ID only, so that each test decides when, and
// on which thread's path, they are resolved.
class ProceduralLoadingTest : public ProceduralFixture
{
protected:
    // A material of a package with the given outputs, not yet resolved.
    ProceduralMaterial* Unresolved(const std::vector<int>& textureIDs, int packageID, int behavior)
    {
        ProceduralMaterial* material = MakeMaterial();
        std::vector<PPtr<ProceduralTexture>> references;
        for (int id : textureIDs)
            references.push_back(PPtr<ProceduralTexture>(id));
        material->SetTextureReferences(references);
        material->SetPackageReference(PPtr<SubstanceArchive>(packageID));
        material->SetLoadingBehavior(behavior);
        return material;
    }
    // An ID no live object has.
    static constexpr int kDangling = 0x3ffff0;
};

// Runs one table through both resolution modes and checks the broken flag, the references left
// behind and the output pointers. A reference that finds no object of its class is reset to 0.
TEST_F(ProceduralLoadingTest, ResolutionBreaksTheMaterialOnMissingOutputsOrPackage)
{
    const int a = MakeTexture()->GetInstanceID();
    const int b = MakeTexture()->GetInstanceID();
    const int package = MakePackage()->GetInstanceID();
    // An object of another class than the reference names.
    const int wrongClass = MakeMaterial()->GetInstanceID();
    // The After fields are the instance IDs the references hold once resolution is done; resolved
    // counts the output pointers that are not null.
    struct Case
    {
        const char* what;
        std::vector<int> textures;
        int package, behavior;
        bool broken;
        int packageAfter;
        std::vector<int> texturesAfter;
        int resolved;
    };
    // In the dangling output case, a resolves, the dangling reference becomes 0 and resolution
    // stops, so b keeps its ID but gets no pointer: the references end as a, 0, b with one
    // resolved. A missing package breaks behaviours 1 and 2, but not the baked behaviour 3, whose
    // output still resolves.
    const Case cases[] = {
        {"no outputs", {}, package, 1, true, package, {}, 0},
        {"resolved", {a, b}, package, 1, false, package, {a, b}, 2},
        {"no package", {a}, 0, 1, true, 0, {a}, 0},
        {"no package, baked", {a}, 0, 3, false, 0, {a}, 1},
        {"dangling package", {a}, kDangling, 2, true, 0, {a}, 0},
        {"package of another class", {a}, wrongClass, 2, true, 0, {a}, 0},
        {"dangling output stops there", {a, kDangling, b}, package, 1, true, package, {a, 0, b}, 1},
        {"output of another class", {wrongClass, a}, package, 1, true, package, {0, a}, 0},
    };
    for (int mode : {0, 1})
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (mode ? " (loading thread)" : " (main thread)"));
            // A new material for each case, because resolution rewrites the references and the
            // broken flag.
            ProceduralMaterial* material = Unresolved(c.textures, c.package, c.behavior);
            material->ResolveReferences(mode);
            EXPECT_EQ(material->IsBroken(), c.broken);
            EXPECT_EQ(material->GetPackageReference().GetInstanceID(), c.packageAfter);
            // Without outputs resolution stops before the package.
            EXPECT_EQ(material->GetPackage() != nullptr, c.packageAfter != 0 && !c.textures.empty());
            std::vector<int> after;
            for (const PPtr<ProceduralTexture>& reference : material->GetTextureReferences())
                after.push_back(reference.GetInstanceID());
            EXPECT_EQ(after, c.texturesAfter);
            int resolved = 0;
            for (ProceduralTexture* texture : material->GetOutputTextures())
                if (texture)
                {
                    ++resolved;
                    // Only tests that there is some owner: a and b are shared by the cases, and an
                    // output keeps the first material that resolved it.
                    EXPECT_NE(texture->GetOwner(), nullptr);
                }
            EXPECT_EQ(resolved, c.resolved);
            // The number of entries is checked for intact materials only, as a broken one may have
            // stopped part way through its outputs.
            if (!c.textures.empty() && !c.broken)
            {
                EXPECT_EQ(material->GetOutputTextures().size(), c.textures.size());
            }
        }
    }
}

// Two materials name the same output, and each resolves it through a different mode. The second
// must not take over the ownership, yet must still get the pointer, so sharing an output breaks
// neither material.
TEST_F(ProceduralLoadingTest, OutputsTakeTheFirstResolvingMaterialAsOwner)
{
    ProceduralTexture* texture = MakeTexture();
    const int package = MakePackage()->GetInstanceID();
    ProceduralMaterial* first = Unresolved({texture->GetInstanceID()}, package, 1);
    ProceduralMaterial* second = Unresolved({texture->GetInstanceID()}, package, 1);
    first->ResolveReferences(1);
    second->ResolveReferences(0);
    EXPECT_EQ(texture->GetOwner(), first);
    EXPECT_EQ(texture->GetOwnerReference().GetInstanceID(), first->GetInstanceID());
    EXPECT_EQ(second->GetOutputTextures()[0], texture);
}

// Entries are made for inputs of internal type 5 only, in the order of the inputs. The four inputs
// therefore give three entries: the image, then null for the dangling ID and null for the object
// of another class.
TEST_F(ProceduralLoadingTest, ImageInputsResolveTheirTexturesInInputOrder)
{
    Texture2D* image = MakeTexture2D();
    const int otherClass = MakeTexture()->GetInstanceID();
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        ProceduralMaterial* material = Unresolved({MakeTexture()->GetInstanceID()}, MakePackage()->GetInstanceID(), 1);
        // The second input is not an image input: it gets no entry, and its texture reference must
        // come through unchanged even though it names a live texture.
        const struct
        {
            int internalType, texture, after;
        } inputs[] = {{5, image->GetInstanceID(), image->GetInstanceID()},
                      {0, image->GetInstanceID(), image->GetInstanceID()},
                      {5, kDangling, 0},
                      {5, otherClass, 0}};
        for (const auto& i : inputs)
        {
            SubstanceInput input = MakeInput("in", i.internalType);
            input.value.texture = PPtr<Texture2D>(i.texture);
            material->GetInputs().push_back(input);
        }
        material->ResolveReferences(mode);
        EXPECT_FALSE(material->IsBroken()) << "an image input that resolves to nothing breaks nothing";
        ASSERT_EQ(material->GetImageInputCount(), 3u) << "one entry per image input";
        EXPECT_EQ(material->GetImageInputSource(0), image);
        EXPECT_EQ(material->GetImageInputSource(1), nullptr);
        EXPECT_EQ(material->GetImageInputSource(2), nullptr);
        for (size_t n = 0; n < std::size(inputs); ++n)
            EXPECT_EQ(material->GetInputs()[n].value.texture.GetInstanceID(), inputs[n].after) << n;
        // A second resolution reuses the entries.
        material->ResolveReferences(mode);
        // Still 3, not 6: resolving again must not append to the entries of the first pass.
        EXPECT_EQ(material->GetImageInputCount(), 3u);
    }
    DestroySingleObject(image);
}

// Calls the two load steps in their order, the threaded one first, and looks at the queue after
// each. The table holds one row for each behaviour from 0 to 5.
TEST_F(ProceduralLoadingTest, LoadingBehaviourDecidesWhereTheMaterialIsQueued)
{
    const int package = MakePackage()->GetInstanceID();
    // Behaviours 1 and 4 are submitted on the loading thread; 1 to 4 are queued on the main
    // thread; 0 and 5 wait to be asked.
    const struct
    {
        int behavior;
        bool threaded, main;
    } cases[] = {{0, false, false}, {1, true, true}, {2, false, true},
                 {3, false, true},  {4, true, true}, {5, false, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.behavior);
        ProceduralMaterial* material = Unresolved({MakeTexture()->GetInstanceID()}, package, c.behavior);
        // Makes the material animated, so that joining the animated list can be checked even for
        // behaviours 0 and 5, which are never queued here.
        material->SetSubstanceFlags(ProceduralMaterial::kAnimated);
        material->OnAfterLoadThreaded();
        EXPECT_EQ(system.GetQueueSize(), c.threaded ? 1u : 0u);
        EXPECT_NE(material->GetOutputTextures()[0], nullptr) << "resolved on the loading thread";
        // Empties the queue so that the next count shows only what OnAfterLoad adds. Without this,
        // behaviours 1 and 4 would pass on the entry left by the threaded step.
        while (system.TakeQueuedMaterial())
        {
        }
        material->OnAfterLoad(0);
        EXPECT_EQ(system.GetQueueSize(), c.main ? 1u : 0u);
        EXPECT_TRUE(system.IsAnimated(*material));
        // Takes the material out of the system again; a leftover entry would raise the queue size
        // seen by the next case.
        system.RemoveMaterial(*material);
    }
}

// The material has no outputs, so resolving it is certain to break it. That it is intact after the
// first call and broken after the second shows that only the second one resolved. Joining the
// animated list depends on neither.
TEST_F(ProceduralLoadingTest, AfterLoadWithoutResolutionStillJoinsTheAnimatedList)
{
    ProceduralMaterial* material = Unresolved({}, 0, 1);
    material->SetSubstanceFlags(ProceduralMaterial::kAnimated);
    material->OnAfterLoad(0x2);
    EXPECT_FALSE(material->IsBroken()) << "bit 0x2 skips resolution";
    EXPECT_EQ(system.GetQueueSize(), 0u);
    EXPECT_TRUE(system.IsAnimated(*material));
    material->OnAfterLoad(0);
    EXPECT_TRUE(material->IsBroken());
    EXPECT_EQ(system.GetQueueSize(), 0u) << "a broken material is not queued";
}

// The texture destroyed here is not the material's own output. It only names an owner in its
// serialized data, so the material has to be found through that reference, and only if the
// reference really leads to a material.
TEST_F(ProceduralLoadingTest, DestroyingAnOutputTakesItsMaterialOutOfTheQueues)
{
    const int package = MakePackage()->GetInstanceID();
    // A live object of another class: its ID can be looked up, but it must not be treated as a
    // material.
    const int notAMaterial = MakePackage()->GetInstanceID();
    for (bool owned : {true, false})
    {
        SCOPED_TRACE(owned ? "owner named by the file" : "reference to another class");
        ProceduralMaterial* material = Unresolved({MakeTexture()->GetInstanceID()}, package, 1);
        material->OnAfterLoad(0);
        ASSERT_EQ(system.GetQueueSize(), 1u);
        // A texture whose owner was never resolved, only read from its file.
        auto* texture =
            static_cast<ProceduralTexture*>(ProceduralTexture::ProduceInstance(kMemSubstance, kCreateAndRegister));
        AssignRuntimeInstanceID(*texture);
        SerializeTesting::FixtureBytes b;
        // The second value is the only one that differs between the two runs: the ID of the
        // material or that of the package.
        b.u32(0).u32((UInt32)(owned ? material->GetInstanceID() : notAMaterial)).u32(0);
        b.u32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u8(1).align().u32(0).u32(0);
        b.u32(1).u32(1).f32(0).u32(0).u32(0).u32(0).u32(0).u32(0).u32(60).u32(0).u32(0);
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(*texture, b.out, true));
        // A precondition of the test: reading leaves the owner pointer null, so the destruction
        // below has nothing but the reference to go by.
        ASSERT_EQ(texture->GetOwner(), nullptr);
        DestroySingleObject(texture);
        // The queue held one material before. With the real owner it drops to 0 and the material
        // is marked kRemoved; with the package's ID both stay as they were.
        EXPECT_EQ(system.GetQueueSize(), owned ? 0u : 1u);
        EXPECT_EQ((material->GetSubstanceFlags() & ProceduralMaterial::kRemoved) != 0, owned);
        system.RemoveMaterial(*material);
    }
}

// Adds materials whose package and outputs are set directly, without resolution, and textures that
// already have something on the device. The two counting helpers read the fake device's record, so
// tests compare counts from before and after a reload.
class ProceduralReloadTest : public ProceduralLoadingTest
{
protected:
    // Destroyed by the test: ReloadAll reaches every live material.
    ProceduralMaterial* Linked(int behavior, ProceduralTexture* texture)
    {
        auto* material =
            static_cast<ProceduralMaterial*>(ProceduralMaterial::ProduceInstance(kMemSubstance, kCreateAndRegister));
        AssignRuntimeInstanceID(*material);
        material->SetPackage(MakePackage());
        material->AddOutputTexture(texture);
        material->SetLoadingBehavior(behavior);
        return material;
    }
    // A texture that has received one generated image, so its data width is not 0. The test owns
    // the pixels of the image and frees them once the upload has returned.
    ProceduralTexture* Generated()
    {
        ProceduralTexture* texture = MakeTexture();
        texture->SetFormat(1);
        GeneratedImage image = MakeImage(8, 8, 1);
        texture->UploadGeneratedImage(image);
        FreeWithLabel(image.pixels, kMemSubstance);
        return texture;
    }
    // A texture with baked data already uploaded once and a second set waiting, which gives a
    // reload something to upload.
    ProceduralTexture* Baked()
    {
        ProceduralTexture* texture = MakeTexture();
        texture->SetBakedData(std::vector<UInt8>(16, 7), ProceduralTextureParameters{2, 2, 1, 4});
        texture->UploadBakedData();
        // The file would give the bytes again; here they are put back by hand.
        texture->SetBakedData(std::vector<UInt8>(16, 9), ProceduralTextureParameters{2, 2, 1, 4});
        return texture;
    }
    // Counts over the whole life of the device, by the texture's current ID. One result means
    // little alone; take the difference of two.
    size_t Deleted(const ProceduralTexture* texture)
    {
        return (size_t)std::count(device->deleted.begin(), device->deleted.end(), texture->GetTextureID().m_ID);
    }
    size_t Uploaded(const ProceduralTexture* texture)
    {
        return (size_t)std::count_if(device->uploads.begin(), device->uploads.end(), [&](const auto& upload) {
            return upload.texture == texture->GetTextureID().m_ID;
        });
    }
};

// Covers the unload and reload flags for both kinds of texture. Generated outputs come back
// through the queue, baked ones by an upload on the spot.
TEST_F(ProceduralReloadTest, GeneratedOutputsAreRegeneratedBakedOnesReuploaded)
{
    struct Case
    {
        const char* what;
        int behavior;
        bool baked, unload, reload;
        bool queued;
        size_t deletes, uploads;
        int widthAfter;
    };
    // Generated outputs are queued except when only unload is set, so even with both flags off the
    // material is queued. With both flags on, the generated texture is not deleted; only its width
    // goes back to 0. A baked output sees one delete whether or not unload is set along with
    // reload.
    const Case cases[] = {
        {"generated, reload", 1, false, true, true, true, 0, 0, 0},
        {"generated, unload only", 1, false, true, false, false, 1, 0, 0},
        {"generated, nothing", 1, false, false, false, true, 0, 0, 0},
        {"baked, reload", 3, true, true, true, false, 1, 1, 0},
        // Uploading baked data deletes the device texture first.
        {"baked, upload only", 3, true, false, true, false, 1, 1, 0},
        {"baked package of behaviour 1, unload only", 1, true, true, false, false, 1, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ProceduralTexture* texture = c.baked ? Baked() : Generated();
        // Guards the width check further down: a width of 0 afterwards proves a reset only if it
        // was not 0 before.
        ASSERT_NE(texture->GetDataWidth(), 0);
        ProceduralMaterial* material = Linked(c.behavior, texture);
        // Queued materials of an earlier load leave the waits nothing to wait for.
        system.IncrementLoadEpoch();
        // Taken after the texture was set up, since preparing a baked one already uploads once and
        // would be counted otherwise.
        const size_t deletes = Deleted(texture), uploads = Uploaded(texture);
        ProceduralMaterial::ReloadAll(c.unload, c.reload);
        EXPECT_EQ(system.GetQueueSize(), c.queued ? 1u : 0u);
        EXPECT_EQ(Deleted(texture) - deletes, c.deletes);
        EXPECT_EQ(Uploaded(texture) - uploads, c.uploads);
        // After an upload the width is that of the new data, so the expected 0 applies only to the
        // cases without one.
        if (c.uploads == 0)
        {
            EXPECT_EQ(texture->GetDataWidth(), c.widthAfter) << "the next image recreates the device texture";
        }
        while (system.TakeQueuedMaterial())
        {
        }
        // Must go before the next case: a material left alive would be reached by the next
        // ReloadAll as well and change its counts.
        DestroySingleObject(material);
    }
}

// Texture reload knows procedural materials only through an installed function. The test reloads
// without it, then with it, then through a change of the master limit.
TEST_F(ProceduralReloadTest, TextureReloadReachesProceduralTexturesOnlyThroughTheirMaterials)
{
    ProceduralTexture* texture = Generated();
    ProceduralMaterial* material = Linked(1, texture);
    system.IncrementLoadEpoch();
    const size_t deletes = Deleted(texture);
    Texture::ReloadAll(true, true, false);
    EXPECT_EQ(system.GetQueueSize(), 0u) << "not installed: the engine never reloads them";
    EXPECT_EQ(Deleted(texture), deletes) << "the texture loop skips procedural textures";

    ProceduralMaterial::InstallTextureReload();
    Texture::ReloadAll(true, true, false);
    EXPECT_EQ(system.GetQueueSize(), 1u);
    EXPECT_EQ(Deleted(texture), deletes);
    EXPECT_EQ(texture->GetDataWidth(), 0);
    while (system.TakeQueuedMaterial())
    {
    }
    // Relative to the current limit, so the test does not depend on its starting value. Passing
    // true requests the reload that fills the queue.
    Texture::SetMasterTextureLimit(Texture::GetMasterTextureLimit() + 1, true);
    EXPECT_EQ(system.GetQueueSize(), 1u) << "a new master limit reloads them too";
    while (system.TakeQueuedMaterial())
    {
    }
    // Puts the shared state back for later tests. The limit is restored with false, so no further
    // reload runs, and the reload function is cleared before the material is destroyed.
    Texture::SetMasterTextureLimit(Texture::GetMasterTextureLimit() - 1, false);
    Texture::SetProceduralReloadFunction(nullptr);
    DestroySingleObject(material);
}
} // namespace
