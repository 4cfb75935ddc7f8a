/*
 * Loads the managed assemblies from the "Managed" folder and answers lookups of classes, methods
 * and scripts in them. A reload has two stages: the first releases script instances and wrappers,
 * clears the caches and loads only the engine assembly at index 0; the second loads the others and
 * rebuilds the class tables and common classes. m_AssemblyNames and m_Images share their indices,
 * and a null image marks an assembly that isn't loaded. Several managers can exist, but only the
 * one in the global slot writes the vtable list, field offsets and reload count that the whole
 * process shares.
 */
#include "Runtime/Mono/MonoManager.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/mono-debug.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

#include <atomic>
#include <time.h>

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Objects/LoadedObjectQueue.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScriptSet.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
constexpr const char* kManagedFolder = "Managed";
constexpr int kMonoScriptClassID = 115;

// The vtable list of the loaded manager, for NewScriptingObjectForClassID.
MonoVTable* const* g_ClassIDToVTable = nullptr;
// The list is borrowed from the manager's m_ClassIDToVTable, so pointer and count have to be
// published again whenever that vector is reassigned or cleared.
size_t g_ClassIDToVTableCount = 0;
const MonoScriptClassAccess* g_ScriptClassAccess = nullptr;
PreloadManagerStopHook g_PreloadStopHook = nullptr;
// Read from any thread that looks up a handle object's record (the finaliser's too).
std::atomic<unsigned> g_DomainReloadCount{0};

// The monotonic clock is used because a change of the system time during a reload would distort
// the measured duration.
long long MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

// The whole file under its memory label, or false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<char>& out)
{
    if (!IsFileCreated(path))
        return false;
    const int64_t length = GetFileLength(path);
    // The upper bound keeps the size within an int, to which OpenDebugSymbols casts it. An empty
    // file counts as read, so callers have to check for an empty buffer themselves.
    if (length < 0 || length > 0x7FFFFFFF)
        return false;
    out.resize((size_t)length);
    return length == 0 || ReadFileBytes(path, out.data(), (size_t)length);
}

// The symbol file mcs wrote beside the assembly, so that managed stack traces carry file and line.
void OpenDebugSymbols(MonoImage* image, const std::string& assemblyPath)
{
    std::vector<char> symbols;
    // For "Game.dll" this tries "Game.dll.mdb" first and then "Game.pdb". Having neither is no
    // error; stack traces then merely lack file and line.
    if (!ReadWholeFile(assemblyPath + ".mdb", symbols) &&
        !ReadWholeFile(DeletePathNameExtension(assemblyPath) + ".pdb", symbols))
        return;
    if (symbols.empty())
        return;
    // The runtime keeps the symbol bytes for the life of the image.
    void* kept = MallocWithLabel(symbols.size(), 16, kMemMono, 0, __FILE__, __LINE__);
    std::memcpy(kept, symbols.data(), symbols.size());
    mono_debug_open_image_from_memory(image, (const mono_byte*)kept, (int)symbols.size());
}
} // namespace

// Accepts a bare file name only: "Game.dll" passes, "sub/Game.dll" and "../Game.dll" do not, and
// neither does "a..b.dll", as two dots in a row are refused anywhere. An embedded zero is refused
// because a C string would end there and name a different file from the one checked.
bool IsSafeAssemblyName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find("..") != std::string::npos ||
        name.find('\0') != std::string::npos)
        return false;
    return true;
}

void SetMonoScriptClassAccess(const MonoScriptClassAccess* access)
{
    g_ScriptClassAccess = access;
}

void SetPreloadManagerStopHook(PreloadManagerStopHook hook)
{
    g_PreloadStopHook = hook;
}

MonoVTable* GetScriptingVTableForClassID(int classID)
{
    // While nothing is published the count is 0, so every ID is turned away before the null list
    // is touched.
    if (classID < 0 || (size_t)classID >= g_ClassIDToVTableCount)
        return nullptr;
    return g_ClassIDToVTable[(size_t)classID];
}

