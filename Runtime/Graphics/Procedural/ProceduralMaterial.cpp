/*
 * Holds the inputs, package and output textures of a generated material and passes the generating
 * itself to the SubstanceSystem, doing without it where none exists. Loading turns references into
 * raw pointers, completes the alpha sources and then submits or queues the material by its loading
 * behaviour. SetInputValue only queues a change; SetInputWithSpecials clamps and stores one, and
 * both hold the one mutex shared by all materials. A clone starts on its source's textures and
 * gets its own at its first RebuildTextures.
 */
#include "Runtime/Graphics/Procedural/ProceduralMaterial.h"

#include <cstring>
#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Platform/ProceduralKit/ProceduralKit.h"
#include "Runtime/Graphics/Procedural/ProceduralTexture.h"
#include "Runtime/Graphics/Procedural/SubstanceArchive.h"
#include "Runtime/Graphics/Procedural/SubstanceImageInput.h"
#include "Runtime/Graphics/Procedural/SubstanceLinkedData.h"
#include "Runtime/Graphics/Procedural/SubstancePacking.h"
#include "Runtime/Graphics/Procedural/SubstanceSystem.h"

CORVA_IMPLEMENT_OBJECT_CLASS(ProceduralMaterial, false)

namespace
{
// Components per internal type 0..10; -1: no scalars.
const int kComponentCounts[] = {1, 2, 3, 4, 1, -1, -1, -1, 2, 3, 4};

bool IsSpecialSizeOrSeed(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

constexpr int kImageInternalType = 5;

// The loading thread may not load: it takes what is in memory, and only of the expected class.
template <class T>
T* ResolveReference(PPtr<T>& reference, int mode)
{
    if (reference.IsNull())
        return nullptr;
    T* object = nullptr;
    if (mode == 1)
    {
        Object* found = InstanceIDToObjectThreadSafe(reference.GetInstanceID());
        // An instance ID may belong to an object of another class, so the class is checked before
        // the cast.
        if (found && Object::IsDerivedFrom(found->GetClassID(), T::ClassID))
            object = static_cast<T*>(found);
    }
    else
        object = reference.Resolve();
    // A failed lookup is remembered by clearing the ID, so a later pass does not find the old one.
    if (!object)
        reference.SetInstanceID(0);
    return object;
}
}

// Type 2 gives 3 and type 9 gives 3, while type 5 and codes outside 0 to 10 give 0, so loops and
// byte counts built on the result simply do nothing for them.
int SubstanceComponentCount(int internalType)
{
    if (internalType < 0 || internalType > 10)
        return 0;
    return kComponentCounts[internalType] < 0 ? 0 : kComponentCounts[internalType];
}

bool IsSubstanceIntegerType(int internalType)
{
    return internalType == 4 || internalType == 8 || internalType == 9 || internalType == 10;
}

ProceduralMaterial::ProceduralMaterial(int memoryLabel, ObjectCreationMode mode) : Material(memoryLabel, mode)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        m_LoadEpoch = system->GetLoadEpoch();
}

ProceduralMaterial::~ProceduralMaterial()
{
    // The system drops the material first, while its linked data and image inputs still exist.
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->RemoveMaterial(*this);
    ReleaseLinkedData();
    ReleaseImageInputs();
}

// The entries were made by placement new in labelled memory and go back under the same label. No
// destructor runs, so SubstanceImageInput must not gain members that need one. The source texture
// is only pointed to and is not released.
void ProceduralMaterial::ReleaseImageInputs()
{
    for (SubstanceImageInput* entry : m_ImageInputs)
    {
        FreeWithLabel(entry->imageCopy, kMemSubstance);
        FreeWithLabel(entry->descriptor, kMemSubstance);
        FreeWithLabel(entry->data, kMemSubstance);
        FreeWithLabel(entry, kMemSubstance);
    }
    m_ImageInputs.clear();
}

Texture2D* ProceduralMaterial::GetImageInputSource(size_t index) const
{
    return index < m_ImageInputs.size() ? m_ImageInputs[index]->source : nullptr;
}

