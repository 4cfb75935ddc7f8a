/*
 * Finds the managed objects reachable from one object or from static fields and hands them to a
 * callback in batches. A LivenessState carries one or more walks: MarkObject pins and records each
 * new object, ProcessWorkStack follows its references by way of cached class layouts, and Report
 * then sends what the filter or the flagged set selects. The static walk depends on storage
 * addresses gathered by the profiler callbacks, so InstallLivenessStaticRootTracking has to run
 * before the classes of interest get their static storage. Objects stay pinned until
 * LivenessStateFree.
 */
#include "Runtime/Mono/Liveness.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object.h>
#include <mono/metadata/profiler.h>

#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Objects/ScriptingComponentHost.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
// Metadata constants: field attributes, type attributes and element type codes.
constexpr uint32_t kFieldStatic = 0x10;
constexpr uint32_t kFieldLiteral = 0x40;
constexpr uint32_t kTypeInterface = 0x20;
constexpr uint32_t kTypeAbstract = 0x80;
constexpr int kTypeString = 0x0E;
constexpr int kTypeByRef = 0x10;
constexpr int kTypeValueType = 0x11;
constexpr int kTypeClass = 0x12;
constexpr int kTypeVar = 0x13;
constexpr int kTypeArray = 0x14;
constexpr int kTypeGenericInstance = 0x15;
constexpr int kTypeTypedByRef = 0x16;
constexpr int kTypeObject = 0x1C;
constexpr int kTypeSZArray = 0x1D;
constexpr int kTypeMVar = 0x1E;

void LogLivenessError(const char* condition)
{
    LogEngineMessage(FormatString("Liveness walk: %s", condition), 0, "Runtime/Mono/Liveness.cpp", 0, kLogModeError, 0, 0);
}

// What a field of a class needs: nothing, a reference read, or a walk into an embedded struct.
enum FieldVisit : uint8_t
{
    kVisitNone,
    kVisitReference,
    kVisitEmbedded
};

// Enums count as value types in the runtime but hold just a number, so they are kept apart from
// structs, which may contain references.
bool IsValueTypeNotEnum(MonoClass* klass)
{
    return klass && mono_class_is_valuetype(klass) && !mono_class_is_enum(klass);
}

// Serves instance and static fields alike; the caller separates the two by the static flag.
// Primitives and bare generic parameters end in the default case and are not followed.
FieldVisit ClassifyField(MonoClassField* field)
{
    MonoType* type = mono_field_get_type(field);
    const int code = mono_type_get_type(type);
    const bool byRef = mono_type_is_byref(type);
    if (!byRef)
    {
        if (code == kTypeTypedByRef)
            return kVisitNone; // a typed reference cannot be read as an object; nothing here declares one
        if (code == kTypeValueType || (code == kTypeGenericInstance && IsValueTypeNotEnum(mono_class_from_mono_type(type))))
        {
            MonoClass* fieldClass = mono_class_from_mono_type(type);
            if (!fieldClass)
            {
                LogLivenessError("field->type->data.generic_class->cached_class");
                return kVisitNone;
            }
            return IsValueTypeNotEnum(fieldClass) ? kVisitEmbedded : kVisitNone;
        }
    }
    // A literal is a compile-time constant without storage, so there is no address to read it
    // from.
    if (mono_field_get_flags(field) & kFieldLiteral)
        return kVisitNone;
    switch (code)
    {
    // A string refers to no other object, so string fields are passed over, even without a filter.
    // A string held in an object field or in an array can still reach MarkObject.
    case kTypeString:
        return kVisitNone;
    case kTypeByRef:
    case kTypeClass:
    case kTypeArray:
    case kTypeObject:
    case kTypeSZArray:
        return kVisitReference;
    case kTypeGenericInstance:
        // An enum nested in a generic class arrives here as a generic instance too; it is a value
        // type and must not be read as a pointer.
        return mono_class_is_valuetype(mono_class_from_mono_type(type)) ? kVisitNone : kVisitReference;
    default:
        return kVisitNone;
    }
}

struct FieldEntry
{
    // Counted from the start of the object, header included, also for the fields of a struct.
    int offset;
    FieldVisit visit;
    MonoClass* embeddedClass;
};

// The instance fields of a class and its parents that may lead to objects, worked out once.
struct ClassLayout
{
    std::vector<FieldEntry> fields;
    bool isArray = false;
    bool elementIsValueType = false;
    bool elementNeedsVisit = false;
    MonoClass* elementClass = nullptr;
    int elementSize = 0;
    // False means that nothing can be reached through an instance, so MarkObject does not put it
    // on the work stack.
    bool hasReferences = false;
};

