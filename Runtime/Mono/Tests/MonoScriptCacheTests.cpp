// The script method cache: classification, the callback and message signature rules, sharing by
// identity with its reference counts, equal hashes and building caches from a second thread.
#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/threads.h>

#include <atomic>
#include <thread>

#include "Runtime/Core/Messages/MessageHandler.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace MonoTesting;

// The owner whose instance ID every build message carries.
class CacheOwner
{
public:
    // The object is a MonoScript that is never initialised or bound; the signature test uses it
    // for its instance ID, which must come back as the context of each logged message.
    CacheOwner() : m_Owner(Object::Produce(MonoScript::ClassID, 0, kMemBaseObject, kCreateAndRegister)) {}
    ~CacheOwner() { DestroySingleObject(m_Owner); }
    Object* Get() const { return m_Owner; }
    int ID() const { return m_Owner->GetInstanceID(); }

private:
    Object* m_Owner;
};

// Caches size their message entries by the message registry, numbered once per binary.
void EnsureMessages()
{
    if (GetMessageHandler())
        return;
    MessageHandler::StaticInitialize();
    GetMessageHandler()->Initialize();
}

// Makes sure the message registry exists before handing out a class, because a cache built without
// it could not size its message entries. Fetch test classes through this helper, not through
// ScriptClass directly.
MonoClass* Row(const char* name)
{
    EnsureMessages();
    return ScriptClass("CacheRows", name);
}

// The `methods` table holds the fixed callbacks first and the messages from kScriptMessageBase on,
// so a message's entry is that base plus its registry index.
int MessageEntry(const char* name)
{
    const int index = GetMessageHandler()->MessageNameToIndex(name);
    EXPECT_GE(index, 0) << name;
    return kScriptMessageBase + index;
}

// One row checks one entry of one class's cache. A method that can fill two entries, such as
// Start, needs two rows.
struct SignatureRow
{
    const char* className;
    const char* method;  // a callback name, else a message name
    int callbackEntry;   // -1: the message entry of `method`
    // False means that the entry must be null.
    bool kept;
    const char* message; // the one build message, empty for none
};

// Texts are compared whole, so spacing and line breaks count: one of them reads "Script error("
// without a space. A rejected callback is reported with its class name, a rejected message without
// it. A Start that is a coroutine fills just the coroutine entry and logs nothing, while a plain
// Start fills both.
const SignatureRow kSignatureRows[] = {
    {"StartCoroutine", "Start", kScriptStart, false, ""},
    {"StartCoroutine", "Start", kScriptCoroutineStart, true, ""},
    {"StartPlain", "Start", kScriptStart, true, ""},
    {"StartPlain", "Start", kScriptCoroutineStart, true, ""},
    {"UpdateCoroutine", "Update", kScriptUpdate, false,
     "Script error (UpdateCoroutine): Update() can not be a coroutine."},
    {"UpdateWithInt", "Update", kScriptUpdate, false, "Script error (UpdateWithInt): Update() can not take parameters."},
    {"RenderImageTextures", "OnRenderImage", kScriptOnRenderImage, true, ""},
    {"RenderImageOne", "OnRenderImage", kScriptOnRenderImage, false,
     "Script error (RenderImageOne): OnRenderImage.\nThe function must have exactly 2 parameters.\n"
     "The function will be ignored."},
    {"RenderImageWrong", "OnRenderImage", kScriptOnRenderImage, false,
     "Script error(RenderImageWrong): OnRenderImage.\nThe function parameters have to be of type: RenderTexture and "
     "RenderTexture.\nThe function will be ignored."},
    {"NetworkViewOne", "OnSerializeNetworkView", kScriptOnSerializeNetworkView, true, ""},
    {"NetworkViewTwo", "OnSerializeNetworkView", kScriptOnSerializeNetworkView, true, ""},
    {"NetworkViewThree", "OnSerializeNetworkView", kScriptOnSerializeNetworkView, false,
     "Script error (NetworkViewThree): OnSerializeNetworkView.\nThe function must have exactly 2 parameters.\n"
     "The function will be ignored."},
    {"AudioFilter", "OnAudioFilterRead", kScriptOnAudioFilterRead, true, ""},
    {"MessageObject", "OnJointBreak", -1, true, ""},
    {"MessageObject", "OnTriggerEnter", -1, true, ""},
    {"MessageFloat", "OnJointBreak", -1, true, ""},
    {"MessageWrongType", "OnJointBreak", -1, false,
     "Script error: OnJointBreak\nThis message parameter has to be of type: \nThe message will be ignored."},
    {"MessageNoParameter", "OnBecameVisible", -1, false,
     "Script error: OnBecameVisible\nThe message may not have any parameters.\nThe message will be ignored."},
    {"MessageTwo", "OnBecameVisible", -1, false,
     "Script error: OnBecameVisible\nThe message must have 0 or 1 parameters.\nThe message will be ignored."},
    // A collider (class 56) fits a parameter of its base Component, not of Transform.
    {"MessageBaseClass", "OnTriggerEnter", -1, true, ""},
    {"MessageWrongEngineClass", "OnTriggerEnter", -1, false,
     "Script error: OnTriggerEnter\nThis message parameter has to be of type: Collider\nThe message will be ignored."},
};

