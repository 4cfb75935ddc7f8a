/*
 * Checks how the type and method registries cache their answers, by putting counting objects
 * between them and the runtime. Each test builds its own Registries, so counters and caches start
 * empty, while the host and its loaded assemblies are shared by the process. A lookup that leaves
 * the search counter unchanged was answered from the cache, and this holds for misses as well as
 * hits. The made and released counters show whether InvalidateCache gives back each method record
 * exactly once.
 */
#include <gtest/gtest.h>
#include <mono/metadata/class.h>

#include "Runtime/Mono/IScriptingTypeProvider.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMethod.h"
#include "Runtime/Mono/ScriptingMethodFactory_Mono.h"
#include "Runtime/Mono/ScriptingMethodFilter.h"
#include "Runtime/Mono/ScriptingMethodRegistry.h"
#include "Runtime/Mono/ScriptingTypeRegistry.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
using namespace MonoTesting;

// Counts the runtime searches (Produce) and the records made and released.
class CountingFactory : public IScriptingMethodFactory
{
public:
    // One call stands for a search of one class: a lookup that climbs to a base class calls this
    // again for the base. A miss counts as a search but not as a made record, since there is
    // nothing to release later.
    ScriptingMethod* Produce(MonoClass* klass, const char* name, int flags) override
    {
        ++searches;
        ScriptingMethod* method = real.Produce(klass, name, flags);
        made += method != nullptr;
        return method;
    }
    // Records made from a runtime method count as made but not as searches, because no name is
    // looked up. Release must balance these too.
    ScriptingMethod* ProduceFromMethod(MonoMethod* method) override
    {
        ++made;
        return real.ProduceFromMethod(method);
    }
    void Release(ScriptingMethod* method) override
    {
        ++released;
        real.Release(method);
    }
    ScriptingMethodFactory_Mono real;
    int searches = 0;
    int made = 0;
    int released = 0;
};

// Counts lookups by name and passes them on to the loaded MonoManager. The class itself serves as
// its type record, so there is nothing to free on release.
class CountingProvider : public IScriptingTypeProvider
{
public:
    MonoClass* FindClassInLoadedImages(const char* assembly, const char* nameSpace, const char* name) override
    {
        ++searches;
        return Manager()->FindClassInLoadedImages(assembly, nameSpace, name);
    }
    MonoClass* ClassToTypeRecord(MonoClass* klass) override { return klass; }
    void ReleaseTypeRecord(MonoClass*) override {}
    int searches = 0;
};

// The member order matters: the registries hold pointers to the provider, the factory and the type
// registry. Members are constructed in this order and destroyed in reverse, so whatever is pointed
// to outlives its user.
struct Registries
{
    CountingProvider provider;
    CountingFactory factory;
    ScriptingTypeRegistry types{&provider};
    ScriptingMethodRegistry methods{&factory, &types};
};

TEST(MethodRegistry, BaseClassMethodIsCachedUnderBothClasses)
{
    Registries r;
    MonoClass* derived = ScriptClass("", "DerivedBehaviour");
    MonoClass* base = ScriptClass("", "BaseBehaviour");
    // DerivedBehaviour declares only a static Update(int): the instance-only filter skips it.
    ScriptingMethod* update = r.methods.GetMethod(derived, "Update", kScriptingMethodInstanceOnly);
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(mono_method_get_class(update->monoMethod), base);
    // One search missed in DerivedBehaviour and one hit in BaseBehaviour. The count is still 2
    // after the lookups below, so the first call stored the result under both classes.
    EXPECT_EQ(r.factory.searches, 2);
    EXPECT_EQ(r.methods.GetMethod(derived, "Update", kScriptingMethodInstanceOnly), update);
    EXPECT_EQ(r.methods.GetMethod(base, "Update", kScriptingMethodInstanceOnly), update);
    EXPECT_EQ(r.factory.searches, 2);
    // The record is the one reached through its runtime method as well.
    EXPECT_EQ(r.methods.GetMethodRecord(update->monoMethod), update);
    EXPECT_TRUE(update->isInstance);
    EXPECT_EQ(update->directEntryKind, kDirectEntryVoid);
}

// A failed lookup is remembered, so repeating it with the same flags does not walk the class chain
// again. A null class answers null.
TEST(MethodRegistry, AMissingNameCostsOneSearchPerFlags)
{
    Registries r;
    MonoClass* player = ScriptClass("", "Player");
    EXPECT_EQ(r.methods.GetMethod(player, "NoSuchMethod", 0), nullptr);
    const int first = r.factory.searches;
    EXPECT_GE(first, 2);  // the class and each of its bases
    EXPECT_EQ(r.methods.GetMethod(player, "NoSuchMethod", 0), nullptr);
    EXPECT_EQ(r.factory.searches, first);
    EXPECT_EQ(r.methods.GetMethod(nullptr, "Update", 0), nullptr);
}

