// The displays over a scripted screen list, on real surfaceless GL with the ES 3.0 device and the
// real managed runtime (Display.displays read back through a probe): the list
// follows connects and disconnects, an external screen's view and surface wait for managed code to
// ask, its resolution request waits for its next present, pointers coming back from managed code
// are only looked up, and a disconnect takes the cameras back before the connection goes.
#include <EGL/egl.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Classes/Corva/DisplayBindings.h"
#include "Classes/Corva/DisplayConnection.h"
#include "Classes/Corva/DisplayFunctions.h"
#include "Classes/Corva/DisplayManager.h"
#include "Classes/EnginePlatform/DeferredScriptNotifications.h"
#include "Classes/EnginePlatform/DisplayListEntries.h"
#include "Classes/EnginePlatform/Tests/ShellNotificationLog.h"
#include "Platform/Graphics/GLDrawableLayer.h"
#include "Platform/Graphics/GLESContext.h"
#include "Platform/Graphics/TextureCacheLayer.h"
#include "Platform/Graphics/Tests/GLTestRequirement.h"
#include "Classes/OSVersionFlags.h"
#include "Platform/Views/ScreenList.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GLES30/GfxDeviceGLES30.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/object.h>

namespace
{
// Registered with the runtime when the binary's host starts it, as the application does.
const bool g_DisplayCallsAdded = (AddDisplayBindings(), true);

MonoClass* DisplayClass()
{
    return MonoTesting::Manager()->FindEngineClass("Display", true);
}

// Display's list and calls, read and made through its probe.
MonoClass* DisplayProbeClass()
{
    return MonoTesting::Manager()->FindEngineClass("DisplayProbe", true);
}

// Runs a static int method of the probe and unboxes its result. A null result gives -1, which no
// count or length can be, so it does not pass for a real answer. arguments holds a pointer to each
// value, not the values.
int ManagedInt(const char* method, void** arguments = nullptr)
{
    MonoObject* boxed = MonoTesting::CallStatic(DisplayProbeClass(), method, arguments);
    return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1;
}

// The screens' addresses in Display.displays; the main display must be its first element.
std::vector<const void*> ManagedList()
{
    std::vector<const void*> list;
    MonoObject* mainIsFirst = MonoTesting::CallStatic(DisplayProbeClass(), "MainIsFirst", nullptr);
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning
    // a list cannot do.
    EXPECT_TRUE(mainIsFirst != nullptr && *static_cast<MonoBoolean*>(mono_object_unbox(mainIsFirst)) != 0)
        << "Display.main is not element 0 of Display.displays";
    // A missing result is -1 here, so the loop does not run and the list comes back empty.
    const int length = ManagedInt("ListLength");
    for (int index = 0; index < length; ++index)
    {
        // The runtime takes value arguments by address, so the array holds the address of the
        // loop's own index.
        void* arguments[] = {&index};
        MonoObject* boxed = MonoTesting::CallStatic(DisplayProbeClass(), "ListEntry", arguments);
        // The entry arrives as a boxed 64-bit integer. It becomes an address again only to be
        // compared with the screens the test knows.
        list.push_back(reinterpret_cast<const void*>(*static_cast<int64_t*>(mono_object_unbox(boxed))));
    }
    return list;
}

struct CountingSink : GLFrameSink
{
    void OnFrame(const uint8_t*, int, int) override { ++frames; }
    int frames = 0;
};

// Bounds are in points and the mode is in pixels, the bounds times scale: 640 x 360 at scale 2 has
// a 1280 x 720 mode. nativeScale does not enter the mode, so a test can give it another value to
// see which scale was used.
Screen MakeScreen(float w, float h, float scale, float nativeScale)
{
    Screen screen;
    screen.boundsWidth = w;
    screen.boundsHeight = h;
    screen.scale = scale;
    screen.nativeScale = nativeScale;
    screen.currentMode = {w * scale, h * scale};
    return screen;
}

// What the camera fallback saw at the moment it was called. The test sets screen before the
// disconnect; the callback fills in the rest, one handle of each kind per call.
struct CameraFallbackRecord
{
    std::vector<RenderSurfaceHandle> colors;
    std::vector<RenderSurfaceHandle> depths;
    bool connectionStillThere = false;
    const void* screen = nullptr;
};
// The fallback is a plain function without a context argument, so it finds its record here. It
// must point to a live record whenever the fallback can run, since the callback does not check it.
CameraFallbackRecord* g_Fallback = nullptr;

void RecordCameraFallback(RenderSurfaceHandle color, RenderSurfaceHandle depth)
{
    g_Fallback->colors.push_back(color);
    g_Fallback->depths.push_back(depth);
    // Looked up inside the callback, because after Disconnect returns the connection is gone
    // either way and the order could no longer be told.
    g_Fallback->connectionStillThere = DisplayManager::Instance()->Display(g_Fallback->screen) != nullptr;
}

// Gives each test a display manager over one 320 x 480 main screen at scale 1, with a current ES
// 3.0 context and a device on it. Displays, device and screens are made anew for each test, while
// the managed runtime is shared, so its leftovers are drained first.
class DisplayManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(DisplayClass(), nullptr);
        // Takes what an earlier test left behind. The deferred notifications are delivered before
        // the log is taken, so the calls they record are thrown away as well.
        ManagedInt("TakeNewList");
        DeliverDeferredScriptNotifications();
        ShellNotificationLog::TakeCalls();
        screens = std::make_unique<ScreenList>(MakeScreen(320, 480, 1, 1));
        DisplayManager& manager = DisplayManager::Initialize(*screens);
        // The main display as the start-up gives it one: its context carries the device.
        DisplayConnection& main = *manager.MainDisplay();
        main.SetViewBounds(320, 480, 1);
        main.MeasureView(1);
        main.Surface().layer = &main.Layer();
        // The surface holds a plain pointer, so the smart pointer has to give the context up;
        // otherwise it would be destroyed at the end of this statement.
        main.Surface().context = GLESContext::Create(3, nullptr).release();
        ASSERT_NE(main.Surface().context, nullptr);
        // Current before the device is created below, since GL calls need a current context.
        ASSERT_TRUE(main.Surface().context->MakeCurrent());
        CoreTesting::LogCapture quiet;
        SetGfxDevice(CreateGfxDeviceGLES30());
        ASSERT_TRUE(IsGfxDeviceCreated());
        // The sink is a member of the fixture and not a local of SetUp, so it is still there for
        // the presents in the test body and through TearDown.
        main.Layer().SetFrameSink(&mainSink);
    }
    void TearDown() override
    {
        // Removed first, so that nothing the manager does while it goes can call back into a
        // record that lived on the finished test's stack.
        SetDisplayCameraFallback(nullptr);
        DisplayManager::Destroy();
        // TearDown also runs when an ASSERT in SetUp failed, so there may be no device yet.
        if (IsGfxDeviceCreated())
        {
            delete &GetGfxDevice();
            SetGfxDevice(nullptr);
        }
        // Last, because the manager was initialized with a reference to this list.
        screens.reset();
    }
    std::unique_ptr<ScreenList> screens;
    CountingSink mainSink;
};
} // namespace

