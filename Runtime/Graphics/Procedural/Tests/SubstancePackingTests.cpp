/*
 * Drives PackSubstances and its helpers against a fake kit that records its calls as text and can
 * fail a chosen one, so the tests check both the order of the linker work and the state it leaves
 * behind. A batch opens the linker, pushes package assemblies, shuffles outputs, selects them,
 * links, opens an engine and matches inputs to the linked data. Materials that get through share
 * one reference-counted holder of that data, while those that fail are marked broken. The fixture
 * releases the holders before its kit is destroyed, an order new tests have to keep.
 */
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstancePacking.h"
#include "Runtime/Graphics/Procedural/Tests/FakeProceduralKit.h"
#include "Runtime/Graphics/Procedural/Tests/ProceduralTestSupport.h"

namespace
{
using CoreTesting::LogCapture;
typedef std::vector<std::string> Calls;

UInt64 Uid(UInt32 high, UInt32 low)
{
    // The cast has to come before the shift, because shifting a 32-bit value by 32 is undefined.
    // Uid(11, 100) is 11 * 2^32 + 100 = 47244640356.
    return ((UInt64)high << 32) | low;
}

// Gives each test two packages with different assemblies, a recording kit and a list of the
// materials made, so that the destructor can let go of what packing attached to them.
class SubstancePackingTest : public ProceduralFixture
{
protected:
    // The body runs after the default member initializers, so both package references are already
    // bound here. The archives get pointers into the fixture's own arrays, which therefore have to
    // stay in place while a test packs.
    SubstancePackingTest()
    {
        package.assemblyData = assembly;
        package.assemblySize = sizeof(assembly);
        other.assemblyData = otherAssembly;
        other.assemblySize = sizeof(otherAssembly);
    }
    ~SubstancePackingTest() override
    {
        // Runs in the destructor body, while the kit member still exists, because dropping the
        // last reference to a holder closes its engine handle through the kit. Some tests release
        // earlier themselves, so this may be a second release of a material that holds nothing.
        for (ProceduralMaterial* material : materials)
            material->ReleaseLinkedData();
    }
    // A material of the package with one output texture (package identifier textureID) and one
    // input "gain" (package identifier inputID, index 0 in the package).
    ProceduralMaterial* Make(SubstanceArchive& archive, const char* prototype, UInt32 textureID, UInt32 inputID)
    {
        ProceduralMaterial* material = MakeMaterial();
        material->SetPackage(&archive);
        material->SetPrototypeName(prototype);
        ProceduralTexture* texture = MakeTexture();
        // The package identifier sits in the high half. The low half starts at 0 and is filled in
        // by the shuffle, which makes it easy to see whether a material got that far.
        texture->SetSubstanceTextureUID(Uid(textureID, 0));
        texture->SetFormat(1);
        texture->SetMipmaps(3);
        material->AddOutputTexture(texture);
        SubstanceInput input = MakeInput("gain", 0);
        // Packing looks for this identifier in the kit's descriptions to find the input's index in
        // the linked data; the index 0 given to MakeInput is overwritten.
        input.internalIdentifier = inputID;
        material->GetInputs().push_back(input);
        // Registered so the destructor can release it; a material made by other means would have
        // to be released by its test.
        materials.push_back(material);
        return material;
    }
    static bool Broken(const ProceduralMaterial* m) { return m->IsBroken(); }