// A miss under the static-only filter must not hide an instance method, in either order.
TEST(MethodRegistry, NotFoundIsRecordedPerFilterFlags)
{
    {
        // The miss comes first here: the static-only null must not answer the instance-only
        // lookup, and finding the instance method must not turn the later static-only lookup into
        // a hit.
        Registries r;
        MonoClass* base = ScriptClass("", "BaseBehaviour");
        EXPECT_EQ(r.methods.GetMethod(base, "Update", kScriptingMethodStaticOnly), nullptr);
        ScriptingMethod* found = r.methods.GetMethod(base, "Update", kScriptingMethodInstanceOnly);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(r.methods.GetMethod(base, "Update", kScriptingMethodInstanceOnly), found);
        EXPECT_EQ(r.methods.GetMethod(base, "Update", kScriptingMethodStaticOnly), nullptr);
    }
    {
        Registries r;
        MonoClass* base = ScriptClass("", "BaseBehaviour");
        ASSERT_NE(r.methods.GetMethod(base, "Update", kScriptingMethodInstanceOnly), nullptr);
        EXPECT_EQ(r.methods.GetMethod(base, "Update", kScriptingMethodStaticOnly), nullptr);
        // The static-only miss has been recorded by now, so asking again must leave this count
        // unchanged.
        const int searches = r.factory.searches;
        EXPECT_EQ(r.methods.GetMethod(base, "Update", kScriptingMethodStaticOnly), nullptr);
        EXPECT_EQ(r.factory.searches, searches);
        EXPECT_NE(r.methods.GetMethod(base, "StaticOnly", kScriptingMethodStaticOnly), nullptr);
    }
}

// Fills the caches by several routes: by name, by runtime method and by listing a whole class. A
// record reachable from two caches must still be released once, or released would exceed made. The
// second InvalidateCache finds nothing left, so the totals stay equal.
TEST(MethodRegistry, InvalidateReleasesEveryRecordOnce)
{
    Registries r;
    MonoClass* player = ScriptClass("", "Player");
    ScriptingMethod* ready = r.methods.GetMethod(player, "IsReady", kScriptingMethodInstanceOnly);
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(r.methods.GetMethodRecord(ready->monoMethod), ready);  // both caches, one record
    // A record found for a (class, name) whose list exists already is kept as well.
    EXPECT_EQ(r.methods.GetMethod(player, "Fail", kScriptingMethodStaticOnly), nullptr);
    EXPECT_NE(r.methods.GetMethod(player, "Fail", kScriptingMethodInstanceOnly), nullptr);
    std::vector<ScriptingMethod*> all;
    r.methods.AllMethodsInClass(player, all, kScriptingMethodDontSearchBaseClasses);
    EXPECT_GE(all.size(), 5u);
    r.methods.InvalidateCache();
    EXPECT_EQ(r.factory.released, r.factory.made);
    EXPECT_GT(r.factory.released, 0);
    r.methods.InvalidateCache();
    EXPECT_EQ(r.factory.released, r.factory.made);
}

TEST(TypeRegistry, CachesByFullNameAndKeepsAnsweringNull)
{
    Registries r;
    MonoClass* player = r.types.GetType("Assembly-CSharp.dll", "", "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(r.types.GetType("Assembly-CSharp.dll", "", "Player"), player);
    EXPECT_EQ(r.provider.searches, 1);
    // The engine assembly has a Transform of its own, so the namespace check below shows that the
    // full name was used for the lookup.
    MonoClass* transform = r.types.GetType("Assembly-CSharp.dll", "Game", "Transform");
    ASSERT_NE(transform, nullptr);
    EXPECT_STREQ(mono_class_get_namespace(transform), "Game");
    EXPECT_EQ(r.types.GetType("X.dll", "A.B", "Foo"), nullptr);
    EXPECT_EQ(r.types.GetType("X.dll", "A.B", "Foo"), nullptr);
    // Player, Game.Transform and A.B.Foo cost one search each; the second request for Foo is
    // answered from the remembered miss.
    EXPECT_EQ(r.provider.searches, 3);
    EXPECT_EQ(r.types.GetType(player), player);
    EXPECT_EQ(ClassFromSystemType(r.types, ScriptingClassGetTypeObject(player)), player);
    r.types.InvalidateCache();
    EXPECT_EQ(r.types.GetType("Assembly-CSharp.dll", "", "Player"), player);
    // Only the lookup after InvalidateCache reached the provider. Had the two lookups by class or
    // System.Type searched by name, the count would be above 4.
    EXPECT_EQ(r.provider.searches, 4);
}

// The arguments are the flags, whether the method is an instance method, and its parameter count.
// Without flags anything passes, such as an instance method with 3 parameters; with several flags
// each condition must hold.
TEST(MethodRegistry, FlagsFilterAsDocumented)
{
    EXPECT_TRUE(MethodSignatureMatchesFlags(0, true, 3));
    EXPECT_FALSE(MethodSignatureMatchesFlags(kScriptingMethodStaticOnly, true, 0));
    EXPECT_FALSE(MethodSignatureMatchesFlags(kScriptingMethodInstanceOnly, false, 0));
    EXPECT_FALSE(MethodSignatureMatchesFlags(kScriptingMethodWithoutParameters, true, 1));
    EXPECT_TRUE(MethodSignatureMatchesFlags(kScriptingMethodWithoutParameters | kScriptingMethodStaticOnly, false, 0));
}
} // namespace