TEST_F(DisplayManagerTest, OnlyTheMainScreenGivesOneConnectionAListOfOneAndNothingToPresentButMain)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    DisplayManager& manager = *DisplayManager::Instance();
    EXPECT_EQ(manager.DisplayCount(), 1);
    EXPECT_EQ(ShellDisplayCount(), 1);
    ShellEnsureDisplaySurface(*manager.MainDisplay());
    manager.PresentAllButMain();
    EXPECT_EQ(mainSink.frames, 0) << "the main display was presented with the others";
    // The same sink now counts one frame, which shows that the zero above came from leaving the
    // main display out and not from a sink that hears nothing.
    manager.PresentAll();
    EXPECT_EQ(mainSink.frames, 1);

    // No screen has joined or left in this test, so the list reaches managed code only through
    // this direct call.
    manager.UpdateDisplayListInCorva();
    EXPECT_EQ(ManagedInt("TakeNewList"), 1);
    EXPECT_EQ(ManagedList(), (std::vector<const void*>{screens->MainScreen()}));
}

TEST_F(DisplayManagerTest, AnExternalScreenJoinsTheListAndGetsItsViewAndSurfaceWhenFirstAskedFor)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    DisplayManager& manager = *DisplayManager::Instance();
    // The sizes are chosen to tell the sources apart: the current mode is 800 x 600, the bounds
    // times nativeScale would be 960 x 540, and the bounds times scale are 1280 x 720, the same as
    // the preferred mode.
    Screen external = MakeScreen(640, 360, 2, 1.5f);
    external.hasPreferredMode = true;
    external.preferredMode = {1280, 720};
    external.currentMode = {800, 600};
    external.hasOverscanCompensation = true;
    Screen* tv = screens->Connect(external);

    // Connect has done its work by the time it returns: the connection is counted and the managed
    // list replaced without a further call. Only the notification waits for the delivery below.
    EXPECT_EQ(manager.DisplayCount(), 2);
    EXPECT_EQ(ManagedInt("TakeNewList"), 1);
    EXPECT_EQ(ManagedList(), (std::vector<const void*>{screens->MainScreen(), tv}));
    DeliverDeferredScriptNotifications();
    EXPECT_EQ(ShellNotificationLog::TakeCalls(), "displays") << "managed code hears of the new list at the next frame";

    DisplayConnection* connection = manager.Display(tv);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(tv->currentMode.width, 1280) << "the preferred mode becomes the current one";
    EXPECT_EQ(tv->overscanCompensation, 2);
    EXPECT_EQ(connection->screenSize[0], 1280);
    EXPECT_FALSE(connection->HasView()) << "nothing is made before managed code asks";
    EXPECT_EQ(connection->Surface().systemFB, 0u);

    int width = 0, height = 0;
    // The query itself makes the view and the surface, so the checks before it have to come first.
    ShellGetDisplayExtents(tv, &width, &height);
    EXPECT_TRUE(connection->HasView());
    EXPECT_NE(connection->Surface().systemFB, 0u);
    // Rebuilds measure with the screen's scale.
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    RenderSurfaceHandle color, depth;
    // Either output may be null, so each buffer can be asked for alone.
    ShellGetDisplayRenderingBuffers(tv, &color, nullptr);
    ShellGetDisplayRenderingBuffers(tv, nullptr, &depth);
    EXPECT_TRUE(color.IsValid());
    EXPECT_TRUE(depth.IsValid());
    EXPECT_EQ(color.object, connection->Surface().corvaColorBuffer.object);
    EXPECT_EQ(eglGetCurrentContext(), manager.MainDisplay()->Surface().context->NativeContext())
        << "the main display's context is current again";
}