    // Size and first byte differ between the two assemblies, so the call log tells them apart:
    // "push 4 42" is this one and "push 6 43" the other.
    UInt8 assembly[4] = {42, 0, 0, 0};
    UInt8 otherAssembly[6] = {43, 0, 0, 0, 0, 0};
    SubstanceArchive& package = *MakePackage();
    SubstanceArchive& other = *MakePackage();
    FakeProceduralKit kit;
    std::vector<ProceduralMaterial*> materials;
};

TEST_F(SubstancePackingTest, BatchPushesEachPackageOnceSelectsLastFirstAndSharesOneHolder)
{
    ProceduralMaterial* a = Make(package, "p", 11, 21);
    ProceduralMaterial* b = Make(package, "p", 12, 22);
    ProceduralMaterial* c = Make(other, "q", 13, 23);
    // With this flag the output size and random seed of a are handed to the linker as constants,
    // which is why the log has "constant" entries for identifiers 31 and 32 and none for b or c.
    a->SetSubstanceFlags(ProceduralMaterial::kConstantSizeAndSeed);
    SubstanceInput size = MakeInput("$outputsize", 8);
    size.internalIdentifier = 31;
    // The fractions show that the conversion to integer truncates toward zero: 9.7 becomes 9, and
    // -8.9 becomes -8 where rounding down would give -9.
    size.value.scalar[0] = 9.7f;
    size.value.scalar[1] = -8.9f;
    a->GetInputs().push_back(size);
    SubstanceInput seed = MakeInput("$randomseed", 4);
    seed.internalIdentifier = 32;
    seed.value.scalar[0] = 5.0f;
    a->GetInputs().push_back(seed);
    // The position in this list is what becomes internalIndex, so the order is deliberately not
    // that of the materials: 23 gets 0, 21 gets 1, 22 gets 2 and 32 gets 3. Identifier 31 is left
    // out to show that a constant may be missing.
    kit.descriptions = {{23, 0}, {21, 0}, {22, 0}, {32, 0}};

    PackSubstances({a, b, c});

    // Material b adds an "output" but no "push", because a has already pushed their common
    // package. The selection opens with one call for the whole batch and then goes backwards
    // through the materials: 13, 12, 11. The linker is closed before the engine opens on the 8
    // bytes of linked data.
    EXPECT_EQ(kit.calls, (Calls{"context 0x10001 19", "callback 4", "handle", "push 4 42", "output 0 3 2",
                                "constant 31 9 -8 0 0", "constant 32 5 0 0 0", "output 0 3 2", "push 6 43",
                                "output 0 3 2", "select 2 0", "select 1 13", "select 1 12", "select 1 11", "link",
                                "release-handle", "release-context", "engine 8 1"}));
    for (ProceduralMaterial* m : {a, b, c})
    {
        EXPECT_FALSE(m->IsBroken());
        EXPECT_EQ(m->GetLinkedData(), a->GetLinkedData());
    }
    ASSERT_NE(a->GetLinkedData(), nullptr);
    // One reference per material, so the holder survives until a, b and c have all released it.
    EXPECT_EQ(a->GetLinkedData()->referenceCount, 3);
    // The linker handle is released before the engine opens, so the holder needs storage of its
    // own rather than the kit's buffer.
    EXPECT_NE(a->GetLinkedData()->linkedData, (void*)kit.linkedBytes.data()) << "a copy of the linked data";
    // Index 7 is the last of the 8 bytes, so this catches a copy that is cut short.
    EXPECT_EQ(static_cast<UInt8*>(a->GetLinkedData()->linkedData)[7], 8);
    EXPECT_EQ(a->GetInputs()[0].internalIndex, 1u);
    EXPECT_EQ(a->GetInputs()[1].internalIndex, 0xffffffffu) << "a constant has no index and needs none";
    EXPECT_EQ(a->GetInputs()[2].internalIndex, 3u);
    EXPECT_EQ(b->GetInputs()[0].internalIndex, 2u);
    EXPECT_EQ(c->GetInputs()[0].internalIndex, 0u);
    // The low half is a new number that counts up from 100 through the whole batch, giving 100 for
    // a and 101 for b, while the high half keeps the package identifier.
    EXPECT_EQ(a->GetOutputTextures()[0]->GetSubstanceTextureUID(), Uid(11, 100));
    EXPECT_EQ(b->GetOutputTextures()[0]->GetSubstanceTextureUID(), Uid(12, 101));
    EXPECT_EQ(c->GetOutputTextures()[0]->GetPreShuffleIdentifier(), 13u);
    // The marks that suppress a second push hold for one batch; left set, they would make the next
    // batch skip a push its new linker handle needs.
    EXPECT_FALSE(package.pushed);
    EXPECT_TRUE(package.pushedPrototypes.empty());
    EXPECT_EQ(kit.openContexts, 0);
    EXPECT_EQ(kit.openHandles, 0);
}

TEST_F(SubstancePackingTest, EveryFailurePointLogsAndBreaksTheMaterialsItConcerns)
{
    // Failures of the linker as a whole, of the batch-wide selection, of the link and of the
    // engine break both materials. Failures in a step done for one material break that one and
    // leave the other linked.
    const struct
    {
        const char* call;
        // Counted from 1 among calls of the same name, so "push" 2 is b's push and "output" 2 is
        // b's shuffle.
        int occurrence;
        // The 7 in some messages is the code the fake kit returns when a test sets no failCode.
        const char* message;
        bool aBroken, bBroken;
        // True in the rows where one material survives, which is when an engine handle stays open
        // after the pack.
        bool linked;
    } cases[] = {
        {"context", 1, "Failed to initialize substance linker", true, true, false},
        {"callback", 1, "Failed to initialize substance linker", true, true, false},
        {"handle", 1, "Failed to initialize substance linker", true, true, false},
        {"push", 1, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", true, false, true},
        {"push", 2, "Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)", false, true, true},
        {"output", 2, "Failed to pack substance (ShuffleOutputs, 7)", false, true, true},
        {"select", 1, "Failed to pack substances (substanceLinkerHandleSelectOutputs)", true, true, false},
        // Last material first: the first single selection is b's.
        {"select", 2, "Failed to pack substance (Substance_Linker_Select_Select, 7)", false, true, true},
        {"select", 3, "Failed to pack substance (Substance_Linker_Select_Select, 7)", true, false, true},
        {"link", 1, "Failed to pack substances (substanceLinkerHandleLink)", true, true, false},
        {"engine", 1, "Failed to pack substances (substanceHandleInit)", true, true, false},
    };
    for (const auto& c : cases)
    {
        // A new kit per case restarts the occurrence counts. Being constructed after the fixture's
        // kit, it is the one that receives the calls.
        FakeProceduralKit scripted;
        scripted.failCall = c.call;
        scripted.failOccurrence = c.occurrence;
        scripted.descriptions = {{21, 0}, {22, 0}};
        ProceduralMaterial* a = Make(package, "p", 11, 21);
        // Uses the other package so that b needs a push of its own; with a shared package there
        // would be no second push to fail.
        ProceduralMaterial* b = Make(other, "q", 12, 22);
        LogCapture log;
        PackSubstances({a, b});
        const std::string what = std::string(c.call) + " #" + std::to_string(c.occurrence);
        EXPECT_TRUE(log.Contains(c.message)) << what;
        EXPECT_EQ(a->IsBroken(), c.aBroken) << what;
        EXPECT_EQ(b->IsBroken(), c.bBroken) << what;
        EXPECT_EQ(scripted.openContexts, 0) << what << ": the linker context is released on every path";
        EXPECT_EQ(scripted.openHandles, 0) << what;
        // The survivor's holder keeps one engine open. When both materials fail, nobody is left to
        // close it later, so it must already be closed.
        EXPECT_EQ(scripted.openEngines, c.linked ? 1 : 0) << what;
        // Broken and linked exclude each other: a material that failed must not keep data it could
        // be generated from.
        EXPECT_EQ(a->GetLinkedData() != nullptr, !c.aBroken) << what;
        EXPECT_EQ(b->GetLinkedData() != nullptr, !c.bBroken) << what;
        if (!c.aBroken && !c.bBroken)
            ADD_FAILURE() << what << ": some material must fail";
        // Released inside the loop because the engine belongs to this case's kit, which is
        // destroyed at the end of the iteration.
        a->ReleaseLinkedData();
        b->ReleaseLinkedData();
        EXPECT_EQ(scripted.openEngines, 0) << what << ": the last holder closes the engine handle";
    }
}

TEST_F(SubstancePackingTest, AnInputMissingFromTheLinkedDataBreaksItsMaterialAndAnUnclaimedHolderIsFreed)
{
    ProceduralMaterial* a = Make(package, "p", 11, 21);
    // The linked data describes identifier 99 alone, so the material's input 21 finds no entry.
    // Unlike the missing constant in the batch test, this is an ordinary input that needs an
    // index.
    kit.descriptions = {{99, 0}};
    LogCapture log;
    PackSubstances({a});
    EXPECT_TRUE(log.Contains("Failed to pack substances (SubstanceInputDesc)"));
    EXPECT_TRUE(a->IsBroken());
    EXPECT_EQ(a->GetLinkedData(), nullptr);
    EXPECT_EQ(kit.openEngines, 0) << "no material took the holder";
}

TEST_F(SubstancePackingTest, BatchOfBrokenMaterialsOpensAndReleasesALinkerOnly)
{
    ProceduralMaterial* a = Make(package, "p", 11, 21);
    ProceduralMaterial* b = Make(package, "p", 12, 22);
    a->SetSubstanceFlags(ProceduralMaterial::kBroken);
    b->SetSubstanceFlags(ProceduralMaterial::kBroken);
    PackSubstances({a, b});
    // The linker is opened before broken materials are skipped, and it is still closed in order
    // although nothing was pushed, selected or linked.
    EXPECT_EQ(kit.calls, (Calls{"context 0x10001 19", "callback 4", "handle", "release-handle", "release-context"}));
    // The low half is still 0, so the outputs of a broken material were not shuffled.
    EXPECT_EQ(a->GetOutputTextures()[0]->GetSubstanceTextureUID(), Uid(11, 0));
    EXPECT_EQ(a->GetLinkedData(), nullptr);
    PackSubstances({});
    // The log accumulates over both calls, so the 5 entries are those of the first batch.
    EXPECT_EQ(kit.calls.size(), 5u) << "an empty batch does nothing";
}

TEST_F(SubstancePackingTest, MaterialOfThePackagePackedTwiceLinksOnce)
{
    ProceduralMaterial* a = Make(package, "p", 11, 21);
    // Makes the package keep the linked data under the prototype name, so a later pack of the same
    // prototype can reuse it.
    a->SetSubstanceFlags(ProceduralMaterial::kLinkedDataOfPackage);
    kit.descriptions = {{21, 0}};
    PackSubstances({a});
    ASSERT_FALSE(a->IsBroken());
    ASSERT_TRUE(package.HasLinkedData("p"));
    // The holder points at the package's bytes instead of a copy, so releasing the holder must
    // leave them alone.
    EXPECT_EQ(a->GetLinkedData()->linkedData, package.GetLinkedData("p"));
    a->ReleaseLinkedData();
    EXPECT_TRUE(package.HasLinkedData("p")) << "the package keeps its data";
    // The data is found in the package, so this pack goes straight to opening a new engine and the
    // count of links stays at 1.
    PackSubstances({a});
    EXPECT_EQ(kit.Count("link"), 1u);
    EXPECT_EQ(kit.calls.back(), "engine 0 1") << "the package's data, length 0";
    EXPECT_EQ(a->GetLinkedData()->linkedData, package.GetLinkedData("p"));
}

TEST_F(SubstancePackingTest, SelectionFailureDropsOneMaterialTheOthersShareAHolder)
{
    ProceduralMaterial* a = Make(package, "p", 11, 21);
    ProceduralMaterial* b = Make(package, "p", 12, 22);
    ProceduralMaterial* c = Make(package, "p", 13, 23);
    kit.descriptions = {{21, 0}, {22, 0}, {23, 0}};
    kit.failCall = "select";
    // The first "select" is the one for the whole batch, the second belongs to c, the third to b
    // and the fourth to a.
    kit.failOccurrence = 3;  // b's, after c's
    PackSubstances({a, b, c});
    EXPECT_FALSE(a->IsBroken());
    EXPECT_TRUE(b->IsBroken());
    EXPECT_FALSE(c->IsBroken());
    ASSERT_NE(a->GetLinkedData(), nullptr);
    EXPECT_EQ(a->GetLinkedData(), c->GetLinkedData());
    // Two references, for a and c. Counting the dropped b as well would keep the holder alive
    // after both had released it.
    EXPECT_EQ(a->GetLinkedData()->referenceCount, 2);
    EXPECT_EQ(kit.Count("push"), 1u);
}

TEST_F(SubstancePackingTest, CollisionCallbackRenamesOutputsAndInputsOfTheCurrentMaterial)
{
    ProceduralMaterial* a = Make(package, "p", 11, 21);
    a->GetOutputTextures()[0]->SetAlphaSourceUID(Uid(11, 0));
    ProceduralMaterial* b = Make(other, "q", 12, 22);
    // During b's push: b's output 12 becomes 77, its input 22 becomes 88; an unknown identifier
    // and an unknown kind change nothing.
    kit.renamesOnPush[2] = {{0, 12, 77}, {1, 22, 88}, {0, 500, 1}, {1, 501, 2}, {3, 12, 5}};
    // Lists 88 and not 22, so b can be matched through its renamed identifier alone.
    kit.descriptions = {{21, 0}, {88, 0}};
    PackSubstances({a, b});
    ASSERT_FALSE(b->IsBroken());
    EXPECT_EQ(b->GetOutputTextures()[0]->GetPreShuffleIdentifier(), 77u);
    EXPECT_EQ(b->GetInputs()[0].linkedIdentifier, 88u);
    // The rename goes into linkedIdentifier; the package's own identifier stays as it was.
    EXPECT_EQ(b->GetInputs()[0].internalIdentifier, 22u);
    EXPECT_EQ(b->GetInputs()[0].internalIndex, 1u);
    EXPECT_EQ(a->GetOutputTextures()[0]->GetPreShuffleIdentifier(), 11u) << "only the current material";
    // The entries after it are "select 1 11", "link", "release-handle", "release-context" and
    // "engine", which makes this one sixth from the end. It shows that the selection uses the new
    // identifier.
    EXPECT_EQ(kit.calls[kit.calls.size() - 6], "select 1 77");

    OnLinkerIdentifierCollision(nullptr, 0, 12, 5);  // outside a pack: no current material
    EXPECT_EQ(b->GetOutputTextures()[0]->GetPreShuffleIdentifier(), 77u);
}

TEST_F(SubstancePackingTest, ChannelArrangementsAndFormatCodes)
{
    const struct
    {
        // Upload format 5 gives the same channels as 4 moved on by one position, with the last one
        // coming first. For usage 4 the source channels 0, 1, 2, 3 thus become 3, 0, 1, 2, and
        // their a and b values move with them.
        int usage, uploadFormat, alphaSource;
        // A separate alpha output is used when both this and alphaSource are nonzero; the rows
        // with 2 and 0, or 0 and 60, fall back to the texture's own output 50.
        UInt32 alphaLow;
        // Decides the alpha channel for usage 0: channel 0 if grayscale, channel 3 if not, whether
        // alpha comes from output 50 or 60.
        bool grayscale;
        UInt32 flag;
        // Destination positions 0..3: source output, channel, a, b.
        ProceduralKitChannel expected[4];
    } cases[] = {
        {0, 4, 0, 0, true, 0, {{50, 0, 0, 0}, {50, 1, 0, 0}, {50, 2, 0, 0}, {50, 0, 0, 0}}},
        {0, 4, 0, 0, false, 0, {{50, 0, 0, 0}, {50, 1, 0, 0}, {50, 2, 0, 0}, {50, 3, 0, 0}}},
        {0, 4, 2, 60, false, 0, {{50, 0, 0, 0}, {50, 1, 0, 0}, {50, 2, 0, 0}, {60, 3, 0, 0}}},
        {0, 4, 2, 0, true, 0, {{50, 0, 0, 0}, {50, 1, 0, 0}, {50, 2, 0, 0}, {50, 0, 0, 0}}},
        {0, 4, 0, 60, true, 0, {{50, 0, 0, 0}, {50, 1, 0, 0}, {50, 2, 0, 0}, {50, 0, 0, 0}}},
        {0, 5, 2, 60, true, 0, {{60, 0, 0, 0}, {50, 0, 0, 0}, {50, 1, 0, 0}, {50, 2, 0, 0}}},
        {3, 4, 0, 0, true, 1, {{50, 1, 1, 0}, {50, 1, 1, 0}, {50, 1, 1, 0}, {50, 0, 0, 1}}},
        {4, 4, 0, 0, true, 1, {{50, 0, 0, 1}, {50, 1, 1, 0}, {50, 2, 0, 1}, {50, 3, 0, 1}}},
        {4, 5, 0, 0, true, 1, {{50, 3, 0, 1}, {50, 0, 0, 1}, {50, 1, 1, 0}, {50, 2, 0, 1}}},
    };
    for (const auto& c : cases)
    {
        ProceduralTexture* texture = MakeTexture();
        texture->SetLightmapFormat(c.usage);
        texture->SetUploadFormat(c.uploadFormat);
        // The high halves 9 and 8 appear nowhere in the expected channels: the arrangement refers
        // to outputs by the low half, the number assigned by the shuffle.
        texture->SetSubstanceTextureUID(Uid(9, 50));
        texture->SetAlphaSource(c.alphaSource);
        texture->SetAlphaSourceUID(Uid(8, c.alphaLow));
        texture->SetAlphaSourceIsGrayscale(c.grayscale);
        const ProceduralKitChannelArrangement arrangement = MakeChannelArrangement(*texture);
        EXPECT_EQ(arrangement.flag, c.flag);
        for (int i = 0; i < 4; ++i)
        {
            const std::string what = "usage " + std::to_string(c.usage) + " format " + std::to_string(c.uploadFormat) +
                                     " position " + std::to_string(i);
            EXPECT_EQ(arrangement.channels[i].sourceOutput, c.expected[i].sourceOutput) << what;
            EXPECT_EQ(arrangement.channels[i].sourceChannel, c.expected[i].sourceChannel) << what;
            EXPECT_EQ(arrangement.channels[i].a, c.expected[i].a) << what;
            EXPECT_EQ(arrangement.channels[i].b, c.expected[i].b) << what;
        }
    }
    // Formats 32 and 33 share a code, and a format without one gives 0, even 11, which lies
    // between two that have codes.
    const std::pair<int, int> codes[] = {{10, 1}, {12, 17}, {32, 7}, {33, 7}, {34, 11}, {4, 0}, {5, 0}, {11, 0}, {60, 0}};
    for (const auto& [format, code] : codes)
        EXPECT_EQ(OutputFormatCode(format), code) << format;
}

TEST_F(SubstancePackingTest, ShuffleGivesAlteringInputsTheNewOutputOfTheirAlphaSource)
{
    ProceduralTexture* texture = MakeTexture();
    texture->SetSubstanceTextureUID(Uid(11, 11));
    texture->SetAlphaSource(2);
    texture->SetAlphaSourceUID(Uid(14, 14));
    std::vector<SubstanceInput> inputs(2);
    // Input 0 alters output 14, the alpha source of texture 11, so after the shuffle it must list
    // 11 too; otherwise a change of it would not count as altering the texture that now contains
    // that alpha. Input 1 alters an unrelated output and stays as it is.
    inputs[0].alteredTexturesUID = {14};
    inputs[1].alteredTexturesUID = {15};
    EXPECT_EQ(ShuffleOutputs(nullptr, {texture}, inputs), 0);
    EXPECT_EQ(inputs[0].alteredTexturesUID, (std::set<UInt32>{11, 14}));
    EXPECT_EQ(inputs[1].alteredTexturesUID, (std::set<UInt32>{15}));
    EXPECT_EQ(texture->GetPreShuffleIdentifier(), 11u);
    EXPECT_EQ(texture->GetSubstanceTextureUID(), Uid(11, 100));
    kit.failCall = "output";
    // The successful shuffle before this made the first "output" call, so the next shuffle makes
    // the second. Its code 5 comes back unchanged.
    kit.failOccurrence = 2;
    kit.failCode = 5;
    EXPECT_EQ(ShuffleOutputs(nullptr, {texture}, inputs), 5);
}

TEST_F(SubstancePackingTest, PackageSavesLinkedDataOncePerPrototype)
{
    const UInt8 bytes[3] = {1, 2, 3};
    EXPECT_TRUE(package.SaveLinkedData("p", bytes, 3));
    EXPECT_EQ(package.GetLinkedData("p")[2], 3);
    LogCapture log;
    // A second save under the same name is refused and logged, since holders may already point at
    // the stored bytes.
    EXPECT_FALSE(package.SaveLinkedData("p", bytes, 3));
    EXPECT_TRUE(log.Contains("Trying to save linked substance data to a package that already has it"));
    EXPECT_EQ(package.GetLinkedData("q"), nullptr);
}
}
