/*
 * Links the packages of a batch of procedural materials into one block of data, opens one engine
 * handle on it and shares both through a reference-counted holder. PackSubstances drives the
 * steps: push packages, create outputs with ShuffleOutputs, select, link, then find each input
 * again in the result. Texture UIDs keep the package's identifier in the high word, while the low
 * word follows the linker's renames, reported to OnLinkerIdentifierCollision for the current
 * material. A material failing alone is marked broken and dropped; a failing shared step breaks
 * all that remain.
 */
#include "Runtime/Graphics/Procedural/SubstancePacking.h"

#include <cstring>
#include <string>

#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"

namespace
{
// The material being packed: the linker callback works on it. Guarded by the substance mutex.
ProceduralMaterial* s_CurrentMaterial = nullptr;

constexpr UInt32 kLinkerVersion = 0x10001;
constexpr int kLinkerContextValue = 19;
constexpr int kCollisionCallbackKind = 4;
constexpr int kSelectAll = 2;
constexpr int kSelectOne = 1;

UInt32 Low(UInt64 uid)
{
    return (UInt32)(uid & 0xffffffffu);
}
UInt32 High(UInt64 uid)
{
    return (UInt32)(uid >> 32);
}
// Replaces the identifier in the linked data and keeps the one in the package: 0x0000001200000034
// with low 0x56 becomes 0x0000001200000056.
UInt64 WithLow(UInt64 uid, UInt32 low)
{
    return (uid & 0xffffffff00000000ull) | low;
}

bool IsSizeOrSeed(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

// The other flags are kept. PackSubstances skips materials that are already broken, so the mark
// also keeps them out of later batches while it is set.
void MarkBroken(ProceduralMaterial& material)
{
    material.SetSubstanceFlags(material.GetSubstanceFlags() | ProceduralMaterial::kBroken);
}

void MarkAllBroken(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        MarkBroken(*material);
}

void* EngineContext()
{
    SubstanceSystem* system = GetSubstanceSystem();
    return system ? system->GetEngineContext() : nullptr;
}

// Links the package alone to learn the inputs' identifiers in it; false when the kit fails.
bool FillInputIdentifiers(ProceduralKit& kit, ProceduralMaterial& material)
{
    SubstanceArchive* package = material.GetPackage();
    void* context = nullptr;
    void* handle = nullptr;
    // Each step runs only if the ones before it succeeded, so the first failure skips the rest
    // while the releases at the end still run. A material without a package fails here too.
    bool ok = kit.CreateLinkerContext(&context, kLinkerVersion, kLinkerContextValue) == 0;
    ok = ok && kit.CreateLinkerHandle(&handle, context) == 0;
    ok = ok && package && kit.PushAssemblyMemory(handle, package->assemblyData, package->assemblySize) == 0;
    const void* data = nullptr;
    size_t length = 0;
    ok = ok && kit.Link(handle, &data, &length) == 0;
    if (ok)
    {
        void* engine = nullptr;
        if (kit.InitEngineHandle(&engine, EngineContext(), data, length, nullptr) == 0)
        {
            // The lookup goes by internalIndex, which must still be the input's position in the
            // package linked alone. PackSubstances later overwrites it with the position in the
            // shared data, so the identifiers have to be learned before that.
            for (SubstanceInput& input : material.GetInputs())
            {
                ProceduralKitInputDescription description{};
                if (kit.GetInputDescription(engine, input.internalIndex, &description) == 0)
                    input.internalIdentifier = description.identifier;
            }
            kit.ReleaseEngineHandle(engine);
        }
    }
    // Either pointer may still be null after an early failure. The handle was created from the
    // context and is released before it.
    if (handle)
        kit.ReleaseLinkerHandle(handle);
    if (context)
        kit.ReleaseLinkerContext(context);
    return ok;
}

// One byte is allocated even for empty data, so null means only that memory ran out. The caller
// owns the copy and frees it under the same memory label.
UInt8* CopyLinkedData(const void* data, size_t length)
{
    auto* copy = static_cast<UInt8*>(
        MallocWithLabel(length ? length : 1, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (copy && length)
        std::memcpy(copy, data, length);
    return copy;
}
}

// Gives the kit's code for an upload format. 32 and 33 share code 7, and any format not listed
// becomes 0.
int OutputFormatCode(int uploadFormat)
{
    switch (uploadFormat)
    {
    case 10: return 1;
    case 12: return 17;
    case 32:
    case 33: return 7;
    case 34: return 11;
    default: return 0;
    }
}

// Describes which output and which of its channels fill each of the four slots of the created
// output. Outputs are named by the low word of their UID, so this must run after the push has
// settled any renames and before ShuffleOutputs replaces the texture's own low word.
ProceduralKitChannelArrangement MakeChannelArrangement(const ProceduralTexture& texture)
{
    const UInt32 own = Low(texture.GetSubstanceTextureUID());
    ProceduralKitChannel red{own, 0, 0.0f, 0.0f}, green{own, 1, 0.0f, 0.0f}, blue{own, 2, 0.0f, 0.0f}, alpha{};
    UInt32 flag = 0;
    switch (texture.GetLightmapFormat())
    {
    // The three colour slots all repeat channel 1 of the texture's own output, and alpha takes
    // channel 0.
    case 3:
        flag = 1;
        red = green = blue = ProceduralKitChannel{own, 1, 1.0f, 0.0f};
        alpha = ProceduralKitChannel{own, 0, 0.0f, 1.0f};
        break;
    // Every slot keeps its own channel here; only the two numbers beside it differ from the
    // default case.
    case 4:
        flag = 1;
        red = ProceduralKitChannel{own, 0, 0.0f, 1.0f};
        green = ProceduralKitChannel{own, 1, 1.0f, 0.0f};
        blue = ProceduralKitChannel{own, 2, 0.0f, 1.0f};
        alpha = ProceduralKitChannel{own, 3, 0.0f, 1.0f};
        break;
    default:
    {
        const UInt32 alphaLow = Low(texture.GetAlphaSourceUID());
        // Alpha comes from another output only if a source is chosen and its identifier is not 0;
        // otherwise the texture's own output supplies it. A grayscale source is read from channel
        // 0, any other from channel 3.
        const UInt32 source = texture.GetAlphaSource() != 0 && alphaLow != 0 ? alphaLow : own;
        alpha = ProceduralKitChannel{source, texture.GetAlphaSourceIsGrayscale() ? 0u : 3u, 0.0f, 0.0f};
        break;
    }
    }
    ProceduralKitChannelArrangement arrangement{};
    // Upload format 5 stores alpha first.
    const bool alphaFirst = texture.GetUploadFormat() == 5;
    // With alpha first, each colour moves up one slot: red goes from 0 to 1, green to 2, blue to
    // 3, and alpha takes 0.
    arrangement.channels[alphaFirst ? 1 : 0] = red;
    arrangement.channels[alphaFirst ? 2 : 1] = green;
    arrangement.channels[alphaFirst ? 3 : 2] = blue;
    arrangement.channels[alphaFirst ? 0 : 3] = alpha;
    arrangement.flag = flag;
    return arrangement;
}

// Creates one output per texture in the linker, with channels arranged for its upload format. The
// first kit error is returned at once, and textures handled before it keep their new identifiers;
// 0 means that all were created.
int ShuffleOutputs(void* linkerHandle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs)
{
    ProceduralKit& kit = GetProceduralKit();
    for (ProceduralTexture* texture : textures)
    {
        // Saved before the low word is overwritten, because PackSubstances later has to select
        // outputs by the identifier they had before this step.
        texture->SetPreShuffleIdentifier(Low(texture->GetSubstanceTextureUID()));
        const ProceduralKitChannelArrangement arrangement = MakeChannelArrangement(*texture);
        UInt32 created = 0;
        if (int error = kit.CreateOutput(linkerHandle, &created, OutputFormatCode(texture->GetUploadFormat()),
                                         texture->GetMipmaps(), 2, arrangement))
            return error;
        texture->SetSubstanceTextureUID(WithLow(texture->GetSubstanceTextureUID(), created));
        // A texture that borrows its alpha changes whenever the source does, so inputs that alter
        // the source are recorded as altering this texture too. If an input alters 5 and texture 8
        // takes alpha from 5, its set becomes 5, 8. Package identifiers are used since they
        // survive relinking.
        if (texture->GetAlphaSource() != 0)
            for (SubstanceInput& input : inputs)
                if (input.alteredTexturesUID.count(High(texture->GetAlphaSourceUID())))
                    input.alteredTexturesUID.insert(High(texture->GetSubstanceTextureUID()));
    }
    return 0;
}

// Kind 0 renames an output and kind 1 an input. The match uses the package's identifier, which a
// rename leaves alone, and the new one goes into the low word or linkedIdentifier. If 0x12 is
// renamed to 0x56, a UID with high word 0x12 gets low word 0x56.
void OnLinkerIdentifierCollision(void*, int kind, UInt32 previous, UInt32 renamed)
{
    ProceduralMaterial* material = s_CurrentMaterial;
    if (!material)
        return;
    if (kind == 0)
    {
        // The loop goes through all textures, since several may take their alpha from the renamed
        // output. An input is matched once, and the search then stops.
        for (ProceduralTexture* texture : material->GetOutputTextures())
        {
            if (High(texture->GetSubstanceTextureUID()) == previous)
                texture->SetSubstanceTextureUID(WithLow(texture->GetSubstanceTextureUID(), renamed));
            if (High(texture->GetAlphaSourceUID()) == previous)
                texture->SetAlphaSourceUID(WithLow(texture->GetAlphaSourceUID(), renamed));
        }
    }
    else if (kind == 1)
    {
        for (SubstanceInput& input : material->GetInputs())
            if (input.internalIdentifier == previous)
            {
                input.linkedIdentifier = renamed;
                break;
            }
    }
}

// Callers must hold the substance mutex, because the current material is shared with the linker
// callback. On success the materials that came through hold the same linked data and engine
// handle; an empty batch does nothing.
void PackSubstances(const std::vector<ProceduralMaterial*>& batch)
{
    if (batch.empty())
        return;
    ProceduralKit& kit = GetProceduralKit();
    void* context = nullptr;
    void* handle = nullptr;
    // Can be called at any stage: null handles are skipped, and both are nulled afterwards.
    // Clearing the current material makes the callback ignore any later report.
    const auto release = [&] {
        if (handle)
            kit.ReleaseLinkerHandle(handle);
        if (context)
            kit.ReleaseLinkerContext(context);
        handle = context = nullptr;
        s_CurrentMaterial = nullptr;
    };
    // The callback is set on the context before the handle is created and before anything is
    // pushed, so no rename is missed.
    if (kit.CreateLinkerContext(&context, kLinkerVersion, kLinkerContextValue) != 0 ||
        kit.SetLinkerCallback(context, kCollisionCallbackKind, &OnLinkerIdentifierCollision) != 0 ||
        kit.CreateLinkerHandle(&handle, context) != 0)
    {
        ErrorString("Failed to initialize substance linker");
        MarkAllBroken(batch);
        release();
        return;
    }

    std::vector<ProceduralMaterial*> linked;
    for (ProceduralMaterial* material : batch)
    {
        if (material->IsBroken())
            continue;
        s_CurrentMaterial = material;
        // Undoes the identifiers of an earlier pack by copying the high word into the low one, so
        // 0x0000001200000034 becomes 0x0000001200000012. Renames from the coming push then start
        // from the package's own identifiers.
        for (ProceduralTexture* texture : material->GetOutputTextures())
            texture->SetSubstanceTextureUID(WithLow(texture->GetSubstanceTextureUID(),
                                                    High(texture->GetSubstanceTextureUID())));
        std::vector<SubstanceInput>& inputs = material->GetInputs();
        // A first input with identifier 0 is taken to mean that none have been filled in yet. The
        // helper uses a linker of its own, so the shared handle is not touched.
        if (!inputs.empty() && inputs.front().internalIdentifier == 0 && !FillInputIdentifiers(kit, *material))
        {
            ErrorStringObject("Failed to initialize substance linker", material->GetInstanceID());
            MarkBroken(*material);
            continue;
        }
        // This has to precede the push, whose renames the callback writes into linkedIdentifier;
        // running it later would wipe them out.
        for (SubstanceInput& input : inputs)
            input.linkedIdentifier = input.internalIdentifier;
        for (ProceduralTexture* texture : material->GetOutputTextures())
            texture->SetAlphaSourceUID(WithLow(texture->GetAlphaSourceUID(), High(texture->GetAlphaSourceUID())));

        SubstanceArchive* package = material->GetPackage();
        if (!package)
        {
            // Nothing to push: such a material cannot be linked.
            MarkBroken(*material);
            continue;
        }
        // One push serves all materials with the same package and prototype. Two materials on one
        // prototype push once; a second prototype of that package pushes the assembly again.
        if (!(package->pushed && package->pushedPrototypes.count(material->GetPrototypeName())))
        {
            if (kit.PushAssemblyMemory(handle, package->assemblyData, package->assemblySize) != 0)
            {
                ErrorStringObject("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                                  material->GetInstanceID());
                MarkBroken(*material);
                continue;
            }
            package->pushed = true;
        }
        package->pushedPrototypes.insert(material->GetPrototypeName());

        // Needs the package pushed, because the arrangements refer to its outputs by their
        // identifiers in this linker.
        if (int error = ShuffleOutputs(handle, material->GetOutputTextures(), inputs))
        {
            ErrorString("Failed to pack substance (ShuffleOutputs, " + std::to_string(error) + ")");
            MarkBroken(*material);
            continue;
        }
        if (material->GetSubstanceFlags() & ProceduralMaterial::kConstantSizeAndSeed)
            for (SubstanceInput& input : inputs)
            {
                if (!IsSizeOrSeed(input.name))
                    continue;
                // The kit takes four integers here, so the cast drops any fraction: 9.7 goes in as
                // 9. The identifier is the linked one, which includes a rename made by the push.
                const int32_t values[4] = {(int32_t)input.value.scalar[0], (int32_t)input.value.scalar[1],
                                           (int32_t)input.value.scalar[2], (int32_t)input.value.scalar[3]};
                if (kit.SetConstantInput(handle, input.linkedIdentifier, values) != 0)
                    break;
            }
        // Only materials that passed every step above get here, and the steps from here on work on
        // this list instead of the batch.
        linked.push_back(material);
    }

    // Walks the whole batch, not just the linked materials, since a package may have been pushed
    // for one that failed later. Leaving the marks set would make the next pack skip pushing into
    // its new linker.
    const auto finish = [&](bool clearPackages) {
        if (clearPackages)
            for (ProceduralMaterial* material : batch)
                if (SubstanceArchive* package = material->GetPackage())
                {
                    package->pushed = false;
                    package->pushedPrototypes.clear();
                }
        release();
    };

    if (linked.empty())
    {
        finish(true);
        return;
    }
    if (kit.SelectOutputs(handle, kSelectAll, 0) != 0)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkAllBroken(linked);
        finish(true);
        return;
    }
    // Runs backwards so that erasing does not disturb the indexes still to come: removing item 1
    // of 3 moves item 2 down, but that one is already done and item 0 is next.
    for (size_t i = linked.size(); i-- > 0;)
    {
        ProceduralMaterial* material = linked[i];
        for (ProceduralTexture* texture : material->GetOutputTextures())
            if (int error = kit.SelectOutputs(handle, kSelectOne, texture->GetPreShuffleIdentifier()))
            {
                ErrorString("Failed to pack substance (Substance_Linker_Select_Select, " + std::to_string(error) + ")");
                MarkBroken(*material);
                linked.erase(linked.begin() + (std::ptrdiff_t)i);
                break;
            }
    }
    if (linked.empty())
    {
        finish(true);
        return;
    }

    auto* holder = static_cast<SubstanceLinkedData*>(MallocWithLabel(
        sizeof(SubstanceLinkedData), 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
    if (!holder)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkAllBroken(linked);
        finish(true);
        return;
    }
    // The memory comes uninitialised, so every field is set before use. The count rises only when
    // a material takes the holder.
    holder->linkedData = nullptr;
    holder->engineHandle = nullptr;
    holder->referenceCount = 0;
    // Data kept by the package stays with it when the holder goes.
    bool holderOwnsData = true;

    // A package can keep linked data only if it covers a single material, since data linked from
    // several belongs to no one package. What counts is how many are left, so a batch of three
    // with two failures still qualifies.
    ProceduralMaterial* single = linked.size() == 1 ? linked.front() : nullptr;
    const bool packageKeeps = single && (single->GetSubstanceFlags() & ProceduralMaterial::kLinkedDataOfPackage);
    size_t length = 0;
    // Data kept from an earlier pack is reused without linking again. It belongs to the package,
    // so the holder must not free it.
    if (packageKeeps && single->GetPackage()->HasLinkedData(single->GetPrototypeName()))
    {
        holder->linkedData = single->GetPackage()->GetLinkedData(single->GetPrototypeName());
        holderOwnsData = false;
    }
    else
    {
        const void* data = nullptr;
        if (kit.Link(handle, &data, &length) != 0)
        {
            ErrorStringObject("Failed to pack substances (substanceLinkerHandleLink)", linked.front()->GetInstanceID());
            MarkAllBroken(linked);
            FreeWithLabel(holder, kMemSubstance);
            finish(true);
            return;
        }
        if (packageKeeps)
        {
            SubstanceArchive* package = single->GetPackage();
            if (package->SaveLinkedData(single->GetPrototypeName(), static_cast<const UInt8*>(data), length))
            {
                holder->linkedData = package->GetLinkedData(single->GetPrototypeName());
                holderOwnsData = false;
            }
            else
            {
                WarningString("Failed to save SBSBIN data for material " + std::string(single->GetName()));
                // Without the flag later packs no longer try to keep the data in the package. This
                // pack goes on with a copy owned by the holder.
                single->SetSubstanceFlags(single->GetSubstanceFlags() & ~ProceduralMaterial::kLinkedDataOfPackage);
            }
        }
        if (holderOwnsData)
        {
            // The bytes come from the linker, which is released just below, so the holder needs
            // its own copy before that.
            holder->linkedData = CopyLinkedData(data, length);
            if (!holder->linkedData)
            {
                ErrorString("Could not allocate memory for Substance linked data");
                MarkAllBroken(linked);
                FreeWithLabel(holder, kMemSubstance);
                finish(true);
                return;
            }
        }
    }
    // The linker's work ends here. Later failures therefore clean up only the engine handle and
    // the holder, and do not call finish again.
    finish(true);

    void* engine = nullptr;
    if (kit.InitEngineHandle(&engine, EngineContext(), holder->linkedData, length, nullptr) != 0)
    {
        ErrorStringObject("Failed to pack substances (substanceHandleInit)", linked.front()->GetInstanceID());
        MarkAllBroken(linked);
        // Data kept by the package is left alone here; freeing it would leave the package with a
        // dangling pointer.
        if (holderOwnsData)
            FreeWithLabel(holder->linkedData, kMemSubstance);
        FreeWithLabel(holder, kMemSubstance);
        return;
    }
    holder->engineHandle = engine;

    for (ProceduralMaterial* material : linked)
    {
        bool complete = true;
        for (SubstanceInput& input : material->GetInputs())
        {
            // The old index belonged to other data. This value marks an input as not found until
            // the search matches its identifier.
            input.internalIndex = 0xffffffffu;
            ProceduralKitInputDescription description{};
            // The number of inputs is not asked for: the search ends at the first index for which
            // the kit gives no description.
            for (UInt32 index = 0; kit.GetInputDescription(engine, index, &description) == 0; ++index)
                if (description.identifier == input.linkedIdentifier)
                {
                    input.internalIndex = index;
                    break;
                }
            // Size and seed fixed as constants before linking may be missing from the linked
            // inputs, so their absence is no failure; their index then stays 0xffffffff. Any other
            // missing input breaks the material.
            const bool constant =
                IsSizeOrSeed(input.name) && (material->GetSubstanceFlags() & ProceduralMaterial::kConstantSizeAndSeed);
            if (input.internalIndex == 0xffffffffu && !constant)
            {
                ErrorStringObject("Failed to pack substances (SubstanceInputDesc)", material->GetInstanceID());
                MarkBroken(*material);
                complete = false;
                break;
            }
        }
        // A reference is counted only for a material whose inputs were all found, so the count
        // equals the number of materials holding the data.
        if (complete)
        {
            material->SetLinkedData(holder);
            ++holder->referenceCount;
        }
    }
    // Nobody took the holder, so it is torn down here. The engine handle goes before the data it
    // was opened on.
    if (holder->referenceCount == 0)
    {
        kit.ReleaseEngineHandle(engine);
        if (holderOwnsData)
            FreeWithLabel(holder->linkedData, kMemSubstance);
        FreeWithLabel(holder, kMemSubstance);
    }
}
