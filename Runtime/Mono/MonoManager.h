#pragma once
// The global manager that owns the loaded assemblies (class 116, slot 5). Its after-load step
// reads the assembly files named in its serialized list from the "Managed" folder, loads them
// into the root domain, rebuilds the class-ID tables and looks up the common classes.

#include <string>
#include <vector>

#include "Runtime/Mono/IScriptingTypeProvider.h"
#include "Runtime/Mono/ScriptingManager.h"

class MonoManager : public ScriptingManager, public IScriptingTypeProvider
{
    CORVA_OBJECT_CLASS(MonoManager, GlobalGameManager, 116)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    MonoManager(int memoryLabel, ObjectCreationMode mode);
    ~MonoManager() override;

    void OnAfterLoad(int mode) override;
    // The after-load step: 0 when everything loaded, 1 when a script assembly failed, 2 when
    // the engine assembly did not load (nothing further is loaded then).
    int ReloadAssemblies();
    int GetLastLoadResult() const { return m_LastLoadResult; }

    void RebuildClassIDToScriptingClass() override;
    void RebuildClassIDTables() { RebuildClassIDToScriptingClass(); }
    void LookupCommonClassesAndSetProjectFolder();

    MonoClass* FindClassInLoadedImages(const char* assemblyName, const char* nameSpace, const char* className) override;
    MonoClass* ClassToTypeRecord(MonoClass* klass) override { return klass; }
    void ReleaseTypeRecord(MonoClass*) override {}

    MonoClass* FindEngineClass(const char* className, bool optional);
    MonoClass* FindClassInAssembly(const char* assemblyName, const char* nameSpace, const char* className);
    MonoMethod* FindEngineStaticMethod(const char* className, const char* methodName);
    int GetAssemblyIndex(const std::string& name) const;
    int GetImageIndex(MonoImage* image) const;
    MonoImage* GetEngineImage() const { return m_Images.empty() ? nullptr : m_Images[0]; }
    MonoImage* GetImage(int index) const
    {
        return index >= 0 && (size_t)index < m_Images.size() ? m_Images[(size_t)index] : nullptr;
    }

    void PostprocessStacktrace(const char* text, std::string& out);

    Object* FindMonoScriptForClass(MonoClass* klass);
    Object* FindMonoScriptByClassName(const char* className);
    void RegisterMonoScript(Object* script);

    std::vector<std::string>& GetAssemblyNames() { return m_AssemblyNames; }

    // Releases the managed instances of these script components in script execution order (equal
    // orders by instance ID), as a reload does first; the IDs are left in that order.
    static void ReleaseScriptInstancesInExecutionOrder(std::vector<int>& behaviourIDs);

private:
    bool ReloadAssemblyPrepare();
    int ReloadAssemblyFinish();
    bool LoadAssemblies(const std::vector<bool>& mask);
    bool LoadAssemblyImage(size_t index);
    std::vector<bool> FullAssemblyMask() const;
    bool CheckAssemblyName(const std::string& name) const;
    void ClearLoadedState();
    void PublishVTables();

    std::vector<MonoImage*> m_Images;
    std::vector<std::string> m_AssemblyNames;
    std::vector<MonoVTable*> m_ClassIDToVTable;
    int m_LastLoadResult = 0;
    long long m_ReloadStartNanoseconds = 0;
};

MonoManager* GetMonoManager();
MonoManager* GetMonoManagerIfExists();
// Moves each time the loaded manager drops its assemblies (a reload, or the manager gone): what is
// cached of managed classes (field handles, offsets) under an older count is stale.
unsigned GetDomainReloadCount();
// The vtable of the managed class registered for a native class ID; null when it has none.
MonoVTable* GetScriptingVTableForClassID(int classID);

// A name from the data file may only name a file directly inside the "Managed" folder.
bool IsSafeAssemblyName(const std::string& name);

// What the scripting host needs of a script asset before the script class exists: its managed
// class and class name. Installed by the script components; unset, no script matches.
struct MonoScriptClassAccess
{
    MonoClass* (*getClass)(Object* script);
    std::string (*getClassName)(Object* script);
};
void SetMonoScriptClassAccess(const MonoScriptClassAccess* access);

// Makes the preload manager finish its queue and stop its loading thread before assemblies
// load; installed by the preload manager. Nothing happens while none is installed.
typedef void (*PreloadManagerStopHook)();
void SetPreloadManagerStopHook(PreloadManagerStopHook hook);