// The two lists run in parallel, reference and resolved pointer at the same index, so both grow
// together.
void ProceduralMaterial::AddOutputTexture(ProceduralTexture* texture)
{
    m_Textures.push_back(PPtr<ProceduralTexture>(texture));
    m_OutputTextures.push_back(texture);
}

void ProceduralMaterial::SetPackage(SubstanceArchive* package)
{
    m_SubstancePackage = PPtr<SubstanceArchive>(package);
    m_Package = package;
}

// May run more than once for a material. It sets kBroken but does not clear it, and returns at the
// first missing piece, leaving the later ones as they were.
void ProceduralMaterial::ResolveReferences(int mode)
{
    if (m_Textures.empty())
    {
        m_SubstanceFlags |= kBroken;
        return;
    }
    m_Package = ResolveReference(m_SubstancePackage, mode);
    // Behaviour 3 can do without a package, as RebuildTextures requests no generation for it while
    // the world is playing.
    if (!m_Package && m_LoadingBehavior != 3)
    {
        m_SubstanceFlags |= kBroken;
        return;
    }
    // Counts image inputs only: with internal types 0, 5, 4, 5 the second and fourth inputs use
    // entries 0 and 1. An entry is allocated only when none exists at that index, so another pass
    // reuses the earlier ones.
    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != kImageInternalType)
            continue;
        if (imageIndex == m_ImageInputs.size())
        {
            void* memory = MallocWithLabel(sizeof(SubstanceImageInput), alignof(SubstanceImageInput), kMemSubstance,
                                           0, __FILE__, __LINE__);
            m_ImageInputs.push_back(new (memory) SubstanceImageInput);
        }
        m_ImageInputs[imageIndex++]->source = ResolveReference(input.value.texture, mode);
    }
    // New places start as null, and the early return below can leave them so; code walking
    // m_OutputTextures therefore has to test each pointer.
    m_OutputTextures.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = ResolveReference(m_Textures[i], mode);
        m_OutputTextures[i] = texture;
        if (!texture)
        {
            m_SubstanceFlags |= kBroken;
            return;
        }
        texture->SetOwner(this);
    }
}

void ProceduralMaterial::OnAfterLoadThreaded()
{
    Super::OnAfterLoadThreaded();
    ResolveReferences(1);
    // Needs the output pointers that ResolveReferences has just filled.
    ResolveAlphaSources();
    if (m_LoadingBehavior == 1 || m_LoadingBehavior == 4)
        if (SubstanceSystem* system = GetSubstanceSystem())
            system->SubmitPendingInputs(*this);
}

void ProceduralMaterial::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    SubstanceSystem* system = GetSubstanceSystem();
    // With bit 0x2 set, resolving and queueing are skipped, but the material still joins the
    // animated list.
    if (!(mode & 0x2))
    {
        ResolveReferences(0);
        ResolveAlphaSources();
        // Behaviours 0 and 5 are not queued by loading; a later rebuild request generates them.
        if (m_LoadingBehavior != 0 && m_LoadingBehavior != 5 && system)
            system->QueueForGeneration(*this);
    }
    if (system)
        system->AddAnimatedMaterial(*this);
}

void ProceduralMaterial::ReloadAll(bool unload, bool reload)
{
    std::vector<Object*> materials;
    FindAllDerivedObjects(ClassID, &materials, 0);
    if (materials.empty())
        return;
    SubstanceSystem* system = GetSubstanceSystem();
    // Lets queued work finish before the loop changes the upload state of the textures. The wait
    // at the end covers the generation queued by the loop itself.
    if (system)
        system->WaitForQueue(nullptr);
    for (Object* object : materials)
    {
        ProceduralMaterial& material = *static_cast<ProceduralMaterial*>(object);
        bool changed = false;
        for (ProceduralTexture* texture : material.m_OutputTextures)
        {
            // Only textures in one of these two upload states count as changed; a material without
            // any is not regenerated below.
            if (texture && (texture->GetUploadState() == ProceduralTexture::kUploadBaked ||
                            texture->GetUploadState() == ProceduralTexture::kUploadGenerated))
            {
                texture->ResetUploadedSize();
                changed = true;
            }
        }
        // Behaviour 3, or an unload without a reload, works on the textures directly. Otherwise
        // the material is generated again, and only if an output was marked above.
        if (material.m_LoadingBehavior == 3 || (unload && !reload))
        {
            for (ProceduralTexture* texture : material.m_OutputTextures)
            {
                if (!texture)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (reload)
                    texture->UploadToGfxDevice();
            }
        }
        else if (changed)
            material.RebuildTextures();
    }
    if (system)
        system->WaitForQueue(nullptr);
}