TEST_F(DisplayManagerTest, AnExternalResolutionRequestWaitsForItsPresentTheMainOneGoesToTheScreenManager)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    DisplayManager& manager = *DisplayManager::Instance();
    Screen* tv = screens->Connect(MakeScreen(640, 360, 1, 1));
    DisplayConnection& connection = *manager.Display(tv);
    CountingSink tvSink;
    connection.Layer().SetFrameSink(&tvSink);

    // The request is only noted on the connection. The target stays at the screen's own 640 until
    // the present below, which still counts its frame and leaves the surface at 320 x 180.
    ShellSetDisplayRenderingResolution(tv, 320, 180);
    EXPECT_EQ(connection.Surface().targetW, 640u) << "applied before the present";
    manager.PresentAllButMain();
    EXPECT_EQ(tvSink.frames, 1);
    EXPECT_EQ(connection.Surface().targetW, 320u);
    EXPECT_EQ(connection.Surface().targetH, 180u);
    EXPECT_FALSE(connection.needRecreateSurface);
    // The requested size stays stored after it was applied; needRecreateSurface alone tells
    // whether a request is still waiting.
    EXPECT_EQ(connection.requestedRenderingSize[0], 320);

    ::testing::internal::CaptureStdout();
    // The main screen's request is seen by the line it prints, as it leaves no mark on the
    // connection.
    ShellSetDisplayRenderingResolution(screens->MainScreen(), 200, 300);
    std::fflush(stdout);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Requesting Resolution: 200x300\n"), std::string::npos) << out;
    EXPECT_FALSE(manager.MainDisplay()->needRecreateSurface) << "the main screen's request is not kept for a present";
}

