// The camera texture over the fake capture layer and a recording device: the texture and buffer
// sizes with and without non-power-of-two support, the edge copies, the presets, device names,
// frame rates, rotation, the readable switch, the overflow checks, frames of another size, the
// texture-cache path, frames from the serial queue while the main thread uploads, and frames the
// video-device backend drops.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/Media/Tests/FakeV4L2Devices.h"
#include "Platform/Media/V4L2VideoCapture.h"
#include "Platform/Media/VideoCapture.h"
#include "Runtime/Audio/Video/MyAVController.h"
#include "Runtime/Audio/Video/Tests/VideoTextureTestSupport.h"
#include "Runtime/Audio/Video/WebCamDevices.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/TextureIdMap.h"
#include "Runtime/Graphics/Tests/TextureRecordingDevice.h"

using namespace VideoTesting;
using CoreTesting::LogCapture;

namespace
{
// The preset names the fake sessions accept by default. A test that needs fewer assigns its own
// set to the capture layer.
const char* const kAllPresets[] = {"AVCaptureSessionPresetLow", "AVCaptureSessionPresetMedium",
                                   "AVCaptureSessionPreset640x480", "AVCaptureSessionPreset1280x720",
                                   "AVCaptureSessionPreset1920x1080"};

// One back camera, a recording graphics device and a texture made last. The member order matters:
// the device and the fake layer must exist before the texture is made, and they go only after the
// destructor's body has destroyed it.
struct CameraWorld
{
    explicit CameraWorld(int npotSupport) : device(npotSupport)
    {
        for (const char* preset : kAllPresets)
            world.capture.presets.insert(preset);
        world.capture.AddDevice("Back Camera", kCaptureDevicePositionBack);
        texture = MakeWebCamTexture();
    }
    // Destroying the texture stops its capture and deletes the controller, so it has to happen
    // here, while the fake layer, the shell and the recording device are still alive.
    ~CameraWorld() { DestroySingleObject(texture); }
    // A frame on its queue, then the frame's update.
    void Frame(int width, int height)
    {
        // A fatal assertion in this helper returns from the helper only; the calling test goes on
        // with whatever state the texture has.
        ASSERT_TRUE(world.capture.DeliverFrame(width, height, &FramePixel));
        // The delegate handles the frame on its own queue. Without this wait the update could run
        // first, find no new frame and return, and the checks that follow would depend on timing.
        world.capture.WaitForQueue();
        UpdateVideoTextures();
    }
    ScopedTextureDevice device;
    ScopedCapture world;
    WebCamTexture* texture = nullptr;
};

// Reads one texel of a recorded sub-upload as a 32-bit value comparable with FramePixel. Rows are
// packed at the upload's own width, so in a 641-wide upload texel (0, 1) starts at byte 2564.
// There is no range check: x and y must lie inside the upload.
uint32_t BufferPixel(const TextureRecordingDevice::SubUpload& upload, int x, int y)
{
    uint32_t v;
    // The bytes carry no promise of 32-bit alignment, so they are copied out rather than read
    // through a cast pointer.
    std::memcpy(&v, &upload.bytes[(size_t(y) * size_t(upload.width) + size_t(x)) * 4], 4);
    return v;
}
} // namespace