Mutex& ProceduralMaterial::GetSubstanceMutex()
{
    // A function-local static is built on first use, and the language makes that construction
    // thread-safe.
    static Mutex mutex;
    return mutex;
}

// The first input of that name wins. The pointer leads into m_Inputs and is good only until that
// vector is changed.
SubstanceInput* ProceduralMaterial::FindInput(const std::string& name)
{
    for (SubstanceInput& input : m_Inputs)
        if (input.name == name)
            return &input;
    return nullptr;
}

// Nothing is stored in m_Inputs here: the change goes to the system as given, unclamped. Unknown
// names are ignored, and without a system the value is dropped.
void ProceduralMaterial::SetInputValue(const std::string& name, const float values[4])
{
    Mutex::AutoLock lock(GetSubstanceMutex());
    if (!FindInput(name))
        return;
    SubstanceValue value;
    std::memcpy(value.scalar, values, sizeof(value.scalar));
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueInputChange(*this, name, value);
}

void ProceduralMaterial::ClampInputValue(const SubstanceInput& input, SubstanceValue& value) const
{
    // An enum keeps a value found in its list and otherwise takes the first item: with items 1, 2
    // and 5, a 5 stays and a 3 becomes 1.
    if (input.type == 7 && !input.enumValues.empty())
    {
        const int chosen = (int)value.scalar[0];
        for (const SubstanceEnumItem& item : input.enumValues)
            if (item.value == chosen)
                return;
        value.scalar[0] = (float)input.enumValues.front().value;
        return;
    }
    const int n = SubstanceComponentCount(input.internalType);
    const bool integer = IsSubstanceIntegerType(input.internalType);
    for (int i = 0; i < n; ++i)
    {
        float& v = value.scalar[i];
        // The range applies only under kClamp; without it integers are still rounded, and floats
        // pass unchanged.
        if (input.flags & SubstanceInput::kClamp)
        {
            if (integer)
            {
                // Rounded first, then limited: in a range of 0 to 4, 2.6 becomes 3, while 7.2
                // becomes 7 and then 4.
                const int rounded = (int)(v + 0.5f);
                const int low = (int)input.minimum, high = (int)input.maximum;
                v = (float)(rounded < low ? low : (rounded < high ? rounded : high));
            }
            else
                v = v < input.minimum ? input.minimum : (v > input.maximum ? input.maximum : v);
        }
        else if (integer)
            v = (float)(int)(v + 0.5f);
    }
}