// Classes flagged for the whole process, shared by every state. Entries are added but not removed,
// and the lock lets threads add and ask at the same time.
class FlaggedClasses
{
public:
    void Add(MonoClass* klass)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        m_Classes.insert(klass);
    }
    bool Contains(MonoClass* klass)
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Classes.count(klass) != 0;
    }

private:
    std::mutex m_Lock;
    std::unordered_set<MonoClass*> m_Classes;
};

FlaggedClasses& Flagged()
{
    static FlaggedClasses flagged;
    return flagged;
}

// Static-field storage as the runtime registers it, keyed by its vtable. Registrations arrive on
// whichever thread creates a vtable.
struct StaticRoot
{
    MonoVTable* vtable;
    const mono_byte* start;
};

struct StaticRoots
{
    std::mutex lock;
    std::unordered_map<const mono_byte*, MonoVTable*> byStart;
};

// A function-local static is built on first use, so a profiler callback finds the lock and the map
// ready whenever it arrives.
StaticRoots& Roots()
{
    static StaticRoots roots;
    return roots;
}

void OnRootRegister(MonoProfiler*, const mono_byte* start, uintptr_t, MonoGCRootSource source, const void* key,
                    const char*)
{
    // For static storage the key is the vtable that owns it; roots of other kinds are ignored.
    if (source != MONO_ROOT_SOURCE_STATIC || !key)
        return;
    std::lock_guard<std::mutex> hold(Roots().lock);
    Roots().byStart[start] = (MonoVTable*)key;
}

// Forgets storage the runtime gives up, so that later walks do not read from it. An address that
// was not recorded is ignored.
void OnRootUnregister(MonoProfiler*, const mono_byte* start)
{
    std::lock_guard<std::mutex> hold(Roots().lock);
    Roots().byStart.erase(start);
}
} // namespace

struct LivenessState
{
    MonoClass* filter = nullptr;
    LivenessMarkCallback markCallback = nullptr;
    void* markUserData = nullptr;
    LivenessReportCallback callback = nullptr;
    void* userData = nullptr;
    // Index in found where the current walk begins. If a first walk found 10 objects, the second
    // reports from index 10 on.
    size_t firstUnreported = 0;
    std::vector<MonoObject*> found;
    // One pinning handle per found object, plus one for each root passed to
    // LivenessWalkFromObject.
    std::vector<uint32_t> handles;
    std::vector<MonoObject*> workStack;
    // Kept across walks, so an object found by an earlier walk of this state is neither followed
    // nor reported again.
    std::unordered_set<MonoObject*> marked;
    std::unordered_map<MonoClass*, ClassLayout> layouts;
    // Cached answers of Classify. A class flagged after its first lookup here keeps its old answer
    // for the rest of this state's life.
    std::unordered_map<MonoClass*, int> classify;
    size_t headerSize = sizeof(void*) * 2;
};