// The frame keeps its size inside a larger texture. Both sides are rounded up to powers of two,
// and one extra row and column repeat the frame's edge, so three sizes are in play: 640 × 480 for
// the frame, 641 × 481 for the buffer and 1024 × 512 for the texture.
TEST(WebCamTexture, WithoutNonPowerOfTwoSupportA640By480FramePadsIntoA1024By512Texture)
{
    CameraWorld camera(0);
    camera.texture->SetRequestedWidth(640);
    ASSERT_TRUE(camera.texture->Play());
    EXPECT_EQ(camera.world.capture.QueuesMade(), std::vector<std::string>{"cameraQueue"});
    camera.Frame(640, 480); // sizes the texture
    camera.Frame(640, 480); // lands in the buffer
    WebCamTexture& t = *camera.texture;
    EXPECT_EQ(t.GetTextureWidth(), 1024);
    EXPECT_EQ(t.GetTextureHeight(), 512);
    EXPECT_EQ(t.GetPaddedWidth(), 641);
    EXPECT_EQ(t.GetPaddedHeight(), 481);
    // The scales cover the frame alone, without its border: 640 / 1024 is 0.625 and 480 / 512 is
    // 0.9375.
    EXPECT_FLOAT_EQ(t.GetUVScaleX(), 0.625f);
    EXPECT_FLOAT_EQ(t.GetUVScaleY(), 0.9375f);
    // The whole texture counts at four bytes a texel, 2,097,152 bytes, not just the padded part
    // that is uploaded per frame.
    EXPECT_EQ(t.GetResourceMemorySize(), 1024 * 512 * 4);
    ASSERT_FALSE(camera.device->uploads.empty());
    // A full upload creates the texture at its final size; the frames then arrive as sub-uploads
    // of the padded size only.
    EXPECT_EQ(camera.device->uploads.back().width, 1024);
    EXPECT_EQ(camera.device->uploads.back().height, 512);
    EXPECT_EQ(camera.device->uploads.back().format, int(kTexFormatBGRA32));
    ASSERT_FALSE(camera.device->subUploads.empty());
    const TextureRecordingDevice::SubUpload& frame = camera.device->subUploads.back();
    EXPECT_EQ(frame.width, 641);
    EXPECT_EQ(frame.height, 481);
    // Bottom-up: buffer row y is the frame's row 479 − y.
    for (int y : {0, 1, 240, 479})
        for (int x : {0, 1, 320, 639})
            ASSERT_EQ(BufferPixel(frame, x, y), FramePixel(x, 479 - y)) << x << "," << y;
    // Running to x = 640 takes in the corner: (640, 480) must equal (640, 479), which the column
    // check below ties to (639, 479), the frame's own corner pixel.
    for (int x = 0; x < 641; ++x)
        ASSERT_EQ(BufferPixel(frame, x, 480), BufferPixel(frame, x, 479)) << "row 480 repeats row 479 at " << x;
    for (int y = 0; y < 481; ++y)
        ASSERT_EQ(BufferPixel(frame, 640, y), BufferPixel(frame, 639, y)) << "column 640 repeats 639 at " << y;
    EXPECT_TRUE(t.DidUpdateThisFrame());
}

// With this support nothing is rounded or padded, so the frame, buffer and texture sizes agree and
// the scale is 1. A border row or column here would show as 641 or 481 in the padded size and in
// the sub-upload.
TEST(WebCamTexture, WithNonPowerOfTwoSupportTheTextureIsTheFrameWithoutBorderCopies)
{
    CameraWorld camera(1);
    ASSERT_TRUE(camera.texture->Play());
    camera.Frame(640, 480);
    camera.Frame(640, 480);
    WebCamTexture& t = *camera.texture;
    EXPECT_EQ(t.GetTextureWidth(), 640);
    EXPECT_EQ(t.GetTextureHeight(), 480);
    EXPECT_EQ(t.GetPaddedWidth(), 640);
    EXPECT_EQ(t.GetPaddedHeight(), 480);
    EXPECT_FLOAT_EQ(t.GetUVScaleX(), 1.0f);
    const TextureRecordingDevice::SubUpload& frame = camera.device->subUploads.back();
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 480);
    // Opposite corners prove the vertical flip without a mirrored x: the buffer's first row is the
    // frame's row 479, and its last row is the frame's row 0.
    EXPECT_EQ(BufferPixel(frame, 639, 0), FramePixel(639, 479));
    EXPECT_EQ(BufferPixel(frame, 0, 479), FramePixel(0, 0));
}