TEST(ScriptCacheSignatures, EachRowKeepsOrRejectsWithItsMessage)
{
    for (const SignatureRow& row : kSignatureRows)
    {
        SCOPED_TRACE(std::string(row.className) + "." + row.method);
        CacheOwner owner;
        ClearCaptured();
        // The messages are logged while the cache is being built, so the captured log is cleared
        // right before this call and read right after it.
        MonoScriptCache* cache = BindMonoScriptCache(Row(row.className), owner.Get());
        ASSERT_EQ(cache->scriptType, kScriptTypeMonoBehaviour);
        const int entry = row.callbackEntry >= 0 ? row.callbackEntry : MessageEntry(row.method);
        // Asserted because the next line indexes the vector without a check of its own.
        ASSERT_LT((size_t)entry, cache->methods.size());
        ScriptingMethod* method = cache->methods[(size_t)entry];
        EXPECT_EQ(method != nullptr, row.kept);
        if (method)
        {
            EXPECT_STREQ(ScriptingMethodGetName(method), row.method);
        }
        std::vector<LogEntry> errors;
        for (const LogEntry& log : LogEntries())
            errors.push_back(log);
        // An empty text marks a row that must log nothing at all; any other row must log exactly
        // one entry.
        if (*row.message)
        {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].message, row.message);
            EXPECT_EQ(errors[0].context, owner.ID());
            EXPECT_EQ(errors[0].modeFlags, 0x804);
            EXPECT_EQ(errors[0].file, "Runtime/Mono/MonoScriptCache");
        }
        else
            EXPECT_TRUE(errors.empty()) << errors[0].message;
        // Gives the last outside reference back so that the table drops the cache. A class listed
        // in two rows, such as StartCoroutine, is then built afresh for its second row and its own
        // owner.
        cache->Release();
    }
}

TEST(ScriptCacheSignatures, DerivedMethodsHideBaseOnesAndTheFirstOverloadIsKept)
{
    MonoScriptCache* hiding = BindMonoScriptCache(Row("Hiding"), nullptr);
    ASSERT_NE(hiding->methods[kScriptUpdate], nullptr);
    // mono_method_get_class returns the declaring class, which tells the derived Update from the
    // one it hides.
    EXPECT_EQ(mono_method_get_class(hiding->methods[kScriptUpdate]->monoMethod), Row("Hiding"));
    hiding->Release();

    MonoScriptCache* overloads = BindMonoScriptCache(Row("Overloads"), nullptr);
    // mcs emits methods in source order: Awake() comes before Awake(int).
    ASSERT_NE(overloads->methods[kScriptAwake], nullptr);
    EXPECT_EQ(ScriptingMethodParamCount(overloads->methods[kScriptAwake]), 0);
    // The name map and the callback entry must agree on the same method object, or calls by name
    // would run a different overload from the callback.
    auto found = overloads->methodsByName.find("Awake");
    ASSERT_NE(found, overloads->methodsByName.end());
    EXPECT_EQ(found->second, overloads->methods[kScriptAwake]);
    overloads->Release();
}