unsigned GetDomainReloadCount()
{
    // Relaxed order makes the read itself atomic but orders no other memory access, so the count
    // can't be used to publish other data.
    return g_DomainReloadCount.load(std::memory_order_relaxed);
}

MonoManager* GetMonoManager()
{
    return static_cast<MonoManager*>(GetGlobalManager(kMonoManagerSlot));
}

MonoManager* GetMonoManagerIfExists()
{
    return static_cast<MonoManager*>(GetGlobalManagerIfExists(kMonoManagerSlot));
}

CORVA_IMPLEMENT_OBJECT_CLASS(MonoManager, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(MonoManager)

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(m_Scripts, "m_Scripts");
    // The names hold no object references, so a pass that only remaps references has no use for
    // them.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
}

MonoManager::MonoManager(int memoryLabel, ObjectCreationMode mode)
    : ScriptingManager(memoryLabel, mode, this, new ScriptingMethodFactory_Mono())
{
    m_ClassIDToClass.clear();
    if (GetMonoManagerIfExists() == this)
    {
        g_ClassIDToVTable = nullptr;
        g_ClassIDToVTableCount = 0;
    }
    m_CommonClasses = CommonScriptingClasses();
}

MonoManager::~MonoManager()
{
    // The published list points into this object's vector and would dangle after destruction.
    // Raising the count tells holders of cached records that those belong to an earlier domain
    // state. A manager outside the global slot published nothing and leaves all this alone.
    if (GetMonoManagerIfExists() == this)
    {
        g_ClassIDToVTable = nullptr;
        g_ClassIDToVTableCount = 0;
        ClearScriptingObjectFieldOffsets();
        ++g_DomainReloadCount;
    }
}

void MonoManager::OnAfterLoad(int)
{
    m_LastLoadResult = ReloadAssemblies();
    // Scripts' console output goes to the engine log from before the first script runs. The
    // console is the process's, so one setup serves every later load.
    static bool s_ConsoleSetUp = false;
    // The flag is set only once the engine image is there, so after a failed first load a later
    // one still does the setup.
    if (!s_ConsoleSetUp && GetMonoManagerIfExists() == this && GetEngineImage())
    {
        s_ConsoleSetUp = true;
        CallStaticMethodByClassName("ConsoleSetup", "Init", nullptr);
    }
}

// Returns 0 when all went well, 1 when an assembly failed in the second stage, and 2 when the
// engine assembly could not be loaded, in which case the second stage does not run.
int MonoManager::ReloadAssemblies()
{
    if (!ReloadAssemblyPrepare())
        return 2;
    return ReloadAssemblyFinish();
}

void MonoManager::PublishVTables()
{
    // Only the manager in slot 5 publishes; another one (read to be inspected) keeps its own.
    if (GetMonoManagerIfExists() != this)
        return;
    g_ClassIDToVTable = m_ClassIDToVTable.empty() ? nullptr : m_ClassIDToVTable.data();
    g_ClassIDToVTableCount = m_ClassIDToVTable.size();
}

// The image list keeps its length and only its entries become null, so indices stay valid and
// LoadAssemblies sees every slot as not loaded.
void MonoManager::ClearLoadedState()
{
    m_CommonClasses = CommonScriptingClasses();
    m_MethodRegistry->InvalidateCache();
    m_TypeRegistry->InvalidateCache();
    std::fill(m_Images.begin(), m_Images.end(), nullptr);
}

// Works with IDs instead of pointers because releasing one script can run code that destroys
// another. Each ID is resolved just before its use, and one that no longer resolves is skipped.
// The caller's list is left sorted.
void MonoManager::ReleaseScriptInstancesInExecutionOrder(std::vector<int>& behaviourIDs)
{
    std::sort(behaviourIDs.begin(), behaviourIDs.end(), &CompareByScriptExecutionOrder);
    for (int id : behaviourIDs)
    {
        if (auto* behaviour = static_cast<MonoBehaviour*>(ResolvePPtr(id, MonoBehaviour::ClassID)))
            behaviour->ReleaseScriptInstance();
    }
}