namespace
{
const ClassLayout& LayoutOf(LivenessState& state, MonoClass* klass);

void AddFields(LivenessState& state, MonoClass* klass, ClassLayout& layout)
{
    // Parents are included because an instance also holds the fields its base classes declare.
    for (MonoClass* current = klass; current; current = mono_class_get_parent(current))
    {
        void* iterator = nullptr;
        while (MonoClassField* field = mono_class_get_fields(current, &iterator))
        {
            // Skipping statics also ends the recursion: a struct may have a static field of its
            // own type, but it cannot contain itself as an instance field.
            if (mono_field_get_flags(field) & kFieldStatic)
                continue;
            const FieldVisit visit = ClassifyField(field);
            if (visit == kVisitNone)
                continue;
            const int offset = (int)mono_field_get_offset(field);
            if (visit == kVisitReference && offset == -1)
            {
                LogLivenessError("should not be reached");
                continue;
            }
            MonoClass* embedded = visit == kVisitEmbedded ? mono_class_from_mono_type(mono_field_get_type(field)) : nullptr;
            // A struct without anything to follow is left out here already.
            if (embedded && !LayoutOf(state, embedded).hasReferences)
                continue;
            layout.fields.push_back(FieldEntry{offset, visit, embedded});
            layout.hasReferences = true;
        }
    }
}

const ClassLayout& LayoutOf(LivenessState& state, MonoClass* klass)
{
    auto it = state.layouts.find(klass);
    if (it != state.layouts.end())
        return it->second;
    // Filled locally and stored at the end, since working out embedded structs calls LayoutOf
    // again and adds entries to the same map.
    ClassLayout layout;
    if (mono_class_get_rank(klass) > 0)
    {
        layout.isArray = true;
        layout.elementClass = mono_class_get_element_class(klass);
        layout.elementIsValueType = mono_class_is_valuetype(layout.elementClass);
        if (layout.elementIsValueType)
        {
            layout.elementSize = mono_class_array_element_size(layout.elementClass);
            // An int[] needs no visit, nor does an array of structs holding just numbers; an array
            // of structs with an object field does.
            layout.elementNeedsVisit = !mono_class_is_enum(layout.elementClass) && LayoutOf(state, layout.elementClass).hasReferences;
        }
        else
        {
            // Reference elements are pointers whatever their class, so the array is walked even
            // when the elements themselves lead nowhere, as they may still be reported.
            layout.elementSize = (int)sizeof(MonoObject*);
            layout.elementNeedsVisit = true;
        }
        layout.hasReferences = layout.elementNeedsVisit;
    }
    else
        AddFields(state, klass, layout);
    return state.layouts.emplace(klass, std::move(layout)).first->second;
}

// 2 flagged, 1 reported (no filter, or the filter class or one derived from it), 0 not reported.
int Classify(LivenessState& state, MonoClass* klass)
{
    auto it = state.classify.find(klass);
    if (it != state.classify.end())
        return it->second;
    int kind = 0;
    // The flag is tested first, so a flagged class is reported even when the filter would leave it
    // out. The final 0 leaves interfaces out of the subclass test.
    if (Flagged().Contains(klass))
        kind = 2;
    else if (!state.filter || mono_class_is_subclass_of(klass, state.filter, 0))
        kind = 1;
    state.classify.emplace(klass, kind);
    return kind;
}

void MarkObject(LivenessState& state, MonoObject* object)
{
    if (!object || state.marked.count(object))
        return;
    MonoClass* klass = mono_object_get_class(object);
    const bool references = LayoutOf(state, klass).hasReferences;
    // An object that leads nowhere and would not be reported is dropped without a handle. One that
    // merely leads somewhere is kept: with a filter on class F, a list of F objects is recorded
    // and walked, and Report skips the list itself.
    if (!references && Classify(state, klass) == 0)
        return;
    // Pinned before anything else can run: the address stays the object's for the state's life.
    state.handles.push_back(mono_gchandle_new(object, 1));
    state.found.push_back(object);
    state.marked.insert(object);
    if (references)
        state.workStack.push_back(object);
}

// base: the object's address, or for an embedded struct the struct's address less the header,
// so that the field offsets (which count the header) apply to both.
void VisitFields(LivenessState& state, const char* base, MonoClass* klass)
{
    // unordered_map keeps references to its elements valid as it grows, so this one survives the
    // layouts that nested calls add.
    const ClassLayout& layout = LayoutOf(state, klass);
    for (const FieldEntry& field : layout.fields)
    {
        // With a 16-byte header, an object at 1000 and a struct field at offset 24, the struct's
        // data starts at 1024 and the base passed on is 1008. The struct's first field, at offset
        // 16, is then read at 1024.
        if (field.visit == kVisitEmbedded)
            VisitFields(state, base + field.offset - state.headerSize, field.embeddedClass);
        else
            MarkObject(state, *(MonoObject* const*)(base + field.offset));
    }
}

// Uses an explicit stack, so a long chain of objects does not deepen the native call stack;
// recursion happens just for structs nested in structs.
void ProcessWorkStack(LivenessState& state)
{
    while (!state.workStack.empty())
    {
        // Taken off before its references are followed, because MarkObject pushes onto the same
        // stack and may move its storage.
        MonoObject* object = state.workStack.back();
        state.workStack.pop_back();
        MonoClass* klass = mono_object_get_class(object);
        const ClassLayout& layout = LayoutOf(state, klass);
        if (!layout.isArray)
        {
            VisitFields(state, (const char*)object, klass);
            continue;
        }
        // Reached when the root itself is such an array, since MarkObject does not push one.
        if (!layout.elementNeedsVisit)
            continue;
        MonoArray* array = (MonoArray*)object;
        // The total over all dimensions, so a 3 by 4 array is walked as 12 consecutive elements.
        const uintptr_t length = mono_array_length(array);
        if (length == 0)
            continue;
        const char* elements = mono_array_addr_with_size(array, layout.elementSize, 0);
        // Copied out: LayoutOf may add entries and move the map's values.
        MonoClass* elementClass = layout.elementClass;
        const bool valueElements = layout.elementIsValueType;
        const int elementSize = layout.elementSize;
        for (uintptr_t i = 0; i < length; ++i)
        {
            const char* element = elements + i * (uintptr_t)elementSize;
            // Elements stored in place have no header, hence the subtraction. With elements at
            // 2000, size 24 and a 16-byte header, element 2 lies at 2048 and is visited with base
            // 2032.
            if (valueElements)
                VisitFields(state, element - state.headerSize, elementClass);
            else
                MarkObject(state, *(MonoObject* const*)element);
        }
    }
}

void Report(LivenessState& state)
{
    uintptr_t batch[kLivenessBatchSize];
    int count = 0;
    for (size_t i = state.firstUnreported; i < state.found.size(); ++i)
    {
        MonoObject* object = state.found[i];
        const int kind = Classify(state, mono_object_get_class(object));
        if (kind == 0)
            continue;
        // Object addresses are aligned, which leaves the lowest bit free to carry the flag: a
        // flagged object at 0x1000 is sent as 0x1001. The receiver must clear the bit before using
        // the address.
        batch[count++] = (uintptr_t)object | (kind == 2 ? 1u : 0u);
        if (count == kLivenessBatchSize)
        {
            // The same array is filled again afterwards, so the callback has to take what it needs
            // before it returns.
            state.callback(batch, count, state.userData);
            count = 0;
        }
    }
    if (count > 0)
        state.callback(batch, count, state.userData);
}

// The engine's and the scripts' assemblies; the class library's statics are not walked.
bool IsWalkedImage(MonoImage* image)
{
    // The class library is refused before the manager is asked, so it stays out whatever index the
    // manager might give it.
    if (!image || image == mono_get_corlib())
        return false;
    MonoManager* manager = GetMonoManagerIfExists();
    return manager && manager->GetImageIndex(image) >= 0;
}
} // namespace

