/*
 * Builds the per-class record that says which managed methods of a script class the engine may
 * call, and shares it among scripts of that class. Creation forms an identity from assembly,
 * namespace and class name, reuses the manager's cache for it if one exists, and otherwise
 * classifies the class and, for a valid script type, fills a name map and a slot table. Built-in
 * callbacks take the first kScriptMessageBase slots and registered messages follow; a slot stays
 * null when the method is absent or refused. Creating, retaining and releasing nest under one
 * registry lock, which therefore has to be recursive.
 */
#include "Runtime/Mono/MonoScriptCache.h"

#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/row-indexes.h>

#include <new>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFilter.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"

namespace
{
constexpr UInt32 kIdentitySeed = 0xd00dd00d;
// The abstract bit of a type definition's attributes.
constexpr UInt32 kTypeAttributeAbstract = 0x80;
constexpr int kErrorModeFlags = 0x804;
constexpr const char* kLogFile = "Runtime/Mono/MonoScriptCache";
ScriptIdentityHashFunction g_HashFunction = nullptr;

int InstanceIDOf(Object* object)
{
    return object ? object->GetInstanceID() : 0;
}

// The caller passes its own line number, so the log entry points at the check that refused the
// method. A missing owner or manager is logged as instance ID 0.
void LogCacheError(const std::string& message, Object* owner, int line)
{
    ScriptingManager* manager = GetScriptingManagerIfExists();
    LogEngineMessage(message, 0, kLogFile, line, kErrorModeFlags, InstanceIDOf(owner),
                     manager ? manager->GetInstanceID() : 0);
}

// Open generic definitions and their constructed forms share the definition's token, which owns
// rows of the generic-parameter table.
bool IsGenericClass(MonoClass* klass)
{
    if (mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST)
        return true;
    MonoImage* image = mono_class_get_image(klass);
    const MonoTableInfo* table = image ? mono_image_get_table_info(image, MONO_TABLE_GENERICPARAM) : nullptr;
    if (!table)
        return false;
    // The low 24 bits of a token are its table row. Token 0x02000005 gives row 5 and owner 5 << 1
    // = 10; a generic method in row 5 would have tag 1 and owner 11, so it does not make the class
    // look generic.
    const UInt32 typeRow = mono_class_get_type_token(klass) & 0xFFFFFF;
    // Owner is a TypeOrMethodDef coded index: tag 0 is a type definition.
    const UInt32 owner = typeRow << 1;
    const int rows = mono_table_info_get_rows(table);
    for (int row = 0; row < rows; ++row)
    {
        if (mono_metadata_decode_row_col(table, row, MONO_GENERICPARAM_OWNER) == owner)
            return true;
    }
    return false;
}

// The first matching reason wins, so an abstract generic class is reported as abstract. The null
// test must stay first because the later tests read the class.
int ClassifyScriptClass(MonoClass* klass)
{
    if (!klass)
        return kScriptTypeClassNotFound;
    if (mono_class_get_flags(klass) & kTypeAttributeAbstract)
        return kScriptTypeAbstract;
    if (IsGenericClass(klass))
        return kScriptTypeGeneric;
    ScriptingManager* manager = GetScriptingManagerIfExists();
    // The base classes are known through the manager alone, so without one no class can be
    // accepted as a script.
    if (!manager)
        return kScriptTypeWrongBase;
    const CommonScriptingClasses& common = manager->GetCommonClasses();
    if (common.monoBehaviour && ScriptingClassIsSubclassOf(klass, common.monoBehaviour))
        return kScriptTypeMonoBehaviour;
    if (common.scriptableObject && ScriptingClassIsSubclassOf(klass, common.scriptableObject))
        return kScriptTypeScriptableObject;
    return kScriptTypeWrongBase;
}

// The null iterator starts the walk at the first parameter; the result is null when there is no
// signature or no parameter.
MonoType* FirstParameterType(const ScriptingMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    void* iterator = nullptr;
    return signature ? mono_signature_get_params(signature, &iterator) : nullptr;
}

// Compares the declared return class exactly: a method declared to return a type that merely
// implements the enumerator interface does not count as a coroutine. With the enumerator class
// unknown, no method does.
bool ReturnsEnumerator(const ScriptingMethod* method, MonoClass* enumerator)
{
    return enumerator && ScriptingMethodGetReturnClass(method) == enumerator;
}

struct CallbackRule
{
    const char* name;
    // 0: no parameters; 1: Start/Main without a coroutine; 2: Start/Main as coroutine;
    // 3: parameters checked against classes.
    int kind;
};

// The position in this table is the slot number in the cache, so the order must match the kScript
// entry constants. Start and Main appear twice: a coroutine Start leaves slot 4 null and fills
// slot 10, while a plain one fills both, so a null slot 4 beside a filled slot 10 marks a
// coroutine.
const CallbackRule kCallbacks[kScriptMessageBase] = {
    {"Update", 0},         {"LateUpdate", 0},
    {"FixedUpdate", 0},    {"Awake", 0},
    {"Start", 1},          {"Main", 1},
    {"OnRenderObject", 0}, {"OnEnable", 0},
    {"OnDisable", 0},      {"OnDisableINTERNAL", 0},
    {"Start", 2},          {"Main", 2},
    {"OnRenderImage", 3},  {"OnDrawGizmos", 0},
    {"OnGUI", 0},          {"OnValidate", 0},
    {"OnSerializeNetworkView", 3}, {"OnNetworkInstantiate", 3},
    {"OnDestroy", 0},      {"OnAudioFilterRead", 3},
    {"OnDidApplyAnimationProperties", 0},
};

// Returns the method if its signature suits the slot, else null. Entries with parameters are
// settled in the switch; the rest must take none, and their return type is then checked for a
// coroutine.
ScriptingMethod* CheckedCallback(int entry, ScriptingMethod* method, MonoClass* klass, Object* owner,
                                 const CommonScriptingClasses& common)
{
    const char* className = ScriptingClassGetName(klass);
    switch (entry)
    {
        case kScriptOnRenderImage:
        {
            MonoClass* expected[2] = {common.renderTexture, common.renderTexture};
            return CheckMethodParameters(method, klass, expected, 2, owner) ? method : nullptr;
        }
        case kScriptOnSerializeNetworkView:
        {
            MonoClass* expected[2] = {common.bitStream, common.networkMessageInfo};
            // The second parameter is optional: a method with one parameter is checked against the
            // stream class alone, and any other count is held to exactly two.
            const int count = ScriptingMethodParamCount(method) == 1 ? 1 : 2;
            return CheckMethodParameters(method, klass, expected, count, owner) ? method : nullptr;
        }
        case kScriptOnNetworkInstantiate:
        {
            MonoClass* expected[1] = {common.networkMessageInfo};
            return CheckMethodParameters(method, klass, expected, 1, owner) ? method : nullptr;
        }
        case kScriptOnAudioFilterRead:
        {
            // The first parameter is a one-dimensional array of floats. If the float class is
            // unknown the entry is null, and then just a parameter declared as System.Object can
            // match.
            MonoClass* expected[2] = {common.floatSingle ? mono_array_class_get(common.floatSingle, 1) : nullptr,
                                      common.int32};
            return CheckMethodParameters(method, klass, expected, 2, owner) ? method : nullptr;
        }
        default:
            break;
    }
    const char* name = kCallbacks[entry].name;
    if (ScriptingMethodParamCount(method) != 0)
    {
        LogCacheError(std::string("Script error (") + className + "): " + name + "() can not take parameters.",
                      owner, __LINE__);
        return nullptr;
    }
    if (!ReturnsEnumerator(method, common.iEnumerator))
        return method;
    // No error here: the same coroutine is accepted by the second Start or Main slot.
    if (kCallbacks[entry].kind == 1)
        return nullptr;
    if (kCallbacks[entry].kind == 2)
        return method;
    LogCacheError(std::string("Script error (") + className + "): " + name + "() can not be a coroutine.", owner,
                  __LINE__);
    return nullptr;
}

// The engine class named by the message's parameter class, looked up in the engine assembly.
MonoClass* EngineParameterClass(const char* parameterClassName)
{
    MonoManager* mono = GetMonoManagerIfExists();
    MonoImage* engine = mono ? mono->GetEngineImage() : nullptr;
    if (!engine || !parameterClassName || !*parameterClassName)
        return nullptr;
    return mono_class_from_name(engine, "CorvaEngine", parameterClassName);
}

// Tests run from the exact class to looser matches, and the first hit accepts. The parameter class
// ID is either a native class ID or one of the special values compared below.
bool MessageParameterFits(const MessageIdentifier& message, MonoType* parameterType,
                          const CommonScriptingClasses& common)
{
    MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
    const int typeCode = mono_type_get_type(parameterType);
    const int k = message.parameterClassID;
    if (MonoClass* named = EngineParameterClass(message.scriptParameterClassName))
    {
        if (named == parameterClass)
            return true;
    }
    if (parameterClass && parameterClass == common.systemObject)
        return true;
    // The trailing null test keeps an unresolved parameter class from matching a common class that
    // was not found either.
    if ((k == 100007 && parameterClass == common.collision2D && parameterClass) ||
        (k == 100004 && parameterClass == common.collision && parameterClass))
        return true;
    if (Object::FindClassRecord(k))
    {
        const int parameterClassID = ScriptingClassToClassID(parameterClass);
        // The sent class must derive from the declared one: a method may ask for a base of what
        // the message carries, but not for a more derived class.
        if (parameterClassID >= 0 && Object::IsDerivedFrom(k, parameterClassID))
            return true;
    }
    // Messages with this ID accept a parameter of any type, so the simple-type tests below do not
    // apply to them.
    if (k == 100003)
        return true;
    // Simple types must match by type code without conversion: an int parameter does not fit a
    // message with ID 100002, which needs a float.
    return (typeCode == MONO_TYPE_BOOLEAN && k == 100001) || (typeCode == MONO_TYPE_R4 && k == 100002) ||
           (typeCode == MONO_TYPE_I4 && k == 100000);
}

std::string MessageParameterTypeName(const MessageIdentifier& message)
{
    const int k = message.parameterClassID;
    if (k == 100007)
        return "Collision2D";
    if (k == 100004)
        return "Collision";
    if (Object::FindClassRecord(k))
        return Object::ClassIDToName(k);
    return message.scriptParameterClassName ? message.scriptParameterClassName : "";
}

// Returns the method if it can receive the message, else logs the reason and returns null, which
// leaves the slot empty.
ScriptingMethod* CheckedMessage(const MessageIdentifier& message, ScriptingMethod* method, Object* owner,
                                const CommonScriptingClasses& common)
{
    const std::string prefix = std::string("Script error: ") + message.messageName + "\n";
    const char* suffix = "The message will be ignored.";
    const int count = ScriptingMethodParamCount(method);
    if (count >= 2)
    {
        LogCacheError(prefix + "The message must have 0 or 1 parameters.\n" + suffix, owner, __LINE__);
        return nullptr;
    }
    // A method may leave the parameter out even when the message carries one.
    if (count == 0)
        return method;
    if (message.parameterClassID == 0)
    {
        LogCacheError(prefix + "The message may not have any parameters.\n" + suffix, owner, __LINE__);
        return nullptr;
    }
    MonoType* parameterType = FirstParameterType(method);
    if (parameterType && MessageParameterFits(message, parameterType, common))
        return method;
    LogCacheError(prefix + "This message parameter has to be of type: " + MessageParameterTypeName(message) + "\n" +
                      suffix,
                  owner, __LINE__);
    return nullptr;
}

void FillMethods(MonoScriptCache& cache, Object* owner, ScriptingManager& manager)
{
    std::vector<ScriptingMethod*> all;
    manager.GetMethodRegistry().AllMethodsInClass(cache.klass, all, kScriptingMethodInstanceOnly);
    for (ScriptingMethod* method : all)
    {
        const char* name = ScriptingMethodGetName(method);
        // The first method listed under a name wins, so later overloads or same-named methods are
        // ignored, and the order of the registry's list matters. Testing before the copy also
        // avoids allocating a key that the map would reject.
        if (!name || cache.methodsByName.count(name))
            continue;
        const size_t length = std::strlen(name) + 1;
        // The cache owns its key strings, which the destructor frees under the same label.
        char* copy = static_cast<char*>(MallocWithLabel(length, 1, kMemScriptManager, 0, __FILE__, __LINE__));
        std::memcpy(copy, name, length);
        cache.methodsByName.emplace(copy, method);
    }

    MessageHandler* messages = GetMessageHandler();
    const int messageCount = messages ? messages->GetMessageCount() : 0;
    // The table size is fixed here: a message registered after this point has no slot in this
    // cache, so an index must be checked against the size.
    cache.methods.resize_initialized((size_t)(kScriptMessageBase + messageCount), nullptr);
    const CommonScriptingClasses& common = manager.GetCommonClasses();
    for (int entry = 0; entry < kScriptMessageBase; ++entry)
    {
        auto found = cache.methodsByName.find(kCallbacks[entry].name);
        if (found != cache.methodsByName.end())
            cache.methods[(size_t)entry] = CheckedCallback(entry, found->second, cache.klass, owner, common);
    }
    for (int i = 0; i < messageCount; ++i)
    {
        const MessageIdentifier message = messages->GetMessageIdentifier(i);
        // Messages without option bit 1 or without a name keep a null slot, so message i stays at
        // kScriptMessageBase + i whatever is skipped before it.
        if (!(message.options & 1) || !message.messageName)
            continue;
        auto found = cache.methodsByName.find(message.messageName);
        if (found != cache.methodsByName.end())
            cache.methods[(size_t)(kScriptMessageBase + i)] = CheckedMessage(message, found->second, owner, common);
    }
}
} // namespace