// The order of the steps counts: instances and wrappers are let go while their classes are still
// in place, then the caches are emptied, and only then is the engine assembly loaded. On failure
// the class tables are left empty and published as such, so that lookups give null instead of
// stale vtables.
bool MonoManager::ReloadAssemblyPrepare()
{
    PrintfToConsole("Begin MonoManager ReloadAssembly\n");
    if (g_PreloadStopHook)
        g_PreloadStopHook();
    m_ReloadStartNanoseconds = MonotonicNanoseconds();
    if (!m_Images.empty())
        ErrorString("Reload Assembly may not be called multiple times in the player");

    // Script components release their managed instances in execution order with their own code;
    // every other engine object only loses its wrapper.
    std::vector<int> behaviours;
    FindAllDerivedObjectIDs(MonoBehaviour::ClassID, &behaviours, 0);
    ReleaseScriptInstancesInExecutionOrder(behaviours);
    std::vector<Object*> objects;
    FindAllDerivedObjects(Object::ClassID, &objects, 0);
    for (Object* object : objects)
    {
        if (object->GetCachedScriptingObject())
            object->SetCachedScriptingObject(nullptr);
    }

    ClearLoadedState();
    if (GetMonoManagerIfExists() == this)
    {
        ClearScriptingObjectFieldOffsets();
        ++g_DomainReloadCount;
    }

    // With a single entry in the mask, LoadAssemblies handles index 0 and doesn't touch the other
    // slots.
    std::vector<bool> engineOnly(1, true);
    const bool failed = LoadAssemblies(engineOnly);
    mono_gc_collect(mono_gc_max_generation());
    // Both tests are needed: with an empty name list LoadAssemblies reports no failure, yet there
    // is no engine image.
    if (failed || !GetEngineImage())
    {
        for (size_t i = 0; i < m_Images.size() && i < 2; ++i)
            m_Images[i] = nullptr;
        m_ClassIDToClass.clear();
        m_ClassIDToVTable.clear();
        PublishVTables();
        m_CommonClasses = CommonScriptingClasses();
        return false;
    }
    return true;
}

bool MonoManager::CheckAssemblyName(const std::string& name) const
{
    if (IsSafeAssemblyName(name))
        return true;
    // Names come from a data file: only files directly inside the "Managed" folder load.
    ErrorStringObject(FormatString("Refusing to load assembly \"%s\": an assembly name must be a file name inside the "
                                   "Managed folder, without a path",
                                   name.c_str()),
                      GetInstanceID());
    return false;
}

// Index 0 is requested without looking for its file, so a missing engine assembly shows up as a
// load failure. From index 2 on, a name whose file doesn't exist is left out quietly. Index 1
// stays false, which makes LoadAssemblies empty that slot. With four names, of which the third has
// a file and the fourth has none, the mask is true, false, true, false.
std::vector<bool> MonoManager::FullAssemblyMask() const
{
    std::vector<bool> mask(m_AssemblyNames.size(), false);
    if (!mask.empty())
        mask[0] = true;
    for (size_t i = 2; i < m_AssemblyNames.size(); ++i)
    {
        if (!CheckAssemblyName(m_AssemblyNames[i]))
            continue;
        const std::string relative = AppendPathName(kManagedFolder, m_AssemblyNames[i]);
        mask[i] = IsFileCreated(PathToAbsolutePath(relative));
    }
    return mask;
}