LivenessState* LivenessStateCreate(MonoClass* filter, int estimatedObjects, LivenessReportCallback callback,
                                   void* userData)
{
    if (!callback)
        return nullptr;
    LivenessState* state = new LivenessState();
    state->filter = filter;
    state->callback = callback;
    state->userData = userData;
    // Just a reservation to limit regrowth; the vectors still grow as needed. An estimate of 200
    // or a negative one counts as 1000 and reserves 4000 found entries, while 5000 reserves 20000.
    const size_t capacity = (size_t)(estimatedObjects > 1000 ? estimatedObjects : 1000);
    state->found.reserve(capacity * 4);
    state->handles.reserve(capacity * 4);
    state->workStack.reserve(capacity);
    state->marked.reserve(capacity * 4);
    state->headerSize = (size_t)ScriptingObjectHeaderSize();
    return state;
}

void LivenessWalkFromObject(MonoObject* root, LivenessState* state)
{
    if (!state)
        return;
    if (!root)
    {
        LogLivenessError("object");
        return;
    }
    state->firstUnreported = state->found.size();
    state->workStack.clear();
    // Held pinned like every object found, so that no unpinned address sits in engine memory.
    state->handles.push_back(mono_gchandle_new(root, 1));
    // The root goes on the stack without being marked or recorded as found, so it is reported just
    // when some reference leads back to it.
    state->workStack.push_back(root);
    ProcessWorkStack(*state);
    Report(*state);
}