TEST_F(DisplayManagerTest, AScreenPointerWithoutAConnectionIsOnlyLookedUp)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    Screen* gone = screens->Connect(MakeScreen(640, 360, 1, 1));
    // From here on gone is used only as an address. The lookup has to compare it with the known
    // screens and must not follow it.
    screens->Disconnect(gone);
    // Neither a screen that went away nor an address that never was one is read.
    for (const void* unknown : {static_cast<const void*>(gone), reinterpret_cast<const void*>(uintptr_t(0x10))})
    {
        EXPECT_FALSE(ShellDisplayAvailable(unknown));
        // Starting at 7 shows that the zeros are written by the call and are not just the values
        // passed in.
        int width = 7, height = 7;
        ShellGetDisplayExtents(unknown, &width, &height);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(height, 0);
        RenderSurfaceHandle color, depth;
        ShellGetDisplayRenderingBuffers(unknown, &color, &depth);
        EXPECT_FALSE(color.IsValid());
        EXPECT_FALSE(depth.IsValid());
        ::testing::internal::CaptureStdout();
        // Silence shows that the request was dropped and did not fall through to the main screen's
        // path, which prints the requested resolution.
        ShellSetDisplayRenderingResolution(unknown, 100, 100);
        std::fflush(stdout);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    }
    EXPECT_EQ(DisplayManager::Instance()->DisplayCount(), 1);
    EXPECT_FALSE(ShellTextureCacheSupported());
}

TEST_F(DisplayManagerTest, ADisconnectTakesTheCamerasBackBeforeItsConnectionGoes)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    DisplayManager& manager = *DisplayManager::Instance();
    CameraFallbackRecord record;
    g_Fallback = &record;
    SetDisplayCameraFallback(&RecordCameraFallback);

    // A screen never asked for has no surface: no camera can render into it.
    Screen* unused = screens->Connect(MakeScreen(640, 360, 1, 1));
    // Set before the disconnect, because the callback looks the connection up by this pointer
    // while Disconnect is running.
    record.screen = unused;
    screens->Disconnect(unused);
    EXPECT_TRUE(record.colors.empty());

    Screen* tv = screens->Connect(MakeScreen(640, 360, 1, 1));
    record.screen = tv;
    RenderSurfaceHandle color, depth;
    // Asking for the buffers makes the surface, which is what sets this screen apart from the
    // unused one. The handles are kept to compare with those the fallback gets.
    ShellGetDisplayRenderingBuffers(tv, &color, &depth);
    ASSERT_TRUE(color.IsValid());
    // Drops the new list left by the earlier connects and the first disconnect, so the 1 expected
    // below can only come from the disconnect that follows.
    ManagedInt("TakeNewList");
    screens->Disconnect(tv);
    ASSERT_EQ(record.colors.size(), 1u);
    EXPECT_EQ(record.colors[0].object, color.object);
    EXPECT_EQ(record.depths[0].object, depth.object);
    EXPECT_TRUE(record.connectionStillThere) << "the connection went before the cameras were taken back";
    EXPECT_EQ(manager.Display(tv), nullptr);
    EXPECT_EQ(manager.DisplayCount(), 1);
    EXPECT_EQ(ManagedInt("TakeNewList"), 1);
    EXPECT_EQ(ManagedList(), (std::vector<const void*>{screens->MainScreen()}));
    // The record is a local of this test. The fallback stays installed until TearDown, which
    // removes it before it destroys the manager.
    g_Fallback = nullptr;
}

namespace
{
// A texture cache that answers with the codes it is given and records what it was asked.
struct FakeTextureCache : TextureCacheLayer
{
    // Zero is success. Any other value is returned as it is and leaves the output null, so one
    // fake serves both the working and the failing calls.
    int createError = 0;
    int textureError = 0;
    void* contextAsked = nullptr;
    int flushes = 0;
    unsigned formatAsked = 0, internalFormatAsked = 0, typeAsked = 0;
    int bufferW = 0, bufferH = 0;
    // Only the addresses of these three are used, as handles that differ from one another; their
    // values mean nothing.
    int cacheObject = 0, textureObject = 0, bufferObject = 0;
    int CreateCache(void* context, void** cache) override
    {
        contextAsked = context;
        *cache = createError == 0 ? &cacheObject : nullptr;
        return createError;
    }
    void Flush(void*) override { ++flushes; }
    int CreateTextureFromImage(void*, void*, int, int, unsigned format, unsigned internalFormat, unsigned type,
                               void** texture) override
    {
        formatAsked = format;
        internalFormatAsked = internalFormat;
        typeAsked = type;
        *texture = textureError == 0 ? &textureObject : nullptr;
        return textureError;
    }
    // Any nonzero name would do: it has to differ from the 0 that is given when there is no
    // texture cache.
    unsigned TextureName(void*) override { return 77; }
    void* CreatePixelBuffer(int w, int h) override
    {
        bufferW = w;
        bufferH = h;
        return &bufferObject;
    }
};
} // namespace