// The images have to be in place before the class tables and common classes are filled from them.
// A failed assembly doesn't stop these steps; it only turns the result into 1.
int MonoManager::ReloadAssemblyFinish()
{
    const bool failed = LoadAssemblies(FullAssemblyMask());
    RebuildClassIDTables();
    LookupCommonClassesAndSetProjectFolder();
    // Passing null for the list only asks for the count. Leftover objects are reported here but do
    // not make the reload fail.
    if (FindAllDerivedObjects(kMonoBehaviourClassID, nullptr, 0) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoBehaviour), NULL) != 0");
    if (FindAllDerivedObjects(kMonoScriptClassID, nullptr, 0) != 0)
        ErrorString("Object::FindAllDerivedObjects (ClassID(MonoScript), NULL) != 0");
    const double seconds = (double)(float)((MonotonicNanoseconds() - m_ReloadStartNanoseconds) * 1e-9);
    PrintfToConsole("- Completed reload, in %6.3f seconds\n", seconds);
    return failed ? 1 : 0;
}

// Reads the file into memory, opens an image from it, attaches the symbols and loads the assembly
// from that image. The slot in m_Images is filled only after all of this succeeded; emptying it
// after a failure is up to LoadAssemblies.
bool MonoManager::LoadAssemblyImage(size_t index)
{
    const std::string& name = m_AssemblyNames[index];
    if (!CheckAssemblyName(name))
        return false;
    const std::string relative = AppendPathName(kManagedFolder, name);
    const std::string absolute = PathToAbsolutePath(relative);
    std::vector<char> bytes;
    if (!ReadWholeFile(absolute, bytes))
        return false;
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    // The argument 1 has the runtime copy the bytes, which is necessary because the buffer is
    // freed on return. An empty file is not handed to the runtime at all and fails below through
    // the null image, with the status still OK.
    MonoImage* image = bytes.empty() ? nullptr
                                     : mono_image_open_from_data_with_name(bytes.data(), (uint32_t)bytes.size(), 1,
                                                                           &status, 0, absolute.c_str());
    if (status != MONO_IMAGE_OK || !image)
    {
        PrintfToConsole("Failed loading assembly %s\n", relative.c_str());
        return false;
    }
    PrintfToConsole("Loading %s into Corva Child Domain\n", absolute.c_str());
    OpenDebugSymbols(image, absolute);
    MonoAssembly* assembly = mono_assembly_load_from_full(image, absolute.c_str(), &status, 0);
    if (status != MONO_IMAGE_OK || !assembly)
    {
        mono_image_close(image);
        PrintfToConsole("Failed loading assembly '%s'\n", relative.c_str());
        return false;
    }
    // The loaded assembly holds its own reference to the image, so the one gained by opening it is
    // given back here, just as on the failure path above.
    mono_image_close(image);
    m_Images[index] = mono_assembly_get_image(assembly);
    if (index == 0)
    {
        // The engine words of every managed engine object are found by name, never assumed.
        MonoClass* engineObject = mono_class_from_name(m_Images[0], "CorvaEngine", "Object");
        // If the fields can't be found, the engine assembly counts as not loaded, because native
        // code could not reach into its objects. The offsets are shared by the process, so a
        // manager outside the global slot doesn't look them up.
        if (GetMonoManagerIfExists() == this && !LookupScriptingObjectFieldOffsets(engineObject))
        {
            m_Images[0] = nullptr;
            return false;
        }
    }
    return m_Images[index] != nullptr;
}

// Returns true on failure, unlike LoadAssemblyImage. A true entry in the mask loads the slot, a
// false one empties it, and slots beyond the mask stay as they are. One failed assembly doesn't
// keep the following ones from being tried.
bool MonoManager::LoadAssemblies(const std::vector<bool>& mask)
{
    if (m_AssemblyNames.empty())
        return false;
    bool failed = false;
    bool engineTouched = false;
    const size_t count = std::min(mask.size(), m_AssemblyNames.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (!mask[i])
        {
            if (i < m_Images.size())
                m_Images[i] = nullptr;
            continue;
        }
        if (m_Images.size() < i + 1)
            m_Images.resize(i + 1, nullptr);
        bool loaded = m_Images[i] != nullptr;
        // Slots 0 and 1 keep an image they already have, so the second stage of a reload reuses
        // the engine image from the first. From index 2 on, the assembly is loaded anew each time.
        if (i >= 2 || !m_Images[i])
        {
            m_Images[i] = nullptr;
            loaded = LoadAssemblyImage(i);
        }
        if (i < 2)
            engineTouched = true;
        if (!loaded || !m_Images[i])
        {
            m_Images[i] = nullptr;
            LogEngineMessage(std::string("Loading script assembly \"") + AppendPathName(kManagedFolder, m_AssemblyNames[i]) +
                                 "\" failed!",
                             0, "Runtime/Mono/MonoManager", __LINE__, kLogModeError, GetInstanceID(), 0);
            failed = true;
        }
    }
    // The handler class is managed code, so it can only be called once the engine image is there.
    if (engineTouched && GetEngineImage())
        CallStaticMethodByClassName("UnhandledExceptionHandler", "RegisterUECatcher", nullptr);
    return failed;
}