// Calls the chooser directly on a session, without starting a capture. The request is compared by
// width alone.
TEST(WebCamTexture, PresetsAreChosenByTheNearestWidthWithTiesToTheEarlierEntry)
{
    ScopedCapture world;
    for (const char* preset : kAllPresets)
        world.capture.presets.insert(preset);
    std::unique_ptr<CaptureSession> session(world.capture.MakeSession());
    struct Case
    {
        // A request for 1000 is 280 away from 1280 and 360 from 640, so the wider preset wins. A
        // request for 960 is 320 away from both, and the tie goes to the 640 entry.
        int width;
        const char* preset;
    } cases[] = {{1000, "AVCaptureSessionPreset1280x720"}, {960, "AVCaptureSessionPreset640x480"},
                 {0, "AVCaptureSessionPresetLow"},         {400, "AVCaptureSessionPresetMedium"},
                 {5000, "AVCaptureSessionPreset1920x1080"}};
    for (const Case& c : cases)
    {
        const MyAVController::Preset* chosen = MyAVController::ChoosePreset(c.width, *session, true);
        ASSERT_NE(chosen, nullptr);
        EXPECT_STREQ(chosen->name, c.preset) << c.width;
    }
    EXPECT_STREQ(MyAVController::ChoosePreset(5000, *session, false)->name, "AVCaptureSessionPreset1280x720")
        << "without the 1920 × 1080 constant";
    // A preset the session does not accept is passed over even when its width matches exactly:
    // 1280 is requested, yet the nearest accepted one is 640 wide. With nothing accepted the
    // answer is null, which callers have to check.
    world.capture.presets = {"AVCaptureSessionPresetLow", "AVCaptureSessionPreset640x480"};
    EXPECT_STREQ(MyAVController::ChoosePreset(1280, *session, true)->name, "AVCaptureSessionPreset640x480");
    world.capture.presets.clear();
    EXPECT_EQ(MyAVController::ChoosePreset(640, *session, true), nullptr);
}

// Names are made unique in list order, and a number already given out counts as taken.
TEST(WebCamTexture, DevicesWithOneNameAreNumberedAndFindDeviceAnswersIndices)
{
    ScopedCapture world;
    world.capture.AddDevice("Camera", kCaptureDevicePositionBack);
    world.capture.AddDevice("Camera", kCaptureDevicePositionFront);
    world.capture.AddDevice("Camera", kCaptureDevicePositionBack);
    world.capture.AddDevice("Camera 1", kCaptureDevicePositionBack);
    const std::vector<WebCamDevice> devices = GetWebCamDevices();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].name, "Camera");
    EXPECT_EQ(devices[1].name, "Camera 1");
    EXPECT_EQ(devices[1].isFrontFacing, 1);
    EXPECT_EQ(devices[2].name, "Camera 2");
    // The fourth camera is really called "Camera 1", but the second one was renamed to that, so it
    // gets a suffix of its own.
    EXPECT_EQ(devices[3].name, "Camera 1 1");
    EXPECT_EQ(devices[0].isFrontFacing, 0);
    EXPECT_EQ(WebCamTexture::FindDevice("Camera 2"), 2);
    // An empty name asks for the default, the first camera in the list; it is not looked up as a
    // name.
    EXPECT_EQ(WebCamTexture::FindDevice(""), 0);
    LogCapture log;
    EXPECT_EQ(WebCamTexture::FindDevice("Nope"), -1);
    EXPECT_TRUE(log.Contains("Cannot find webcam device Nope."));
}