TEST_F(DisplayManagerTest, TheTextureCacheFunctionsGoThroughTheLayerFromOS5AndPrintItsErrors)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    SetOSVersionFlags(ComputeOSVersionFlags("8.1"));
    EXPECT_FALSE(ShellTextureCacheSupported()) << "the real backend has no texture cache";
    EXPECT_EQ(ShellCreateTextureCache(), nullptr);
    // The probe's address is just a pointer that is not null, so the 0 comes from the missing
    // cache and not from a null texture.
    EXPECT_EQ(ShellTextureCacheGetName(&probe), 0u);

    FakeTextureCache fake;
    SetTextureCacheLayer(&fake);
    ASSERT_TRUE(ShellTextureCacheSupported());
    void* cache = ShellCreateTextureCache();
    EXPECT_EQ(cache, &fake.cacheObject);
    EXPECT_EQ(fake.contextAsked, DisplayManager::Instance()->MainDisplay()->Surface().context->NativeContext());
    ShellFlushTextureCache(cache);
    // A null cache is stopped before the layer, so the two calls count as one flush.
    ShellFlushTextureCache(nullptr);
    EXPECT_EQ(fake.flushes, 1);
    void* buffer = nullptr;
    // Makes the pixel buffer at the given size and a texture over it; the texture is returned and
    // the buffer comes back through the last argument.
    void* texture = CreateTextureCacheTarget(cache, 64, 32, &buffer);
    EXPECT_EQ(texture, &fake.textureObject);
    EXPECT_EQ(buffer, &fake.bufferObject);
    EXPECT_EQ(fake.bufferW, 64);
    EXPECT_EQ(fake.bufferH, 32);
    EXPECT_EQ(fake.formatAsked, 0x80E1u) << "GL_BGRA_EXT";
    EXPECT_EQ(fake.internalFormatAsked, 0x1908u) << "GL_RGBA";
    EXPECT_EQ(fake.typeAsked, 0x1401u) << "GL_UNSIGNED_BYTE";
    EXPECT_EQ(ShellTextureCacheGetName(texture), 77u);
    // The fake would still answer with its texture here, so the null result shows that a missing
    // image is turned away before the layer is asked.
    EXPECT_EQ(ShellCreateTextureFromImage(cache, nullptr, 1, 1, 0, 0, 0), nullptr) << "no image";

    // Two different codes, so the printed text shows which call each one came from.
    fake.createError = -6661;
    fake.textureError = -6683;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(ShellCreateTextureCache(), nullptr);
    // The image is not null this time, so the call gets as far as the layer and its error.
    EXPECT_EQ(ShellCreateTextureFromImage(cache, &fake.bufferObject, 1, 1, 0, 0, 0), nullptr);
    // Neither message ends its line, so the two run together. Comparing the whole text also shows
    // that nothing else was printed.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Error at CVOpenGLESTextureCacheCreate: -6661Error at CVOpenGLESTextureCacheCreateTextureFromImage: -6683");

    // The fake is still installed, so only the OS version can turn support off here.
    SetOSVersionFlags(ComputeOSVersionFlags("4.3"));
    EXPECT_FALSE(ShellTextureCacheSupported()) << "below OS 5.0";
    EXPECT_EQ(ShellCreateTextureCache(), nullptr);
    // The fake is a local, so the layer must be taken out before the test returns. The version
    // flags are process-wide too and go back to their defaults for later tests.
    SetTextureCacheLayer(nullptr);
    SetOSVersionFlags(OSVersionFlags());
}