MonoScriptCache::MonoScriptCache() : methods(kMemDynamicArray)
{
}

MonoScriptCache::~MonoScriptCache()
{
    // The map holds bare pointers and would not free them itself. Clearing it next removes the
    // dangling keys.
    for (auto& entry : methodsByName)
        FreeWithLabel(const_cast<char*>(entry.first), kMemScriptManager);
    methodsByName.clear();
    // The commands are freed through the function stored beside them, so whoever sets one must set
    // the other.
    if (transferCommands && freeTransferCommands)
        freeTransferCommands(transferCommands);
}

// Raises the count before registering, so the cache is already owned when the manager learns of
// it.
void MonoScriptCache::Retain()
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    refCount.fetch_add(1, std::memory_order_acq_rel);
    if (ScriptingManager* manager = GetScriptingManagerIfExists())
        manager->RegisterScriptCache(this);
}

void MonoScriptCache::Release()
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    // fetch_sub returns the count before the drop, so 1 means that this was the last reference.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        // The cache was built by placement new in labelled memory, so it is destroyed and freed by
        // hand. No member may be touched afterwards; the lock is not part of the cache and still
        // unlocks on return.
        this->~MonoScriptCache();
        FreeWithLabel(this, kMemScriptManager);
        return;
    }
    ScriptingManager* manager = GetScriptingManagerIfExists();
    // The manager's entry goes with a reference of its own. With a count of 2, the caller's
    // release leaves 1; if the manager then drops its entry, the nested call brings the count to 0
    // and frees the cache.
    if (manager && manager->DropScriptCacheIfLast(this))
        Release();
}