void LivenessWalkFromStatics(LivenessState* state)
{
    if (!state)
        return;
    state->firstUnreported = state->found.size();
    state->workStack.clear();
    std::vector<StaticRoot> roots;
    {
        // The entries are copied and the lock let go before the walk. The mutex is not recursive,
        // so a root registration arriving on this thread while it was held would deadlock.
        std::lock_guard<std::mutex> hold(Roots().lock);
        roots.reserve(Roots().byStart.size());
        for (const auto& entry : Roots().byStart)
            roots.push_back(StaticRoot{entry.second, entry.first});
    }
    MonoDomain* domain = mono_domain_get();
    for (const StaticRoot& root : roots)
    {
        // Storage that belongs to another application domain is left out.
        if (mono_vtable_domain(root.vtable) != domain)
            continue;
        MonoClass* klass = mono_vtable_class(root.vtable);
        if (!IsWalkedImage(mono_class_get_image(klass)))
            continue;
        // Read straight from the storage: the runtime's own ways to a static value may initialise
        // the class and so run its constructor.
        void* iterator = nullptr;
        // Parent classes are not searched here, since their statics lie in their own storage,
        // registered under their own vtables.
        while (MonoClassField* field = mono_class_get_fields(klass, &iterator))
        {
            if (!(mono_field_get_flags(field) & kFieldStatic))
                continue;
            const FieldVisit visit = ClassifyField(field);
            const int offset = (int)mono_field_get_offset(field);
            if (visit == kVisitNone || offset == -1)
                continue;
            // Static offsets count from the start of the storage, without a header. An embedded
            // struct therefore has the header size taken off below, to suit the offsets of its
            // fields.
            const char* address = (const char*)root.start + offset;
            if (visit == kVisitEmbedded)
                VisitFields(*state, address - state->headerSize, mono_class_from_mono_type(mono_field_get_type(field)));
            else
                MarkObject(*state, *(MonoObject* const*)address);
        }
    }
    // Runs after all statics have been read, so one pass follows everything they mark.
    ProcessWorkStack(*state);
    Report(*state);
}

void LivenessStateFree(LivenessState* state)
{
    if (!state)
        return;
    // Lets the collector move or free the objects again; addresses taken from this state's reports
    // must not be relied on afterwards.
    for (uint32_t handle : state->handles)
        mono_gchandle_free(handle);
    delete state;
}

void LivenessSetClassFlag(MonoClass* klass)
{
    if (klass)
        Flagged().Add(klass);
}

bool LivenessClassIsFlagged(MonoClass* klass)
{
    return klass && Flagged().Contains(klass);
}

void InstallLivenessStaticRootTracking()
{
    static bool installed = false;
    if (installed)
        return;
    // Later calls return early, so the callbacks are registered once. Storage registered with the
    // runtime before the first call is not recorded and stays out of static walks.
    installed = true;
    MonoProfilerHandle handle = mono_profiler_create(nullptr);
    mono_profiler_set_gc_root_register_callback(handle, &OnRootRegister);
    mono_profiler_set_gc_root_unregister_callback(handle, &OnRootUnregister);
}

bool ScriptingClassIsInterfaceOrGenericParameter(MonoClass* klass)
{
    if (mono_class_get_flags(klass) & kTypeInterface)
        return true;
    const int code = mono_type_get_type(mono_class_get_type(klass));
    return code == kTypeVar || code == kTypeMVar;
}

bool ScriptingClassIsAbstract(MonoClass* klass)
{
    // Also true for interfaces and for C# static classes, which carry the abstract attribute in
    // metadata.
    return (mono_class_get_flags(klass) & kTypeAbstract) != 0;
}

namespace
{
// Reported engine objects give their instance IDs; a flagged object counts when it is an engine
// object too (the native records other flagged classes point to are not followed here).
void ReportInstanceIDs(const uintptr_t* values, int count, void* userData)
{
    LivenessState* state = static_cast<LivenessState*>(userData);
    MonoManager* manager = GetMonoManagerIfExists();
    MonoClass* engineObject = manager ? manager->GetCommonClasses().engineObject : nullptr;
    for (int i = 0; i < count; ++i)
    {
        MonoObject* object = (MonoObject*)(values[i] & ~(uintptr_t)1);
        // Unflagged objects have already passed the engine-object filter, but flagged ones bypass
        // it in Classify and so are checked here.
        if ((values[i] & 1) && (!engineObject || !mono_class_is_subclass_of(mono_object_get_class(object), engineObject, 0)))
            continue;
        const int instanceID = ScriptingObjectGetInstanceID(object);
        if (instanceID != 0)
            state->markCallback(state->markUserData, instanceID);
    }
}
} // namespace

LivenessState* LivenessStateCreateForInstanceIDs(int estimatedObjects, LivenessMarkCallback callback, void* userData)
{
    MonoManager* manager = GetMonoManagerIfExists();
    MonoClass* engineObject = manager ? manager->GetCommonClasses().engineObject : nullptr;
    if (!callback || !engineObject)
        return nullptr;
    LivenessState* state = LivenessStateCreate(engineObject, estimatedObjects, &ReportInstanceIDs, nullptr);
    // The state's address is not known until it has been created, so it becomes its own user data
    // here; ReportInstanceIDs needs it to find markCallback. The caller's pointer is kept apart in
    // markUserData.
    state->userData = state;
    state->markCallback = callback;
    state->markUserData = userData;
    return state;
}