namespace
{
// One of the probe's static entries over Display's internal calls, with a screen pointer.
int64_t ManagedLong(const char* method, const void* screen)
{
    // The screen pointer travels as a 64-bit integer, and the runtime reads it through its
    // address, so it has to be a local that lives until the call returns.
    int64_t pointer = int64_t(reinterpret_cast<intptr_t>(screen));
    void* arguments[] = {&pointer};
    MonoObject* boxed = MonoTesting::CallStatic(DisplayProbeClass(), method, arguments);
    // A missing result is -1, which keeps it apart from 0, the answer for a pointer without a
    // connection.
    return boxed != nullptr ? *static_cast<int64_t*>(mono_object_unbox(boxed)) : -1;
}

// Two sizes in one integer, the width in the upper 32 bits and the height in the lower: 1280 x 720
// is 1280 * 4294967296 + 720 = 5497558139600. The height must not be negative or need more than 32
// bits, or it would change the width.
int64_t Packed(int64_t width, int64_t height)
{
    return (width << 32) | height;
}
} // namespace

// Managed code reaches a screen through Display's internal calls with the pointer the list gave it:
// the first query makes the external screen's view and surface, both extents are its system size,
// the buffers are the engine's handles, a resolution request waits for its present; a pointer
// without a connection answers zeros and requests nothing.
TEST_F(DisplayManagerTest, ManagedDisplayCallsReachTheScreenThroughTheListsPointer)
{
    HeadlessGLContext probe(3);
    CORVA_REQUIRE_GL(probe);
    ASSERT_TRUE(g_DisplayCallsAdded);
    ASSERT_NE(DisplayProbeClass(), nullptr);
    DisplayManager& manager = *DisplayManager::Instance();
    Screen* tv = screens->Connect(MakeScreen(640, 360, 2, 2));
    ASSERT_EQ(ManagedList(), (std::vector<const void*>{screens->MainScreen(), tv}));
    // Taken from the managed list instead of using tv directly, so the calls below use the very
    // pointer that managed code holds.
    const void* handed = ManagedList()[1];
    DisplayConnection& connection = *manager.Display(tv);
    EXPECT_FALSE(connection.HasView());

    EXPECT_EQ(ManagedLong("SystemExtents", handed), Packed(1280, 720));
    EXPECT_TRUE(connection.HasView());
    // Equal to the system size because no other resolution has been requested yet.
    EXPECT_EQ(ManagedLong("RenderingExtents", handed), Packed(1280, 720));
    EXPECT_EQ(ManagedLong("ColorBuffer", handed),
              int64_t(reinterpret_cast<intptr_t>(connection.Surface().corvaColorBuffer.object)));
    EXPECT_EQ(ManagedLong("DepthBuffer", handed),
              int64_t(reinterpret_cast<intptr_t>(connection.Surface().corvaDepthBuffer.object)));
    // The comparisons above would also hold if both sides were null, so the handle is checked to
    // be a real one.
    EXPECT_NE(ManagedLong("ColorBuffer", handed), 0);
    EXPECT_EQ(ManagedLong("BufferInstanceIDs", handed), Packed(7, 9)) << "the values' instance IDs are kept";

    int64_t pointer = int64_t(reinterpret_cast<intptr_t>(handed));
    int width = 320, height = 180;
    void* arguments[] = {&pointer, &width, &height};
    MonoTesting::CallStatic(DisplayProbeClass(), "RequestResolution", arguments);
    EXPECT_EQ(connection.Surface().targetW, 1280u) << "applied after the screen's next present";
    manager.PresentAllButMain();
    EXPECT_EQ(connection.Surface().targetW, 320u);
    EXPECT_EQ(connection.Surface().targetH, 180u);

    screens->Disconnect(tv);
    // handed is now a stale address, and the answer is 0 and not -1: the call ran and found no
    // connection.
    EXPECT_EQ(ManagedLong("SystemExtents", handed), 0);
    EXPECT_EQ(ManagedLong("ColorBuffer", handed), 0);
    EXPECT_EQ(ManagedLong("DepthBuffer", reinterpret_cast<const void*>(uintptr_t(0x10))), 0);
    EXPECT_EQ(ManagedLong("BufferInstanceIDs", handed), Packed(7, 9)) << "nothing written without a connection";
}