// Install the function before the first cache is made: stored hashes are not recomputed, so an
// older cache would be sought under a different value.
void SetScriptIdentityHashFunction(ScriptIdentityHashFunction function)
{
    g_HashFunction = function;
}

UInt32 HashScriptClassIdentity(const std::string& identity)
{
    if (g_HashFunction)
        return g_HashFunction(identity);
    return MurmurHash2(identity.data(), identity.size(), kIdentitySeed);
}

// Class Player in namespace Game of Scripts.dll gives "Scripts:Game:Player", and without a
// namespace "Scripts::Player". Missing classes all share one identity, which has no colon and so
// cannot equal that of a real class.
std::string GetScriptClassIdentity(MonoClass* klass)
{
    if (!klass)
        return "ClassNotFound";
    const char* assembly = ScriptingClassGetAssemblyName(klass);
    std::string assemblyName = assembly ? assembly : "";
    // The runtime names images without their extension; a file name would carry ".dll".
    if (assemblyName.size() > 4 && assemblyName.compare(assemblyName.size() - 4, 4, ".dll") == 0)
        assemblyName.resize(assemblyName.size() - 4);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    return assemblyName + ":" + (nameSpace ? nameSpace : "") + ":" + (name ? name : "");
}

// Returns a cache without taking a reference for the caller, who must Retain it under the same
// lock. The owner serves just for error reports, so signature errors are logged when the cache is
// first built, not for later scripts that share it.
MonoScriptCache* CreateMonoScriptCache(MonoClass* klass, Object* owner)
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    const std::string identity = GetScriptClassIdentity(klass);
    const UInt32 hash = HashScriptClassIdentity(identity);
    ScriptingManager* manager = GetScriptingManagerIfExists();
    if (manager)
    {
        // The identity goes along with the hash so that the lookup can tell apart two classes
        // whose hashes are equal.
        if (MonoScriptCache* existing = manager->FindScriptCache(hash, identity))
            return existing;
    }

    void* memory = MallocWithLabel(sizeof(MonoScriptCache), alignof(MonoScriptCache), kMemScriptManager, 0, __FILE__,
                                   __LINE__);
    MonoScriptCache* cache = new (memory) MonoScriptCache();
    cache->klass = klass;
    cache->identityHash = hash;
    cache->identity = identity;
    cache->scriptType = ClassifyScriptClass(klass);
    // For an unusable class, or without a manager, the name map and slot table stay empty; the
    // script type tells why a class was refused.
    if (!IsValidScriptType(cache->scriptType) || !manager)
        return cache;
    FillMethods(*cache, owner, *manager);
    return cache;
}