TEST(WebCamTexture, TheRealBackendListsNoWebcamAndPlayStartsNothing)
{
    // The real backend lists the machine's cameras: this holds only where there is none.
    if (!GetVideoCaptureLayer().VideoDevices().empty())
        GTEST_SKIP() << "this machine has a video capture device: the real backend lists it";
    ScopedTextureDevice device(2);
    LogCapture log;
    EXPECT_EQ(WebCamTexture::FindDevice(""), -1);
    EXPECT_TRUE(log.Contains("No available webcams are found. Either there is no webcam connected, or they are all in "
                             "use by other applications (like Skype)."));
    WebCamTexture* texture = MakeWebCamTexture();
    // The lookup fails before a controller is made, so Play has nothing to start and must report
    // that it is not playing.
    EXPECT_FALSE(texture->Play()) << "capture did not start";
    EXPECT_FALSE(texture->IsPlaying());
    EXPECT_FALSE(texture->IsCapturing());
    DestroySingleObject(texture);

    // The fake layer is installed only now, because everything above has to run against the
    // platform's own layer. A missing capture class gives an empty list and a different message
    // from a list without cameras.
    ScopedCapture world;
    world.capture.hasCaptureClass = false;
    LogCapture noClass;
    EXPECT_TRUE(GetWebCamDevices().empty());
    EXPECT_TRUE(noClass.Contains("Video Capture is not available on this device. Make sure you are running iOS 4.0 or "
                                 "newer"));
}

// With one camera, index 0 is the only valid one, so both 1 and -1 must be refused. A refused
// start leaves no session behind, even when the index is good and the device fails to give an
// input.
TEST(WebCamTexture, ADeviceOutsideTheListOrWithoutAnInputStartsNothing)
{
    ScopedCapture world;
    FakeVideoCapture::Device& device = world.capture.AddDevice("Camera", kCaptureDevicePositionBack);
    MyAVController controller;
    EXPECT_FALSE(controller.initCapture(1, 640, 480, 30, true));
    EXPECT_FALSE(controller.initCapture(-1, 640, 480, 30, true));
    EXPECT_EQ(world.capture.LastSession(), nullptr);
    device.givesInput = false;
    EXPECT_FALSE(controller.initCapture(0, 640, 480, 30, true));
    EXPECT_EQ(world.capture.LastSession(), nullptr);
}

TEST(WebCamTexture, TheFrameRateRangeNearestTheRequestIsTakenUnderTheConfigurationLock)
{
    ScopedCapture world;
    FakeVideoCapture::Device& device = world.capture.AddDevice("Camera", kCaptureDevicePositionFront);
    // A duration is the inverse of a rate, so the highest rate gives the shortest duration: for 15
    // to 30 frames a second the minimum is 1/30 and the maximum 1/15.
    auto range = [](double low, double high) {
        CaptureFrameRateRange r;
        r.minFrameRate = low;
        r.maxFrameRate = high;
        r.minFrameDuration = MediaTime::Make(1, int(high));
        r.maxFrameDuration = MediaTime::Make(1, int(low));
        return r;
    };
    // Neighbouring ranges share their end values, but a request for 24 lies strictly inside the
    // middle one, so the choice does not rest on how a shared end is resolved.
    device.ranges = {range(2, 15), range(15, 30), range(30, 60)};
    MyAVController controller;
    ASSERT_TRUE(controller.initCapture(0, 640, 480, 24, true));
    // One lock and one unlock: the device's configuration is held for the change and released
    // again.
    EXPECT_EQ(device.locks, 1);
    EXPECT_EQ(device.unlocks, 1);
    EXPECT_EQ(device.activeMin.timescale, 30) << "15..30 holds 24";
    EXPECT_EQ(device.activeMax.timescale, 15);
    EXPECT_TRUE(controller.m_isFrontFacing);
    EXPECT_TRUE(controller.captureOutput() != nullptr);
    FakeVideoCapture::Output& output = *static_cast<FakeVideoCapture::Output*>(controller.captureOutput());
    EXPECT_TRUE(output.discardsLate);
    EXPECT_EQ(output.pixelFormat, 1111970369u);
    EXPECT_EQ(output.queueName, "cameraQueue");

    // A device that cannot take active durations has the rate set on the output instead, straight
    // from the request: 1/24 of a second, with no range involved.
    device.respondsToActiveDurations = false;
    MyAVController older;
    ASSERT_TRUE(older.initCapture(0, 640, 480, 24, false));
    FakeVideoCapture::Output& olderOutput = *static_cast<FakeVideoCapture::Output*>(older.captureOutput());
    EXPECT_EQ(olderOutput.minFrameDuration.value, 1);
    EXPECT_EQ(olderOutput.minFrameDuration.timescale, 24);
    EXPECT_EQ(olderOutput.queueName, "") << "not readable: the main queue";
}