void ProceduralMaterial::SetInputWithSpecials(const std::string& name, const SubstanceValue& given)
{
    Mutex::AutoLock lock(GetSubstanceMutex());
    SubstanceInput* input = FindInput(name);
    if (!input)
        return;
    // Clamped as a copy, so the comparison below is between the stored value and what would really
    // be stored.
    SubstanceValue value = given;
    ClampInputValue(*input, value);
    bool changed = false;
    if (input->type == 8)
    {
        // Compared by instance ID, so neither texture has to be resolved or loaded.
        if (value.texture.GetInstanceID() != input->value.texture.GetInstanceID())
        {
            input->value.texture = value.texture;
            changed = true;
        }
    }
    else
    {
        // Only the components in use are compared and copied, leaving the rest of the scalars
        // alone. Types without scalars give 0 bytes and never count as changed. The comparison is
        // bitwise, so 0.0 and -0.0 differ.
        const size_t bytes = sizeof(float) * SubstanceComponentCount(input->internalType);
        if (bytes && std::memcmp(input->value.scalar, value.scalar, bytes) != 0)
        {
            std::memcpy(input->value.scalar, value.scalar, bytes);
            changed = true;
        }
    }
    if (changed)
    {
        input->flags |= SubstanceInput::kValueChanged;
        if (m_LoadingBehavior == 4 || m_LoadingBehavior == 5)
            m_SubstanceFlags |= kInputChangedAtRuntime;
    }
    // Stands outside the change test, so setting a special input relinks the material even when
    // its value stays the same.
    if ((m_SubstanceFlags & kConstantSizeAndSeed) && IsSpecialSizeOrSeed(name))
    {
        // Linked in as constants: the material has to be linked again on its own.
        m_SubstanceFlags &= ~kConstantSizeAndSeed;
        ReleaseLinkedData();
        PackSubstances(std::vector<ProceduralMaterial*>{this});
    }
}

void ProceduralMaterial::UpdateAnimatedTime(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    // Runs when the interval has passed or when time has gone backwards, as after a clock restart.
    // The rate is in milliseconds and time in seconds: at 42, an update at 1.0 is followed by one
    // after 1.042.
    if (!(time < m_LastAnimationTime || time > m_LastAnimationTime + m_AnimationUpdateRate / 1000.0f))
        return;
    m_LastAnimationTime = time;
    const float values[4] = {time, 0.0f, 0.0f, 0.0f};
    // The new time is queued before generation is requested. A material with no "$time" input
    // ignores the value but is still rebuilt.
    SetInputValue("$time", values);
    RebuildTextures();
}

void ProceduralMaterial::RebuildTextures()
{
    // The first rebuild of a clone goes this way; CreateOwnTextures clears the flag and submits
    // the inputs itself, so nothing is queued here.
    if (m_SubstanceFlags & kOwnTexturesOnRebuild)
    {
        CreateOwnTextures();
        return;
    }
    if (Object::IsWorldPlaying() && m_LoadingBehavior == 3)
        return;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->QueueForGeneration(*this);
}

void ProceduralMaterial::ReleaseLinkedData()
{
    if (!m_LinkedData)
        return;
    // The last holder frees the engine handle, then the data, then the record; other holders only
    // lower the count.
    if (m_LinkedData->referenceCount == 1)
    {
        if (m_LinkedData->engineHandle)
            GetProceduralKit().ReleaseEngineHandle(m_LinkedData->engineHandle);
        // Data that belongs to the package is left to it; only data of the material's own is
        // freed.
        if (!(m_SubstanceFlags & kLinkedDataOfPackage))
            FreeWithLabel(m_LinkedData->linkedData, kMemSubstance);
        FreeWithLabel(m_LinkedData, kMemSubstance);
    }
    else
        --m_LinkedData->referenceCount;
    m_LinkedData = nullptr;
    // Every input gets back the mark it was created with, so none passes as already handed to the
    // next linked data.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kRefresh;
}

void ProceduralMaterial::ResolveAlphaSources()
{
    for (ProceduralTexture* texture : m_OutputTextures)
    {
        if (!texture)
            continue;
        const UInt64 uid = texture->GetAlphaSourceUID();
        // An output with no alpha source, or whose identifier already has its upper half, is left
        // alone, so a second pass changes nothing.
        if (texture->GetAlphaSource() == 0 || (uid >> 32) != 0)
            continue;
        for (ProceduralTexture* source : m_OutputTextures)
            if (source && source->GetType() == texture->GetAlphaSource())
            {
                // The upper 32 bits come from the source output, the lower 32 stay: source
                // 0x0000000700000002 and own 0x3 give 0x0000000700000003.
                texture->SetAlphaSourceUID((source->GetSubstanceTextureUID() & 0xffffffff00000000ull) | uid);
                break;
            }
    }
}

