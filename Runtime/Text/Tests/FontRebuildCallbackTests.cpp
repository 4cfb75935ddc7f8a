// The script-visible signal of a rebuilt glyph texture, in the real managed runtime with a C#
// watcher compiled by mcs: once per caching call that rebuilt, however many rebuilds the call
// needed, never from a call nested in the clearing work, never from a call that rebuilt nothing.
#include <gtest/gtest.h>

#include <mono/metadata/object.h>

#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"

namespace
{
const char* const kScriptsAssembly = "FontRebuildScripts.dll";

class FontRebuildHostEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Registered before the host initialises the classes, so that class 128 gets its
        // managed class.
        RegisterDynamicFontClasses();
        MonoTesting::HostOptions options;
        options.assemblyNames.push_back(kScriptsAssembly);
        options.extraAssemblies.push_back({CORVA_FONT_REBUILD_SCRIPTS_DLL, kScriptsAssembly});
        ASSERT_TRUE(MonoTesting::StartHost(options));
    }
};

const ::testing::Environment* const g_Environment =
    ::testing::AddGlobalTestEnvironment(new FontRebuildHostEnvironment);

MonoClass* WatchClass()
{
    MonoClass* klass = MonoTesting::Manager()->FindClassInAssembly(kScriptsAssembly, "", "FontRebuildWatch");
    EXPECT_NE(klass, nullptr);
    return klass;
}

int CallbackCount()
{
    MonoObject* boxed = MonoTesting::CallStatic(WatchClass(), "Calls", nullptr);
    return boxed ? *(int*)mono_object_unbox(boxed) : -1;
}

Font* g_NestedFont = nullptr;
std::vector<UInt16> g_NestedText;
int g_CacheClears = 0;

// The GUI's cache clearing, which lays a text out again with the same font the first time.
void ClearTextMeshCacheAndRelayout()
{
    ++g_CacheClears;
    if (g_NestedFont == nullptr)
        return;
    Font* font = g_NestedFont;
    g_NestedFont = nullptr;
    EXPECT_TRUE(font->CacheFontForText(g_NestedText.data(), (int)g_NestedText.size(), 96, 0, nullptr, 0));
}

class FontRebuildCallback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().disableSubTextureUpload = true;
        GetPlayerLoopServices().textMeshCacheClear = &ClearTextMeshCacheAndRelayout;
        g_CacheClears = 0;
        g_NestedFont = nullptr;
        fixture = std::make_unique<DynamicFontFixture>();
        MonoObject* wrapper = ScriptingWrapperFor(&fixture->font());
        ASSERT_NE(wrapper, nullptr);
        void* arguments[] = {wrapper};
        MonoTesting::CallStatic(WatchClass(), "Watch", arguments);
    }
    void TearDown() override
    {
        fixture.reset();
        GetGraphicsCaps() = savedCaps;
        GetPlayerLoopServices() = savedServices;
    }

    bool Cache(const std::vector<UInt16>& text) { return fixture->font().CacheFontForText(text.data(), (int)text.size(), 48, 0, nullptr, 0); }

    GraphicsCaps savedCaps = GetGraphicsCaps();
    PlayerLoopServices savedServices = GetPlayerLoopServices();
    std::unique_ptr<DynamicFontFixture> fixture;
};
} // namespace

TEST_F(FontRebuildCallback, OncePerCallThatRebuiltAtTheOutermostLevel)
{
    // About 52 letters at 48 pixels fill 256 x 256: 40 fit without a rebuild.
    ASSERT_TRUE(Cache(Letters(40)));
    EXPECT_EQ(0, CallbackCount());
    EXPECT_EQ(0, g_CacheClears);

    // 70 need a rebuild at the same size and a growth: one call, one callback, one clearing.
    ASSERT_TRUE(Cache(Letters(70)));
    EXPECT_EQ(256u, fixture->font().GetGlyphPacker().GetTextureWidth());
    EXPECT_EQ(512u, fixture->font().GetGlyphPacker().GetTextureHeight());
    EXPECT_EQ(1, CallbackCount());
    EXPECT_EQ(1, g_CacheClears);

    // Cached already: nothing.
    ASSERT_TRUE(Cache(Letters(70)));
    EXPECT_EQ(1, CallbackCount());
    EXPECT_EQ(1, g_CacheClears);

    // A call that rebuilds from inside the clearing clears again itself, but only the outer
    // call tells scripts. The outer call's 60 new letters overflow 256 x 512 and grow it to
    // 512 x 512; 50 letters at 96 pixels then overflow that from inside the clearing.
    g_NestedFont = &fixture->font();
    g_NestedText = Letters(50);
    ASSERT_TRUE(Cache(Letters(60, 70)));
    EXPECT_EQ(nullptr, g_NestedFont) << "the clearing ran the nested call";
    EXPECT_EQ(3, g_CacheClears) << "the outer call's clearing and the nested call's own";
    EXPECT_EQ(2, CallbackCount());
}

TEST_F(FontRebuildCallback, AFailedRebuildTellsNobody)
{
    GetGraphicsCaps().maxTextureSize = 256;
    EXPECT_FALSE(Cache(Letters(70)));
    EXPECT_EQ(0, CallbackCount());
    EXPECT_EQ(0, g_CacheClears);
}