void MonoManager::RebuildClassIDToScriptingClass()
{
    ScriptingManager::RebuildClassIDToScriptingClass();
    // Runs parallel to m_ClassIDToClass, with null for an ID that has no managed class. The
    // vtables are looked up here in advance, so that creating an object by class ID takes only an
    // index.
    m_ClassIDToVTable.assign(m_ClassIDToClass.size(), nullptr);
    for (size_t classID = 0; classID < m_ClassIDToClass.size(); ++classID)
    {
        if (m_ClassIDToClass[classID])
            m_ClassIDToVTable[classID] = mono_class_vtable(mono_domain_get(), m_ClassIDToClass[classID]);
    }
    // The assignment above may have moved the vector's storage, so the published pointer must be
    // renewed.
    PublishVTables();
}

void MonoManager::LookupCommonClassesAndSetProjectFolder()
{
    FillCommonClasses(m_CommonClasses);
    ScriptingMethod* setProjectFolder = m_CommonClasses.setProjectFolder;
    if (!setProjectFolder)
        return;
    if (!IsScriptingThreadAttached())
    {
        LogThreadNotAttached();
        return;
    }
    std::string folder = GetApplicationFolder();
    // "/data/app" is passed on as "/data/app/", while an empty folder stays empty, since a lone
    // slash would mean the root.
    if (!folder.empty())
        folder += "/";
    void* arguments[1] = {CreateScriptingStringFromStd(folder)};
    MonoObject* exception = nullptr;
    mono_runtime_invoke(setProjectFolder->monoMethod, nullptr, arguments, &exception);
    if (exception)
        LogScriptingException(exception, 0, "");
}

// The first argument is ignored. The core library is searched first and then the images in index
// order, so if two assemblies define the same full name, the lower index wins.
MonoClass* MonoManager::FindClassInLoadedImages(const char*, const char* nameSpace, const char* className)
{
    if (MonoClass* klass = mono_class_from_name(mono_get_corlib(), nameSpace, className))
        return klass;
    for (MonoImage* image : m_Images)
    {
        if (!image)
            continue;
        if (MonoClass* klass = mono_class_from_name(image, nameSpace, className))
            return klass;
    }
    return nullptr;
}

MonoClass* MonoManager::FindEngineClass(const char* className, bool optional)
{
    MonoImage* image = GetEngineImage();
    MonoClass* klass = image ? mono_class_from_name(image, "CorvaEngine", className) : nullptr;
    // The optional flag only silences the message; a class that isn't found gives null either way.
    if (!klass && !optional)
        ErrorString(FormatString("Mono Class %s couldn't be found! This might lead to random crashes later on!",
                                 className));
    return klass;
}

MonoClass* MonoManager::FindClassInAssembly(const char* assemblyName, const char* nameSpace, const char* className)
{
    MonoImage* image = nullptr;
    // The name must match an entry of the assembly list exactly, extension included. Any other
    // assembly is sought among those the runtime has already loaded, which go by their name
    // without extension: "System.Core.dll" is looked up as "System.Core". Nothing is loaded from
    // disk here.
    const int index = GetAssemblyIndex(assemblyName);
    if (index >= 0)
        image = GetImage(index);
    else
    {
        std::string name = assemblyName;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0)
            name.resize(name.size() - 4);
        MonoAssemblyName* parsed = mono_assembly_name_new(name.c_str());
        if (parsed)
        {
            MonoAssembly* assembly = mono_assembly_loaded(parsed);
            image = assembly ? mono_assembly_get_image(assembly) : nullptr;
            mono_assembly_name_free(parsed);
        }
    }
    return image ? mono_class_from_name(image, nameSpace, className) : nullptr;
}