ProceduralMaterial* ProceduralMaterial::Create(int creationMode, int memoryLabel)
{
    auto* material = static_cast<ProceduralMaterial*>(ProduceInstance(memoryLabel, kCreateAndRegister));
    if (!material)
        return nullptr;
    // The ID and the defaults come before the after-load step, which may already hand the material
    // to the system.
    AssignRuntimeInstanceID(*material);
    material->ResetToDefaults();
    material->OnAfterLoad(creationMode);
    return material;
}

ProceduralMaterial* ProceduralMaterial::Clone(const ProceduralMaterial& source)
{
    // Mode 4 lacks bit 0x2, so Create also runs the resolving step, before the source's textures
    // and inputs have been copied.
    constexpr int kCloneCreationMode = 4;
    ProceduralMaterial* copy = Create(kCloneCreationMode, source.GetMemoryLabel());
    if (!copy)
        return nullptr;
    copy->m_SubstancePackage = source.m_SubstancePackage;
    copy->m_PrototypeName = source.m_PrototypeName;
    copy->m_Width = source.m_Width;
    copy->m_Height = source.m_Height;
    copy->m_Textures = source.m_Textures;
    copy->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    {
        // Only the inputs are guarded by the mutex, so the lock covers just their copy.
        Mutex::AutoLock lock(GetSubstanceMutex());
        copy->m_Inputs = source.m_Inputs;
    }
    copy->m_LoadingBehavior = source.m_LoadingBehavior;
    // Whatever the source had, the copy ends with kOwnTexturesOnRebuild and kLinkedDataOfPackage
    // set and kConstantSizeAndSeed clear: 0x24 becomes 0x8c. Replacing the whole word also
    // discards flags set on the copy during Create.
    copy->m_SubstanceFlags = (source.m_SubstanceFlags & ~(kOwnTexturesOnRebuild | kConstantSizeAndSeed | kLinkedDataOfPackage)) |
                             kOwnTexturesOnRebuild | kLinkedDataOfPackage;
    // Resolved again now that package, textures and inputs are in place; the outputs are still
    // those of the source.
    copy->ResolveReferences(0);
    return copy;
}

namespace
{
Corva::Material* CopyForInstancing(Corva::Material& source)
{
    // The cast is unchecked, so this function may be called for procedural materials only.
    return ProceduralMaterial::Clone(static_cast<ProceduralMaterial&>(source));
}
}

void ProceduralMaterial::InstallInstancingCopy()
{
    Corva::Material::SetProceduralCopyFunction(&CopyForInstancing);
}

void ProceduralMaterial::InstallTextureReload() { Texture::SetProceduralReloadFunction(&ProceduralMaterial::ReloadAll); }

void ProceduralMaterial::CreateOwnTextures()
{
    // Cleared before anything else, even the return below, so a behaviour 3 copy in a playing
    // world goes on using the shared textures.
    m_SubstanceFlags &= ~kOwnTexturesOnRebuild;
    if (Object::IsWorldPlaying() && m_LoadingBehavior == 3)
        return;
    for (PPtr<ProceduralTexture>& reference : m_Textures)
    {
        // A texture that cannot be resolved leaves a null reference, and ResolveReferences below
        // then marks the material broken.
        ProceduralTexture* texture = reference.Resolve();
        reference = PPtr<ProceduralTexture>(texture ? ProceduralTexture::Clone(*texture, this) : nullptr);
    }
    // The new textures have had nothing generated for them yet, so every input is marked, not just
    // the changed ones.
    for (SubstanceInput& input : m_Inputs)
        input.flags |= SubstanceInput::kRefresh;
    // m_OutputTextures still points at the shared textures until this runs, so it has to come
    // before the inputs are submitted.
    ResolveReferences(0);
    if (m_LoadingBehavior == 0 || m_LoadingBehavior == 5)
        m_SubstanceFlags |= kQueuedWhilePlaying;
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SubmitPendingInputs(*this);
}