// A closed generic type has no name of its own to look up, so the class is taken from the type of
// a field declared with it. If the field were missing, the null result would classify as class not
// found and fail that row.
MonoClass* ClosedGenericClass()
{
    MonoClassField* field = mono_class_get_field_from_name(Row("ClosedGeneric"), "field");
    return field ? mono_class_from_mono_type(mono_field_get_type(field)) : nullptr;
}

TEST(ScriptCacheClassification, TypeCodesAndTheirMessages)
{
    struct Case
    {
        MonoClass* klass;
        int type;
        // Null leaves the text unchecked, as for the closed generic class; the type code is still
        // compared.
        const char* message;
    };
    // `AbstractGeneric`1` is both abstract and generic and must be reported as abstract, so the
    // abstract check has to come before the generic one.
    const Case cases[] = {
        {Row("Shared"), kScriptTypeMonoBehaviour, ""},
        {Row("Asset"), kScriptTypeScriptableObject, ""},
        {Row("NotAScript"), kScriptTypeWrongBase,
         "The class named 'NotAScript' is not derived from MonoBehaviour or ScriptableObject!"},
        {Row("Abstract"), kScriptTypeAbstract, "The class named 'Abstract' is abstract. The script class can't be abstract!"},
        {Row("AbstractGeneric`1"), kScriptTypeAbstract,
         "The class named 'AbstractGeneric`1' is abstract. The script class can't be abstract!"},
        {Row("OpenGeneric`1"), kScriptTypeGeneric,
         "The class named 'OpenGeneric`1' is generic. Generic MonoBehaviours are not supported!"},
        {ClosedGenericClass(), kScriptTypeGeneric, nullptr},
        {nullptr, kScriptTypeClassNotFound, "The referenced script on this Behaviour is missing!"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.klass ? ScriptingClassGetName(c.klass) : "no class");
        ClearCaptured();
        MonoScriptCache* cache = BindMonoScriptCache(c.klass, nullptr);
        EXPECT_EQ(cache->scriptType, c.type);
        // The sign carries the verdict: codes from 0 up are usable scripts, negative ones are
        // failures, and a failed cache has an empty method table.
        EXPECT_EQ(IsValidScriptType(cache->scriptType), c.type >= 0);
        if (c.type < 0)
        {
            EXPECT_TRUE(cache->methods.empty());
        }
        if (c.message)
        {
            EXPECT_EQ(GetScriptErrorMessage(cache->scriptType, c.klass ? ScriptingClassGetName(c.klass) : ""),
                      c.message);
        }
        // Binding a bad class stays silent. The text comes from GetScriptErrorMessage, and
        // reporting it is left to the caller.
        EXPECT_TRUE(LogEntries().empty());
        cache->Release();
    }
    // An empty class name is shown as 'Unknown'.
    EXPECT_EQ(GetScriptErrorMessage(kScriptTypeWrongBase, ""),
              "The class named 'Unknown' is not derived from MonoBehaviour or ScriptableObject!");
    // A code that has no text gives an empty string.
    EXPECT_EQ(GetScriptErrorMessage(-3, "X"), "");
    MonoScriptCache* asset = BindMonoScriptCache(Row("Asset"), nullptr);
    EXPECT_NE(asset->methods[kScriptOnEnable], nullptr);
    asset->Release();
}