// The camera's side matters only in orientations 3 and 4, where front and back differ by 180
// degrees. Values outside 1 to 4, tried here with 0 and 7, give no rotation.
TEST(WebCamTexture, TheRotationFollowsTheOrientationAndTheCamerasSide)
{
    CameraWorld camera(2);
    struct Case
    {
        int orientation;
        float back, front;
    } cases[] = {{1, 90, 90}, {2, 270, 270}, {3, 0, 180}, {4, 180, 0}, {0, 0, 0}, {7, 0, 0}};
    // No controller exists before Play, so the texture cannot know a side yet and must answer as
    // for a back camera.
    for (const Case& c : cases)
    {
        camera.world.shell.orientation = c.orientation;
        EXPECT_EQ(camera.texture->GetRotationAngle(), c.back) << "before capture, orientation " << c.orientation;
    }
    ASSERT_TRUE(camera.texture->Play());
    for (const Case& c : cases)
    {
        camera.world.shell.orientation = c.orientation;
        EXPECT_EQ(camera.texture->GetRotationAngle(), c.back) << "back camera, orientation " << c.orientation;
    }
    // Play looks a device up only when no capture is set up; on a running or paused one it just
    // restarts the controller. Without this Stop the back camera would stay in use despite the new
    // name.
    camera.texture->Stop();
    camera.world.capture.AddDevice("Front Camera", kCaptureDevicePositionFront);
    camera.texture->SetDevice("Front Camera");
    ASSERT_TRUE(camera.texture->Play());
    for (const Case& c : cases)
    {
        camera.world.shell.orientation = c.orientation;
        EXPECT_EQ(camera.texture->GetRotationAngle(), c.front) << "front camera, orientation " << c.orientation;
    }
}

// Walks through the refusals in turn. Turning readability off needs a texture cache, turning it on
// does not, and while playing both are refused.
TEST(WebCamTexture, TheReadableStateChangesOnlyWhileStoppedAndWithACacheForFalse)
{
    CameraWorld camera(2);
    {
        LogCapture log;
        EXPECT_FALSE(camera.texture->SetReadable(false));
        EXPECT_TRUE(log.Contains("Can't change readable state because CVOpenGLESTextureCache is not supported."));
        EXPECT_TRUE(camera.texture->IsReadable());
    }
    EXPECT_TRUE(camera.texture->SetReadable(true));
    ASSERT_TRUE(camera.texture->Play());
    {
        LogCapture log;
        // The texture is readable already, yet setting the same value fails: the playing check
        // comes before any look at the value.
        EXPECT_FALSE(camera.texture->SetReadable(true));
        EXPECT_TRUE(log.Contains("Can't change readable state while already playing."));
    }
    camera.texture->Stop();
    camera.world.shell.cacheSupported = true;
    EXPECT_TRUE(camera.texture->SetReadable(false));
    EXPECT_FALSE(camera.texture->IsReadable());
}