// Holds the lock across both calls, so that no other thread can release a found cache to
// destruction before it is retained here.
MonoScriptCache* BindMonoScriptCache(MonoClass* klass, Object* owner)
{
    Mutex::AutoLock lock(ScriptingRegistryLock());
    MonoScriptCache* cache = CreateMonoScriptCache(klass, owner);
    cache->Retain();
    return cache;
}

// A valid script type yields an empty string, so callers can treat empty as no error.
std::string GetScriptErrorMessage(int scriptType, const std::string& className)
{
    const std::string name = className.empty() ? "Unknown" : className;
    switch (scriptType)
    {
        case kScriptTypeWrongBase:
            return "The class named '" + name + "' is not derived from MonoBehaviour or ScriptableObject!";
        case kScriptTypeAbstract:
            return "The class named '" + name + "' is abstract. The script class can't be abstract!";
        case kScriptTypeGeneric:
            return "The class named '" + name + "' is generic. Generic MonoBehaviours are not supported!";
        case kScriptTypeClassNotFound:
            return "The referenced script on this Behaviour is missing!";
        default:
            return std::string();
    }
}

// Expects at least count entries in the expected array, any of which may be null. The first
// parameter that does not fit ends the check, so a method logs at most one error per call.
bool CheckMethodParameters(ScriptingMethod* method, MonoClass* klass, MonoClass* const* expected, int count,
                           Object* owner)
{
    const char* className = ScriptingClassGetName(klass);
    const char* methodName = ScriptingMethodGetName(method);
    if (!className)
        className = "";
    if (!methodName)
        methodName = "";
    if (ScriptingMethodParamCount(method) != count)
    {
        LogCacheError(std::string("Script error (") + className + "): " + methodName + ".\n" +
                          "The function must have exactly " + std::to_string(count) + " parameters.\n" +
                          "The function will be ignored.",
                      owner, __LINE__);
        return false;
    }
    ScriptingManager* manager = GetScriptingManagerIfExists();
    MonoClass* systemObject = manager ? manager->GetCommonClasses().systemObject : nullptr;
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    void* iterator = nullptr;
    for (int i = 0; i < count; ++i)
    {
        // Each call moves the iterator on by one, so it must run once per turn to keep the
        // parameter in step with expected[i].
        MonoType* type = signature ? mono_signature_get_params(signature, &iterator) : nullptr;
        MonoClass* declared = type ? mono_class_from_mono_type(type) : nullptr;
        // The declared type may be the expected class, a base of it or, through the last argument,
        // an interface it implements. A more derived type fails, since the engine's value might
        // not be one. The System.Object test also covers a null expected entry.
        const bool fits = declared && ((systemObject && declared == systemObject) ||
                                       (expected[i] && mono_class_is_subclass_of(expected[i], declared, 1)));
        if (fits)
            continue;
        std::string names;
        // Lists all the expected classes, not just the one that failed: for two classes A and B
        // the text reads "A and B".
        for (int k = 0; k < count; ++k)
        {
            if (k)
                names += " and ";
            const char* expectedName = expected[k] ? ScriptingClassGetName(expected[k]) : nullptr;
            names += expectedName ? expectedName : "";
        }
        LogCacheError(std::string("Script error(") + className + "): " + methodName + ".\n" +
                          "The function parameters have to be of type: " + names + "." + "\n" +
                          "The function will be ignored.",
                      owner, __LINE__);
        return false;
    }
    return true;
}