MonoMethod* MonoManager::FindEngineStaticMethod(const char* className, const char* methodName)
{
    static const char* const kNamespaces[] = {"CorvaEngine", "CorvaEditor", "CorvaEditorInternal"};
    for (const char* nameSpace : kNamespaces)
    {
        // The first namespace that has the class decides. If the class lacks the method, the
        // result is null and the remaining namespaces are not tried. The -1 accepts any number of
        // parameters.
        if (MonoClass* klass = FindClassInLoadedImages("", nameSpace, className))
            return mono_class_get_method_from_name(klass, methodName, -1);
    }
    return nullptr;
}

int MonoManager::GetAssemblyIndex(const std::string& name) const
{
    auto found = std::find(m_AssemblyNames.begin(), m_AssemblyNames.end(), name);
    return found == m_AssemblyNames.end() ? -1 : (int)(found - m_AssemblyNames.begin());
}

int MonoManager::GetImageIndex(MonoImage* image) const
{
    auto found = std::find(m_Images.begin(), m_Images.end(), image);
    return found == m_Images.end() ? -1 : (int)(found - m_Images.begin());
}

// out is left as it was when there is no managed method or when that method throws, so a caller
// can fill it beforehand with the text to fall back on. On an unattached thread it is emptied
// instead.
void MonoManager::PostprocessStacktrace(const char* text, std::string& out)
{
    ScriptingMethod* method = m_CommonClasses.postprocessStacktrace;
    if (!method)
        return;
    if (!IsScriptingThreadAttached())
    {
        LogThreadNotAttached();
        out.clear();
        return;
    }
    int strip = 1;
    void* arguments[2] = {CreateScriptingString(text), &strip};
    MonoObject* exception = nullptr;
    MonoObject* result = mono_runtime_invoke(method->monoMethod, nullptr, arguments, &exception);
    if (exception)
    {
        PrintfToConsole("Failed to postprocess stacktrace\n");
        return;
    }
    out = ScriptingStringToStd((MonoString*)result);
}

// A lookup that also tidies up: references whose script no longer resolves are erased from
// m_Scripts on the way. The walk stops at the first match, so later stale entries stay until
// another search reaches them.
Object* MonoManager::FindMonoScriptForClass(MonoClass* klass)
{
    if (!klass)
        return nullptr;
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        Object* script = ResolvePPtr(it->instanceID, kMonoScriptClassID);
        if (!script)
        {
            // erase returns the entry after the removed one, so the step at the end of the loop
            // has to be skipped or an entry would be missed.
            it = m_Scripts.erase(it);
            continue;
        }
        if (g_ScriptClassAccess && g_ScriptClassAccess->getClass(script) == klass)
            return script;
        ++it;
    }
    return nullptr;
}

Object* MonoManager::FindMonoScriptByClassName(const char* className)
{
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        Object* script = ResolvePPtr(it->instanceID, kMonoScriptClassID);
        if (!script)
        {
            it = m_Scripts.erase(it);
            continue;
        }
        // Without class access or without a name nothing matches, but the walk still goes through
        // the whole set and drops stale references.
        if (g_ScriptClassAccess && className && g_ScriptClassAccess->getClassName(script) == className)
            return script;
        ++it;
    }
    return nullptr;
}

void MonoManager::RegisterMonoScript(Object* script)
{
    // The instance ID is stored rather than the pointer, so a script destroyed later leaves no
    // dangling entry, only an ID that the searches above remove.
    if (script)
        m_Scripts.insert(MonoScriptReference{script->GetInstanceID()});
}