// Sizes that cannot be allocated must fail with an error, without leaving a buffer or creating a
// texture. Zero and negative sizes are reported through the same overflow messages.
TEST(WebCamTexture, ZeroAndHugeSizesGiveTheOverflowErrorsAndNoBuffer)
{
    CameraWorld camera(2);
    struct Case
    {
        int width, height;
        const char* error;
    } cases[] = {{0, 0, "integer overflow in multiplication"},
                 {640, 0, "integer overflow in multiplication"},
                 {INT_MAX, 1, "integer overflow in multiplication"},
                 {40000, 40000, "integer overflow in multiplication"},
                 {1, INT_MAX, "integer overflow in addition"},
                 {-5, 10, "integer overflow in multiplication"}};
    for (const Case& c : cases)
    {
        LogCapture log;
        const size_t uploads = camera.device->uploads.size();
        EXPECT_FALSE(camera.texture->InitVideoMemory(c.width, c.height)) << c.width << " x " << c.height;
        EXPECT_TRUE(log.Contains(c.error)) << c.width << " x " << c.height;
        EXPECT_EQ(camera.texture->GetImageBuffer(), nullptr);
        EXPECT_EQ(camera.device->uploads.size(), uploads) << "no texture either";
    }
    // A failed attempt must not spoil the texture: a good size afterwards still gets its buffer.
    EXPECT_TRUE(camera.texture->InitVideoMemory(32, 16));
    EXPECT_NE(camera.texture->GetImageBuffer(), nullptr);
}

// A frame of another size costs one update: that update only adopts the size, and pixels of that
// size arrive with the following frame. This is why each size is delivered twice before its pixels
// are checked.
TEST(WebCamTexture, AFrameOfAnotherSizeResizesTheTextureBeforeItIsCopied)
{
    CameraWorld camera(0);
    ASSERT_TRUE(camera.texture->Play());
    camera.Frame(640, 480);
    camera.Frame(640, 480);
    // Larger than the buffer: never written into it; the next update sizes everything anew.
    camera.Frame(1280, 720);
    EXPECT_EQ(camera.texture->GetVideoWidth(), 1280);
    // The frame with its border is 1281 × 721, so the width rounds up to 2048.
    EXPECT_EQ(camera.texture->GetTextureWidth(), 2048);
    EXPECT_EQ(camera.texture->GetPaddedHeight(), 721);
    camera.Frame(1280, 720);
    const TextureRecordingDevice::SubUpload& frame = camera.device->subUploads.back();
    EXPECT_EQ(frame.width, 1281);
    EXPECT_EQ(BufferPixel(frame, 1279, 0), FramePixel(1279, 719));
    // And smaller again.
    camera.Frame(320, 240);
    camera.Frame(320, 240);
    // The smaller frame must not go out at the old 1281 width: the buffer shrinks to 320 plus the
    // border column, and its first row is the frame's row 239.
    EXPECT_EQ(camera.device->subUploads.back().width, 321);
    EXPECT_EQ(BufferPixel(camera.device->subUploads.back(), 0, 0), FramePixel(0, 239));
}

TEST(WebCamTexture, WithoutReadableFramesGoThroughTheTextureCacheIntoTheTextureIdMap)
{
    CameraWorld camera(2);
    camera.world.shell.cacheSupported = true;
    // The order is fixed: the shell must offer a cache before readability can be turned off, and
    // that has to happen before Play, which blocks the change.
    ASSERT_TRUE(camera.texture->SetReadable(false));
    ASSERT_TRUE(camera.texture->Play());
    EXPECT_EQ(camera.world.capture.QueuesMade(), std::vector<std::string>{"main"});
    camera.Frame(64, 32); // sizes the texture and makes the cache
    camera.Frame(64, 32);
    ASSERT_FALSE(camera.world.shell.madeFrom.empty());
    const TestShell::Made& made = camera.world.shell.madeFrom.back();
    EXPECT_EQ(made.width, 64);
    EXPECT_EQ(made.height, 32);
    EXPECT_EQ(made.format, 0x80E1u);
    EXPECT_EQ(made.internalFormat, 0x1908u);
    EXPECT_EQ(made.type, 0x1401u);
    // This path hands over the camera's image itself, so no flip takes place, unlike the bottom-up
    // CPU buffer.
    EXPECT_EQ(camera.world.shell.lastImage[0], FramePixel(0, 0)) << "the frame as it came, top row first";
    // The texture's id now leads to the name the shell gave for the cached image, so drawing by id
    // reaches the camera's image without a copy.
    EXPECT_EQ(TextureIdMap::Query(camera.texture->GetTextureID()), 4242);
    EXPECT_GE(camera.world.shell.flushes, 1);
    EXPECT_EQ(camera.texture->GetImageBuffer(), nullptr);
    EXPECT_TRUE(camera.texture->DidUpdateThisFrame());
    EXPECT_TRUE(camera.device->subUploads.empty()) << "no CPU buffer to upload";
}

