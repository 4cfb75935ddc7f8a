#pragma once
// The per-class record behind every call into a script: which engine callbacks and engine
// messages the class implements with a usable signature, and whether it can be a script at all.
// Built once per class identity and shared by reference count between every script asset and
// script instance of the class; the scripting manager's table finds the existing one.

#include <atomic>
#include <cstring>
#include <unordered_map>
#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Mono/ScriptingTypes.h"

class Object;
struct ScriptingMethod;

// Entries 0-20 of MonoScriptCache::methods; entry kScriptMessageBase + i is engine message i.
enum ScriptCallbackEntry
{
    kScriptUpdate = 0,
    kScriptLateUpdate = 1,
    kScriptFixedUpdate = 2,
    kScriptAwake = 3,
    kScriptStart = 4,
    kScriptMain = 5,
    kScriptOnRenderObject = 6,
    kScriptOnEnable = 7,
    kScriptOnDisable = 8,
    kScriptOnDisableInternal = 9,
    kScriptCoroutineStart = 10,
    kScriptCoroutineMain = 11,
    kScriptOnRenderImage = 12,
    kScriptOnDrawGizmos = 13,
    kScriptOnGUI = 14,
    kScriptOnValidate = 15,
    kScriptOnSerializeNetworkView = 16,
    kScriptOnNetworkInstantiate = 17,
    kScriptOnDestroy = 18,
    kScriptOnAudioFilterRead = 19,
    kScriptOnDidApplyAnimationProperties = 20,
    kScriptMessageBase = 21,
};

// Script type codes: 0 and 1 are valid, negatives say why the class cannot be a script.
enum ScriptTypeCode
{
    kScriptTypeMonoBehaviour = 0,
    kScriptTypeScriptableObject = 1,
    kScriptTypeNotDecided = -1,
    kScriptTypeWrongBase = -2,
    kScriptTypeAbstract = -4,
    kScriptTypeGeneric = -6,
    kScriptTypeClassNotFound = -7,
};

// Names hashed whole, so that a message sent by name costs one hash and one comparison instead
// of a walk down a tree whose names share their "On" prefixes.
struct ScriptMethodNameHash
{
    size_t operator()(const char* name) const
    {
        UInt32 hash = 2166136261u;
        for (const unsigned char* c = reinterpret_cast<const unsigned char*>(name); *c; ++c)
            hash = (hash ^ *c) * 16777619u;
        return hash;
    }
};
struct ScriptMethodNameEqual
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) == 0; }
};

class MonoScriptCache
{
public:
    MonoScriptCache();
    ~MonoScriptCache();
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;

    // Adds a holder and enters the cache in the scripting manager's table unless its identity
    // has an entry there already.
    void Retain();
    // Drops a holder; the table's own reference goes with the last other holder.
    void Release();
    int GetRefCount() const { return refCount.load(); }

    std::atomic<int> refCount{1};
    MonoClass* klass = nullptr;
    dynamic_array<ScriptingMethod*> methods;
    // Every instance method of the class and its bases by name (private copies), most derived first.
    std::unordered_map<const char*, ScriptingMethod*, ScriptMethodNameHash, ScriptMethodNameEqual> methodsByName;
    int scriptType = kScriptTypeNotDecided;
    UInt32 identityHash = 0;
    // Compared on a hash match, so that two identities with one hash never share a cache.
    std::string identity;
    // The script-field transfer commands, built and freed by the script-field serializer.
    void* transferCommands = nullptr;
    void (*freeTransferCommands)(void*) = nullptr;
};

// The cache of the class (null: the shared missing-script cache), found or built. The caller
// must Retain it at once; BindMonoScriptCache does both under the cache lock.
MonoScriptCache* CreateMonoScriptCache(MonoClass* klass, Object* owner);
MonoScriptCache* BindMonoScriptCache(MonoClass* klass, Object* owner);
// "%s:%s:%s" of assembly name without extension, namespace and name; "ClassNotFound" for none.
std::string GetScriptClassIdentity(MonoClass* klass);
// The hash the cache table keys identities by; a test seam may replace it.
typedef UInt32 (*ScriptIdentityHashFunction)(const std::string& identity);
void SetScriptIdentityHashFunction(ScriptIdentityHashFunction function);
UInt32 HashScriptClassIdentity(const std::string& identity);

std::string GetScriptErrorMessage(int scriptType, const std::string& className);
inline bool IsValidScriptType(int scriptType)
{
    return scriptType == kScriptTypeMonoBehaviour || scriptType == kScriptTypeScriptableObject;
}
// Checks the parameter count and classes of a callback; logs the problem with owner as context.
bool CheckMethodParameters(ScriptingMethod* method, MonoClass* klass, MonoClass* const* expected, int count,
                           Object* owner);
