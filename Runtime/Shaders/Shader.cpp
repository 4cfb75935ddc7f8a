/*
 * Turns a shader asset's text into the runtime shader it draws with, and puts one shared error
 * runtime shader behind assets that fail. Parse drops the old runtime shader, builds a new one
 * while a resolver looks up the shaders the text names, and falls back to the shared one on
 * failure. UpdateShadowPasses has to follow, because Parse leaves the cached shadow passes null.
 * An asset owns its runtime shader unless the pointer equals the shared one. A device change
 * releases device objects, then parses again, error shader first. Shaders that fail while drawing
 * are queued by instance ID and switched in ReplaceFailedShaders.
 */
#include "Runtime/Shaders/Shader.h"

#include <atomic>
#include <cstddef>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/EmbeddedShader.h"
#include "Runtime/Shaders/GraphicsSettings.h"
#include "Runtime/Shaders/Lumacrest/LightModes.h"
#include "Runtime/Shaders/Lumacrest/ParseShader.h"
#include "Runtime/Shaders/Lumacrest/ParseShaderText.h"
#include "Runtime/Shaders/Lumacrest/ParserShader.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Core/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/Lumacrest/ShaderResolver.h"
#include "Runtime/Shaders/Lumacrest/ShaderState.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/ScriptMapper.h"

extern "C" const unsigned char corva_internal_error_shader[];
extern "C" const size_t corva_internal_error_shader_size;