TEST(WebCamTexture, TheGlobalOperationsPauseStopAndUpdateEveryVideoTexture)
{
    CameraWorld camera(2);
    // Counts are compared with this starting value, which already includes the fixture's own
    // texture, so textures alive elsewhere do not disturb the test.
    const int before = GetVideoTextureCount();
    ASSERT_TRUE(camera.texture->Play());
    PauseVideoTextures();
    // Pausing keeps the session, only not running, so the next Play resumes it. Stopping deletes
    // the controller, and the session goes with it.
    EXPECT_FALSE(camera.texture->IsPlaying());
    EXPECT_FALSE(camera.world.capture.LastSession()->running);
    ASSERT_TRUE(camera.texture->Play());
    EXPECT_TRUE(camera.world.capture.LastSession()->running);
    StopVideoTextures();
    EXPECT_FALSE(camera.texture->IsPlaying());
    EXPECT_FALSE(camera.texture->IsCapturing());
    EXPECT_EQ(camera.world.capture.LastSession(), nullptr) << "the controller and its session went";
    WebCamTexture* second = MakeWebCamTexture();
    EXPECT_EQ(GetVideoTextureCount(), before + 1);
    DestroySingleObject(second);
    EXPECT_EQ(GetVideoTextureCount(), before);
}

// Delivery and upload race on purpose here, with the roles swapped: a helper thread does the main
// thread's updates while the test thread delivers frames.
TEST(WebCamTexture, FramesFromTheSerialQueueWhileTheMainThreadUploads)
{
    CameraWorld camera(0);
    ASSERT_TRUE(camera.texture->Play());
    std::atomic<bool> done{false};
    std::thread updater([&] {
        // The main thread's part runs here while the test thread feeds the queue.
        while (!done.load())
            UpdateVideoTextures();
    });
    for (int i = 0; i < 60; ++i)
    {
        // Frames 10, 30 and 50 are 320 × 240 and the rest 160 × 120, so the buffer has to grow and
        // shrink while further frames keep coming.
        const int width = i % 20 == 10 ? 320 : 160, height = i % 20 == 10 ? 240 : 120;
        ASSERT_TRUE(camera.world.capture.DeliverFrame(width, height, &FramePixel));
    }
    // The updater is told to stop only after the queue has handled the last frame, so updates
    // overlap the whole delivery.
    camera.world.capture.WaitForQueue();
    done = true;
    updater.join();
    // A frame may have arrived after the updater's last pass; this picks it up. How many frames
    // get uploaded depends on timing, so the check asks only for more than none.
    UpdateVideoTextures();
    EXPECT_GT(camera.device->subUploads.size(), 0u);
}