TEST(ScriptCacheSharing, OneCachePerIdentityWithTheTablesReference)
{
    ScriptingManager* manager = Manager();
    // Counts are compared with this starting value because other tests in the process may still
    // hold caches of their own.
    const size_t tableBefore = manager->GetScriptCacheCount();
    MonoScriptCache* first = BindMonoScriptCache(Row("Shared"), nullptr);
    // One reference belongs to the table and one to the caller. This needs `Shared` to be unbound
    // beforehand, so a test that binds it has to release it.
    EXPECT_EQ(first->GetRefCount(), 2);
    MonoScriptCache* second = BindMonoScriptCache(Row("Shared"), nullptr);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->GetRefCount(), 3);
    EXPECT_EQ(manager->GetScriptCacheCount(), tableBefore + 1);
    EXPECT_EQ(first->identity, "Assembly-CSharp:CacheRows:Shared");
    second->Release();
    EXPECT_EQ(first->GetRefCount(), 2);
    // When the last caller lets go, just the table's reference would remain; the entry is then
    // removed, so the table does not keep unused caches alive.
    first->Release();
    EXPECT_EQ(manager->GetScriptCacheCount(), tableBefore);
    // Built again, the class gets a fresh cache.
    MonoScriptCache* again = BindMonoScriptCache(Row("Shared"), nullptr);
    EXPECT_EQ(again->GetRefCount(), 2);
    again->Release();

    // Unresolved classes share one cache under a fixed identity. Each bind still takes its own
    // reference and needs its own release.
    MonoScriptCache* missingA = BindMonoScriptCache(nullptr, nullptr);
    MonoScriptCache* missingB = BindMonoScriptCache(nullptr, nullptr);
    EXPECT_EQ(missingA, missingB);
    EXPECT_EQ(missingA->identity, "ClassNotFound");
    missingA->Release();
    missingB->Release();
}

// Gives every identity the same hash, which forces the collisions that the next test needs.
UInt32 SameHashForAll(const std::string&)
{
    return 7;
}

TEST(ScriptCacheSharing, IdentitiesWithEqualHashesKeepTheirOwnCaches)
{
    SetScriptIdentityHashFunction(&SameHashForAll);
    MonoScriptCache* shared = BindMonoScriptCache(Row("Shared"), nullptr);
    MonoScriptCache* plain = BindMonoScriptCache(Row("StartPlain"), nullptr);
    EXPECT_NE(shared, plain);
    EXPECT_EQ(shared->klass, Row("Shared"));
    EXPECT_EQ(plain->klass, Row("StartPlain"));
    EXPECT_EQ(plain->methods[kScriptUpdate], nullptr);
    EXPECT_NE(plain->methods[kScriptStart], nullptr);
    // The lookup must compare the identity itself, not just the hash, to find the right one of two
    // caches filed under 7.
    MonoScriptCache* sharedAgain = BindMonoScriptCache(Row("Shared"), nullptr);
    EXPECT_EQ(sharedAgain, shared);
    sharedAgain->Release();
    shared->Release();
    plain->Release();
    // The replacement is global, so it is taken out again for later tests, after the caches made
    // under it have been released.
    SetScriptIdentityHashFunction(nullptr);
}

TEST(ScriptCacheSharing, ScriptsBoundOnAnAttachedThreadWhileTheMainThreadBindsAndReleases)
{
    ScriptingManager* manager = Manager();
    const size_t tableBefore = manager->GetScriptCacheCount();
    // Looked up on the main thread before the loader starts, so the threads compete over binding
    // and releasing alone.
    MonoClass* classes[] = {Row("Shared"), Row("StartPlain"), Row("Hiding"), Row("AudioFilter")};
    // Atomic because both threads may write it.
    std::atomic<bool> failed{false};
    std::thread loader([&] {
        // A thread not created by the runtime has to be attached before it uses runtime data, and
        // is detached again before it ends.
        MonoThread* thread = mono_thread_attach(mono_get_root_domain());
        for (int i = 0; i < 2000; ++i)
        {
            MonoScriptCache* cache = BindMonoScriptCache(classes[i % 4], nullptr);
            // A cache handed out before its build had finished, or the wrong one, would show up
            // here.
            if (cache->klass != classes[i % 4] || cache->scriptType != kScriptTypeMonoBehaviour)
                failed = true;
            cache->Release();
        }
        mono_thread_detach(thread);
    });
    for (int i = 0; i < 2000; ++i)
    {
        // Runs one class ahead of the loader, and neither thread keeps a reference between rounds.
        // Caches are therefore created, shared and dropped over and over while the other thread
        // binds.
        MonoScriptCache* cache = BindMonoScriptCache(classes[(i + 1) % 4], nullptr);
        if (cache->klass != classes[(i + 1) % 4])
            failed = true;
        cache->Release();
    }
    loader.join();
    EXPECT_FALSE(failed);
    // Back at the starting count: no reference was lost or left over on either thread.
    EXPECT_EQ(manager->GetScriptCacheCount(), tableBefore);
}
} // namespace