CORVA_IMPLEMENT_OBJECT_CLASS(Shader, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(Shader)

namespace
{
// Not owned by any shader, the error shader included. DestroyOwnRuntimeShader compares with this
// pointer before it deletes, so code that swaps or frees it must also move or clear the shaders
// still holding the old value, as ReloadDefaultRuntimeShader and DeleteDefaultRuntimeShader do.
Lumacrest::RuntimeShader* s_DefaultRuntimeShader = nullptr;
// Can become null while the shared runtime shader lives on: the destructor clears it, and the next
// GetDefault loads the error shader again but keeps the runtime shader already shared.
Shader* s_DefaultShader = nullptr;
// Instance IDs of shaders whose programs could not be used this frame.
dynamic_array<int> s_FailedShaders(kMemShader);
// Run after every reload: the materials' hashes and device states follow the new runtime shaders.
void (*s_ShadersReloadedHook)() = nullptr;

// Finds the shaders a text names in the owner's dependency list (baked) or everywhere.
class DependencyResolver : public Lumacrest::ShaderResolver
{
public:
    explicit DependencyResolver(Shader& owner) : m_Owner(owner) {}
    const Shader* GetOwner() const override { return &m_Owner; }
    void BeginBuild() override
    {
        // An unbaked list is filled by the lookups themselves, so names used by the previous text
        // are dropped here. A baked list is the one source its lookups have; clearing it would
        // make every name fail.
        if (!m_Owner.IsBaked())
            m_Owner.GetDependencies().clear();
    }
    bool FindShader(const std::string& name, Lumacrest::RuntimeShader*& runtimeShader) override
    {
        Shader* found = FindShaderByNameInDependencies(name, m_Owner.GetDependencies(), m_Owner.IsBaked());
        if (found == nullptr)
            return false;
        // Can be null although the answer is true: in a fallback or UsePass cycle the shader found
        // may be in the middle of its own parse and have dropped its runtime shader already.
        runtimeShader = found->GetRuntimeShader();
        return true;
    }

private:
    Shader& m_Owner;
};

// A pass whose only program is a fragment program the device cannot run alone draws with the
// error shader's programs this frame, and is switched to the error shader at the end of it.
void SubstituteErrorShaderPrograms(const Shader* failed, Lumacrest::SubProgram* subPrograms[6])
{
    // With no shared runtime shader, or one without a sub-shader or pass, the array is left as it
    // came; the failed shader is registered either way.
    Lumacrest::RuntimeShader* fallback = s_DefaultRuntimeShader;
    if (fallback && fallback->GetSubShaderCount() > 0 && fallback->GetSubShader(0).GetArraySize() > 0)
        fallback->GetSubShader(0).GetPass(0)->GetState().SelectSubPrograms(s_DefaultShader, subPrograms);
    // Only its instance ID is queued. The switch deletes the failed shader's runtime shader, so it
    // is left to ReplaceFailedShaders instead of happening while programs are being selected.
    Shader::RegisterFailedShader(const_cast<Shader*>(failed));
}

int ParseRendererType()
{
    // Without a device the ES 2.0 device's programs are the ones kept.
    return IsGfxDeviceCreated() ? GetGfxDevice().GetRenderer() : 8;
}

// The error shader: from the built-in resources once they are set up, else from the text built
// into the engine.
Shader* LoadErrorShader()
{
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    if (resources.IsBuilt())
    {
        // Once the built-in resources are set up, a missing or wrongly typed resource gives null;
        // the embedded text is not tried as a second choice. GetDefault stores nothing then and
        // tries again on its next call.
        Object* object = resources.GetResource(Shader::ClassID, Shader::kErrorShaderFileName);
        return object && Object::IsDerivedFrom(object->GetClassID(), Shader::ClassID) ? static_cast<Shader*>(object)
                                                                                        : nullptr;
    }
    return CreateEmbeddedShader(corva_internal_error_shader, corva_internal_error_shader_size);
}
} // namespace

Shader::Shader(int memoryLabel, ObjectCreationMode mode) : TextAsset(memoryLabel, mode)
{
    // True for every shader constructed while there is no shared runtime shader, so the block can
    // run more than once and what it calls has to allow that. The first error shader is made in
    // this state: it starts with a null runtime shader and gets its own from Parse.
    if (s_DefaultRuntimeShader == nullptr)
    {
        Lumacrest::InitShaderSystem();
        // Shaders outlive devices: what they made on one is released with it and made on the next.
        GfxDeviceResourceSteps steps;
        steps.releaseDeviceResources = &Shader::ReleaseAllDeviceResources;
        steps.rebuildDeviceResources = &Shader::ReloadAllShaders;
        SetGfxDeviceResourceSteps(steps);
    }
    ReplaceRuntimeShader(s_DefaultRuntimeShader);
    // With registration deferred the shadow passes stay null for now; OnAfterLoad looks them up
    // after parsing the loaded text.
    if (mode != kCreateDeferRegistration)
        UpdateShadowPasses();
}

Shader::~Shader()
{
    // DestroyOwnRuntimeShader counts once more through ReplaceRuntimeShader, so one destruction
    // takes the count from 7 to 9. Holders of kept pointers should test for a different value, not
    // for a step of one.
    s_ChangeCount.fetch_add(1, std::memory_order_relaxed);
    DestroyOwnRuntimeShader();
    if (s_DefaultShader == this)
        s_DefaultShader = nullptr;
}

void Shader::DestroyOwnRuntimeShader()
{
    // A null pointer passes this test too when a shared runtime shader exists, and deleting null
    // does nothing.
    if (m_RuntimeShader != s_DefaultRuntimeShader)
        delete m_RuntimeShader;
    // Cleared before anything else runs: a parse that reaches this shader again through a
    // fallback or UsePass cycle must find no runtime shader rather than freed memory.
    ReplaceRuntimeShader(nullptr);
    // Both point into the runtime shader let go above, so they must not outlive it.
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
}

std::atomic<uint32_t> Shader::s_ChangeCount{0};

void Shader::ReplaceRuntimeShader(Lumacrest::RuntimeShader* runtime)
{
    m_RuntimeShader = runtime;
    // Relaxed order is enough for a bare change signal: the increment is atomic but publishes no
    // other data to a thread that reads it.
    s_ChangeCount.fetch_add(1, std::memory_order_relaxed);
}

Shader* Shader::GetDefault()
{
    if (s_DefaultShader)
        return s_DefaultShader;
    Shader* shader = LoadErrorShader();
    if (shader == nullptr)
        return nullptr;
    s_DefaultShader = shader;
    // The first error shader's own runtime shader becomes the shared one. From here on
    // DestroyOwnRuntimeShader no longer deletes it for that shader, and the substitution hook has
    // something to draw with.
    if (s_DefaultRuntimeShader == nullptr && shader->m_RuntimeShader != nullptr)
    {
        s_DefaultRuntimeShader = shader->m_RuntimeShader;
        Lumacrest::SetErrorShaderSubstitution(&SubstituteErrorShaderPrograms);
    }
    return shader;
}

Lumacrest::RuntimeShader* Shader::GetSharedDefaultRuntimeShader()
{
    return s_DefaultRuntimeShader;
}

void Shader::DeleteDefaultRuntimeShader()
{
    if (s_DefaultShader && s_DefaultShader->m_RuntimeShader == s_DefaultRuntimeShader)
    {
        s_DefaultShader->ReplaceRuntimeShader(nullptr);
        s_DefaultShader->m_ShadowCasterPass = nullptr;
        s_DefaultShader->m_ShadowCollectorPass = nullptr;
    }
    // The order matters: the static and the hook are cleared first so nothing new picks the
    // pointer up, the saved copy finds the shaders still holding it, and the delete comes after
    // they have let go.
    Lumacrest::RuntimeShader* shared = s_DefaultRuntimeShader;
    s_DefaultRuntimeShader = nullptr;
    Lumacrest::SetErrorShaderSubstitution(nullptr);
    // Shaders still pointing at it would be left with freed memory: they have none now.
    std::vector<Object*> shaders;
    FindAllDerivedObjects(ClassID, &shaders, 0);
    for (Object* object : shaders)
    {
        Shader* shader = static_cast<Shader*>(object);
        if (shared && shader->m_RuntimeShader == shared)
        {
            shader->ReplaceRuntimeShader(nullptr);
            shader->m_ShadowCasterPass = nullptr;
            shader->m_ShadowCollectorPass = nullptr;
        }
    }
    delete shared;
    Lumacrest::CleanupShaderSystem();
}

bool Shader::IsPassEnabledForQuality(int passIndex, const Corva::Material&) const
{
    if (m_RuntimeShader == nullptr || m_RuntimeShader->GetSubShaderCount() == 0)
        return false;
    // Checked against the active sub-shader alone: if it has 3 passes, indices 0 to 2 give true,
    // -1 and 3 give false.
    return passIndex >= 0 && passIndex < m_RuntimeShader->GetSubShader(m_RuntimeShader->GetActiveSubShaderIndex()).GetPassCount();
}

bool Shader::IsSupported() const
{
    // A pointer comparison, so the error shader itself answers false while it draws with the
    // shared runtime shader.
    return m_RuntimeShader != s_DefaultRuntimeShader;
}

bool Shader::SetScriptText(const std::string& text, bool)
{
    AssignScript(text);
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    Parse(text);
    UpdateShadowPasses();
    return IsSupported();
}

void Shader::Parse(const std::string& text)
{
    // Cleared before the build, not after: a lookup parses a found shader that still needs it, so
    // in a dependency cycle a flag left set would start this parse again from inside itself.
    m_NeedsParse = false;
    DestroyOwnRuntimeShader();

    Lumacrest::ShaderErrors errors;
    DependencyResolver resolver(*this);
    Lumacrest::ParserShader* parsed = nullptr;
    // Null when the text gives nothing usable here. The parsed form comes back through the
    // reference argument and is deleted at once, as only the built runtime shader is kept.
    Lumacrest::RuntimeShader* built =
        Lumacrest::ParseShaderText(text.data(), text.size(), resolver, parsed, errors, ParseRendererType());
    delete parsed;
    m_ShadowCasterPass = nullptr;
    m_ShadowCollectorPass = nullptr;
    // Taken before the failure branches so that their messages can name the shader. Parses of
    // other shaders started by the lookups keep the parser's name across, so this is still the
    // name from this text.
    m_ShaderName = Lumacrest::GetParsedShaderName();

    // Without fixed-function hardware, an active sub-shader marked needsDefaultPass gets the first
    // pass of the error shader's active sub-shader in front of its own. The shader then keeps its
    // own runtime shader and still counts as supported.
    if (!GetGraphicsCaps().hasFixedFunction && built && s_DefaultRuntimeShader && built->GetSubShaderCount() > 0)
    {
        built->ApplyQueueTags();
        Lumacrest::SubShader& active = built->GetSubShader(built->GetActiveSubShaderIndex());
        Lumacrest::RuntimeShader& fallback = *s_DefaultRuntimeShader;
        if (active.needsDefaultPass && fallback.GetSubShaderCount() > 0)
        {
            Lumacrest::SubShader& defaultActive = fallback.GetSubShader(fallback.GetActiveSubShaderIndex());
            if (defaultActive.GetArraySize() > 0)
            {
                PrintfToConsole("WARNING: Shader ");
                PrintfToConsole("Unsupported: '%s' - Inserting default pass.\n", m_ShaderName.c_str());
                active.InsertPassAtFront(defaultActive.GetPass(0));
            }
        }
    }
    if (built && built->GetSubShaderCount() == 0)
    {
        PrintfToConsole("ERROR: Shader ");
        PrintfToConsole("%s - Has No SubShaders - Setting to default shader.\n", m_ShaderName.c_str());
        char message[300];
        // The precision caps the name so the text fits: 24 characters before it, at most 255 of
        // name, 8 after it and the terminator make 288 of the 300 bytes.
        snprintf(message, sizeof(message), "No valid subshaders in '%.255s'.shader", m_ShaderName.c_str());
        LogEngineMessage(message, 0, "", __LINE__, kLogModeError, GetInstanceID(), 0);
        delete built;
        built = nullptr;
        // If the shared runtime shader does not exist yet, as when the first error shader is
        // parsed, this leaves the shader with null; the methods that test for null then answer
        // with nothing found.
        ReplaceRuntimeShader(s_DefaultRuntimeShader);
        return;
    }
    if (built == nullptr)
    {
        PrintfToConsole("WARNING: Shader ");
        PrintfToConsole("Unsupported: '%s' - Setting to default shader.\n", m_ShaderName.c_str());
        ReplaceRuntimeShader(s_DefaultRuntimeShader);
        return;
    }
    ReplaceRuntimeShader(built);
}

void Shader::UpdateShadowPasses()
{
    if (m_RuntimeShader == nullptr)
    {
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        return;
    }
    m_RuntimeShader->ApplyQueueTags();
    // Each cached pass is the first match over all sub-shaders. It serves as a fallback for
    // sub-shaders that record no shadow pass of their own.
    m_ShadowCasterPass = FindPassWithLightMode(Lumacrest::kLightModeShadowCaster);
    m_ShadowCollectorPass = FindPassWithLightMode(Lumacrest::kLightModeShadowCollector);
}

Lumacrest::Pass* Shader::FindPassWithLightMode(int lightMode) const
{
    const char* name = Lumacrest::GetLightModeName(lightMode);
    if (m_RuntimeShader == nullptr || name == nullptr)
        return nullptr;
    const int lightModeTag = Lumacrest::GetRuntimeTagIDs().lightMode;
    for (int s = 0; s < m_RuntimeShader->GetSubShaderCount(); ++s)
    {
        const Lumacrest::SubShader& subShader = m_RuntimeShader->GetSubShader(s);
        for (int p = 0; p < subShader.GetArraySize(); ++p)
        {
            const int value = subShader.GetPass(p)->GetTag(lightModeTag);
            // A value of -1 means the pass has no light mode tag. The names are compared as text,
            // not by tag ID, and the first match in sub-shader order, then pass order, wins.
            if (value != -1 && StrICmp(Lumacrest::GetShaderTagName(value), name) == 0)
                return subShader.GetPass(p);
        }
    }
    return nullptr;
}

Lumacrest::Pass* Shader::GetShadowCasterPass(int subShaderIndex) const
{
    // The runtime shader must exist and the index be in range; neither is checked here.
    const Lumacrest::SubShader& subShader = m_RuntimeShader->GetSubShader(subShaderIndex);
    if (!subShader.castsShadows)
        return nullptr;
    if (subShader.shadowCasterPass >= 0)
        return subShader.GetPass(subShader.shadowCasterPass);
    // May belong to another sub-shader: if sub-shader 1 casts shadows but has index -1, and the
    // first caster pass is in sub-shader 0, the pass from sub-shader 0 is returned.
    return m_ShadowCasterPass;
}

Lumacrest::Pass* Shader::GetShadowCollectorPass(int subShaderIndex) const
{
    const Lumacrest::SubShader& subShader = m_RuntimeShader->GetSubShader(subShaderIndex);
    // Unlike the caster lookup, this does not depend on castsShadows.
    if (subShader.shadowCollectorPass >= 0)
        return subShader.GetPass(subShader.shadowCollectorPass);
    return m_ShadowCollectorPass;
}

int Shader::GetActiveSubShaderIndex() const
{
    return m_RuntimeShader ? m_RuntimeShader->GetActiveSubShaderIndex() : 0;
}

int Shader::FindSubShaderWithTag(int tagNameID, int tagValueID) const
{
    if (m_RuntimeShader == nullptr)
        return -1;
    for (int i = 0; i < m_RuntimeShader->GetSubShaderCount(); ++i)
        if (m_RuntimeShader->GetSubShader(i).GetTag(tagNameID) == tagValueID)
            return i;
    return -1;
}

const ShaderChannelBindings* Shader::ApplyPass(int subShaderIndex, int passIndex, UInt32 propertiesHash,
                                               const Lumacrest::PropertySheet* sheet)
{
    // Needs a runtime shader and valid indices, so callers have to make sure of both first.
    Lumacrest::SubShader& subShader = m_RuntimeShader->GetSubShader(subShaderIndex);
    return subShader.GetPass(passIndex)->ApplyPass(propertiesHash, sheet, this);
}

Shader* Shader::GetDependency(const std::string& name)
{
    if (m_RuntimeShader == nullptr)
        return nullptr;
    const std::string* shaderName = m_RuntimeShader->FindDependency(name);
    if (shaderName == nullptr || shaderName->empty())
        return nullptr;
    // For an unbaked shader a successful lookup also records the result in m_Dependencies, which
    // is why this method is not const.
    return FindShaderByNameInDependencies(*shaderName, m_Dependencies, m_ShaderIsBaked);
}

void Shader::OnAfterLoadThreaded()
{
    TextAsset::OnAfterLoadThreaded();
    // The constructor gave this shader the shared runtime shader as a placeholder. Replacing it
    // with null and setting the flag lets a lookup that reaches the shader before OnAfterLoad
    // parse it on demand instead of taking the error shader for its result.
    if (m_RuntimeShader == s_DefaultRuntimeShader)
    {
        ReplaceRuntimeShader(nullptr);
        m_ShadowCasterPass = nullptr;
        m_ShadowCollectorPass = nullptr;
        m_NeedsParse = true;
    }
}

void Shader::OnAfterLoad(int mode)
{
    TextAsset::OnAfterLoad(mode);
    // Runs even if a lookup has parsed the shader since loading; Parse then deletes that earlier
    // result first.
    Parse(m_Script);
    UpdateShadowPasses();
}

bool Shader::ReleaseMainThreadResources()
{
    // The shared runtime shader is skipped because other shaders may be drawing with it;
    // ReleaseAllDeviceResources covers it.
    if (m_RuntimeShader && m_RuntimeShader != s_DefaultRuntimeShader)
        m_RuntimeShader->ReleaseDeviceResources();
    return true;
}

void Shader::ReloadAllShaders()
{
    std::vector<Object*> objects;
    FindAllDerivedObjects(ClassID, &objects, 1);
    for (Object* object : objects)
    {
        Shader* shader = static_cast<Shader*>(object);
        // All own runtime shaders go before any text is parsed, so a lookup during the second loop
        // meets either a new result or a shader marked for parsing, not one left from before the
        // reload.
        if (shader->m_RuntimeShader != s_DefaultRuntimeShader)
        {
            shader->DestroyOwnRuntimeShader();
            shader->m_NeedsParse = true;
        }
    }
    // First, so that the others fall back to (or take their default pass from) the new one.
    ReloadDefaultRuntimeShader(objects);
    for (Object* object : objects)
    {
        Shader* shader = static_cast<Shader*>(object);
        // ReloadDefaultRuntimeShader has dealt with the error shader already.
        if (shader == s_DefaultShader)
            continue;
        // A shader parsed already as another's dependency keeps that result.
        if (shader->m_NeedsParse || shader->m_RuntimeShader == s_DefaultRuntimeShader)
        {
            // Shaders on the shared runtime shader come here as well, so one that failed earlier
            // gets another try and may succeed on the new device.
            shader->Parse(shader->m_Script);
            shader->UpdateShadowPasses();
        }
    }
    if (s_ShadersReloadedHook)
        s_ShadersReloadedHook();
}

void Shader::ReloadDefaultRuntimeShader(const std::vector<Object*>& shaders)
{
    Shader* owner = s_DefaultShader;
    Lumacrest::RuntimeShader* old = s_DefaultRuntimeShader;
    // Goes on only if the error shader is loaded and draws with the shared runtime shader;
    // otherwise there is no text to remake it from, or no link between the two.
    if (owner == nullptr || old == nullptr || owner->m_RuntimeShader != old)
        return;
    // Parse keeps the shared runtime shader (it is not the owner's own) and falls back to it on failure.
    owner->Parse(owner->m_Script);
    Lumacrest::RuntimeShader* made = owner->m_RuntimeShader;
    if (made == old || made == nullptr)
    {
        // Parsing failed, so the old shared runtime shader stays in use for every shader. Parse
        // had cleared the error shader's shadow passes, hence the update.
        owner->ReplaceRuntimeShader(old);
        owner->UpdateShadowPasses();
        return;
    }
    s_DefaultRuntimeShader = made;
    for (Object* object : shaders)
    {
        Shader* shader = static_cast<Shader*>(object);
        if (shader->m_RuntimeShader == old)
            shader->ReplaceRuntimeShader(made);
        // A separate test, not an else: it takes in the shaders just moved and also the error
        // shader, which got the new runtime shader from Parse but has no shadow passes yet.
        if (shader->m_RuntimeShader == made)
            shader->UpdateShadowPasses();
    }
    // Last, since until the loop ends shaders and their cached shadow passes still point into it.
    delete old;
}

void Shader::ReleaseAllDeviceResources()
{
    std::vector<Object*> objects;
    FindAllDerivedObjects(ClassID, &objects, 1);
    for (Object* object : objects)
    {
        Shader* shader = static_cast<Shader*>(object);
        // The shared one is left out of the loop and released once after it, however many shaders
        // draw with it.
        if (shader->m_RuntimeShader && shader->m_RuntimeShader != s_DefaultRuntimeShader)
            shader->m_RuntimeShader->ReleaseDeviceResources();
    }
    if (s_DefaultRuntimeShader)
        s_DefaultRuntimeShader->ReleaseDeviceResources();
}

void Shader::SetShadersReloadedHook(void (*hook)())
{
    s_ShadersReloadedHook = hook;
}

void Shader::RegisterFailedShader(Shader* shader)
{
    // An ID instead of a pointer, so a shader destroyed before the end of the frame leaves nothing
    // dangling in the queue.
    s_FailedShaders.push_back(shader ? shader->GetInstanceID() : 0);
}

void Shader::ReplaceFailedShaders()
{
    for (int instanceID : s_FailedShaders)
    {
        Shader* shader = PPtr<Shader>(instanceID).Resolve();
        // Skips shaders that are gone and those already switched. A shader that failed on several
        // draws is queued several times: with IDs 12, 12 the first entry switches it and the
        // second finds the shared runtime shader and moves on.
        if (shader == nullptr || shader->m_RuntimeShader == s_DefaultRuntimeShader)
            continue;
        // Must come before the replacement, which merely overwrites the pointer and would leak the
        // shader's own runtime shader.
        shader->DestroyOwnRuntimeShader();
        shader->ReplaceRuntimeShader(s_DefaultRuntimeShader);
    }
    s_FailedShaders.clear();
}

size_t Shader::GetFailedShaderCount()
{
    return s_FailedShaders.size();
}

template <class TransferFunction>
void Shader::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Dependencies, "m_Dependencies");
    if constexpr (TransferFunction::IsReading())
        transfer.Transfer(m_ShaderIsBaked, "m_ShaderIsBaked");
    else
    {
        // Written shaders are baked: their dependencies are what the list holds.
        bool baked = true;
        // A local is written in place of the member, so saving does not turn the shader in memory
        // into a baked one.
        transfer.Transfer(baked, "m_ShaderIsBaked");
    }
    transfer.Align();
}

void RegisterShaderClasses()
{
    // Each class is tested separately, so a repeated call registers nothing twice and a class
    // registered elsewhere beforehand keeps its callbacks.
    if (!Object::HasClassCallbacks(Shader::ClassID))
        Object::RegisterClassCallbacks(Shader::ClassID, &Shader::RegisterClass, nullptr, nullptr, nullptr);
    if (!Object::HasClassCallbacks(ScriptMapper::ClassID))
        Object::RegisterClassCallbacks(ScriptMapper::ClassID, &ScriptMapper::RegisterClass, nullptr, nullptr, nullptr);
    if (!Object::HasClassCallbacks(GraphicsSettings::ClassID))
        Object::RegisterClassCallbacks(GraphicsSettings::ClassID, &GraphicsSettings::RegisterClass,
                                       &GraphicsSettings::InitializeClass, nullptr, &GraphicsSettings::CleanupClass);
}