// The camera texture over the video-device backend on a faked device: a frame reaches the texture;
// a short frame and then the device going away leave the texture with its last frame, each told
// once, and nothing is uploaded for them.
TEST(WebCamTexture, OverTheVideoDevicesAFrameTheLayerCannotUseLeavesTheTextureWithItsLastFrame)
{
    // With this setting there is no padding, so the sub-uploads have exactly the frame's size, 192
    // × 144.
    ScopedTextureDevice device(1);
    ScopedCapture world;
    V4L2Testing::FakeDevice camera("Desk Camera", {kV4L2FormatRGB24});
    V4L2Testing::FakeSystem system;
    system.nodes = {{"/dev/video0", &camera}};
    V4L2VideoCapture layer(system);
    std::mutex mutex;
    std::vector<std::string> warnings;
    // The sink and the test's reads share one mutex, because a warning can be raised while the
    // test thread is looking at the list.
    layer.SetWarningSink([&](const std::string& text) {
        std::lock_guard<std::mutex> hold(mutex);
        warnings.push_back(text);
    });
    // Replaces the fake layer that the scoped world has just installed; the world's shell stays in
    // use.
    SetVideoCaptureLayer(&layer);
    const auto told = [&] {
        std::lock_guard<std::mutex> hold(mutex);
        return warnings;
    };
    // Waits until the fake camera is idle, at most 2500 × 2 ms or five seconds, then runs one
    // update. On a timeout it goes on regardless, so a stuck stream ends in a failed check, not in
    // a hanging test.
    const auto settle = [&] {
        for (int i = 0; i < 2500 && !camera.Idle(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        UpdateVideoTextures();
    };
    // Gone before the layer, whatever the test's outcome: its session streams from the layer.
    const std::unique_ptr<WebCamTexture, void (*)(WebCamTexture*)> held(MakeWebCamTexture(),
                                                                       [](WebCamTexture* t) { DestroySingleObject(t); });
    WebCamTexture* texture = held.get();
    texture->SetRequestedWidth(192);
    ASSERT_TRUE(texture->Play());
    ASSERT_TRUE(camera.streaming);
    ASSERT_EQ(camera.set.width, 192u);
    ASSERT_EQ(camera.set.height, 144u);
    // RGB bytes of FramePixel: the texture's BGRA is the same value.
    std::vector<uint8_t> rgb(192u * 144 * 3);
    for (int y = 0; y < 144; ++y)
        for (int x = 0; x < 192; ++x)
        {
            // Pixel (100, 71) is 0xFF644700 and is sent as the bytes 0x64, 0x47, 0x00. The alpha
            // is not sent, so the comparison further down also proves that the layer fills in 255.
            const uint32_t pixel = FramePixel(x, y);
            uint8_t* at = &rgb[((size_t)y * 192 + (size_t)x) * 3];
            at[0] = (uint8_t)(pixel >> 16);
            at[1] = (uint8_t)(pixel >> 8);
            at[2] = (uint8_t)pixel;
        }
    camera.Send(rgb); // sizes the texture
    settle();
    camera.Send(rgb); // lands in the buffer
    settle();
    ASSERT_TRUE(texture->DidUpdateThisFrame());
    ASSERT_FALSE(device->subUploads.empty());
    const size_t uploads = device->subUploads.size();
    const TextureRecordingDevice::SubUpload last = device->subUploads.back();
    ASSERT_EQ(last.width, 192);
    for (int y : {0, 71, 143})
        for (int x : {0, 100, 191})
            ASSERT_EQ(BufferPixel(last, x, y), FramePixel(x, 143 - y)) << x << "," << y;

    // A full frame takes 192 × 144 × 3 = 82944 bytes; this one is a single byte short and must be
    // dropped whole, not uploaded in part.
    camera.Send(std::vector<uint8_t>(rgb.size() - 1, 0));
    settle();
    EXPECT_FALSE(texture->DidUpdateThisFrame()) << "a short frame is no frame";
    EXPECT_EQ(device->subUploads.size(), uploads);
    {
        std::lock_guard<std::mutex> hold(camera.mutex);
        camera.vanish = true;
    }
    // Waits for the second warning, the sign that the loss was noticed; the short frame already
    // gave the first. The wait is bounded to five seconds as well.
    for (int i = 0; i < 2500 && told().size() < 2; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    UpdateVideoTextures();
    EXPECT_FALSE(texture->DidUpdateThisFrame());
    EXPECT_EQ(device->subUploads.size(), uploads) << "the texture keeps its last frame";
    // Comparing the whole list checks the order too, and that neither event was reported twice.
    EXPECT_EQ(told(), (std::vector<std::string>{
                          "Camera 'Desk Camera' sent a frame that was dropped: a 192x144 RGB3 frame needs 82944 bytes, "
                          "the device gave 82943",
                          "Camera 'Desk Camera' went away during capture; no more frames"}));
}
