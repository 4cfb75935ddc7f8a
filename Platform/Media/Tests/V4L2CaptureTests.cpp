// The camera layer over a faked video device: which nodes are listed, which format a session takes
// and at what size, every format converted to BGRA and compared pixel for pixel with what the
// standards give, and the devices that fail: one that vanishes mid-capture, one that answers an
// unknown format, short frames. Then one capture from the machine's first camera, where there is one.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include <jpeglib.h>

#include "Platform/Media/Tests/FakeV4L2Devices.h"
#include "Platform/Media/V4L2FrameConversion.h"
#include "Platform/Media/V4L2VideoCapture.h"

using namespace V4L2Testing;

namespace
{
// A format code the camera layer does not convert, used where a device must be passed over or
// refused.
constexpr uint32_t kGrey = V4L2FourCC('G', 'R', 'E', 'Y');

// Keeps a copy of the newest frame and counts all that came. Frames arrive on the capture's thread
// while the test waits on its own, so the fields are read under the mutex while a capture may
// still be running.
struct Recorder final : public CaptureFrameDelegate
{
    void DidOutputFrame(VideoSampleBuffer& frame) override
    {
        const uint8_t* pixels = frame.LockPixels();
        std::lock_guard<std::mutex> hold(mutex);
        width = frame.GetWidth();
        height = frame.GetHeight();
        // Copies the pixels out, since the buffer is only lent for the length of the call. The
        // size is taken from the frame's own row length, so padding would show up as a size the
        // tests do not expect.
        last.assign(pixels, pixels + (size_t)frame.GetBytesPerRow() * frame.GetHeight());
        frame.UnlockPixels();
        ++count;
        changed.notify_all();
    }
    bool WaitFor(int frames)
    {
        std::unique_lock<std::mutex> hold(mutex);
        // The count runs from the recorder's creation, not from this call: after one frame,
        // WaitFor(2) waits for one more, and WaitFor(1) returns at once. Five seconds without
        // enough frames gives false rather than a hang.
        return changed.wait_for(hold, std::chrono::seconds(5), [&] { return count >= frames; });
    }
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0, width = 0, height = 0;
    std::vector<uint8_t> last;
};

// A running session of the layer on the system's first device, frames to the recorder.
struct Running
{
    Running(V4L2DeviceSystem& system, Recorder& recorder, const char* preset = nullptr) : layer(system)
    {
        // Installed before anything starts, because a refused format is reported during
        // StartRunning. Warnings about frames come from the capture's thread, hence the lock.
        layer.SetWarningSink([this](const std::string& text) {
            std::lock_guard<std::mutex> hold(mutex);
            warnings.push_back(text);
        });
        std::vector<CaptureDevice*> devices = layer.VideoDevices();
        // Without a device the session stays null, which the destructor checks for.
        if (devices.empty())
            return;
        input.reset(layer.MakeDeviceInput(*devices[0]));
        output.reset(layer.MakeVideoOutput());
        // The delegate is in place before the session starts, so the first frame already has
        // somewhere to go.
        output->SetSampleBufferDelegate(&recorder, "cameraQueue");
        session.reset(layer.MakeSession());
        session->AddInput(*input);
        session->AddOutput(*output);
        if (preset)
            session->SetSessionPreset(preset);
        session->StartRunning();
    }
    ~Running()
    {
        // Stopping comes before any member is destroyed. Members go in reverse order, warnings and
        // mutex first, and the sink must not be called once they are gone.
        if (session)
            session->StopRunning();
    }
    std::vector<std::string> Warnings()
    {
        // Returns a copy taken under the lock, so the caller can look at it while the capture goes
        // on.
        std::lock_guard<std::mutex> hold(mutex);
        return warnings;
    }
    // Declared first and so destroyed last, after the session, output and input it made; the
    // session in turn goes before the input and output it was given.
    V4L2VideoCapture layer;
    std::unique_ptr<CaptureDeviceInput> input;
    std::unique_ptr<CaptureVideoOutput> output;
    std::unique_ptr<CaptureSession> session;
    std::mutex mutex;
    std::vector<std::string> warnings;
};

// BT.601 studio range, worked out in floating point.
void ExpectedBgra(int y, int u, int v, int out[4])
{
    // Y spans 219 steps from 16, and U and V span 224 around 128; each is stretched to 255. For Y
    // 81, U 90, V 240 this gives c 75.7, d -43.3 and e 127.5, so red is 254.4, green -0.5 and blue
    // -1.0, written as 0, 0, 254, 255 in B, G, R, A order.
    const double c = 255.0 / 219.0 * (y - 16), d = 255.0 / 224.0 * (u - 128), e = 255.0 / 224.0 * (v - 128);
    const double r = c + 1.402 * e, g = c - 0.344136 * d - 0.714136 * e, b = c + 1.772 * d;
    // Limits before rounding, because valid Y, U and V values can combine to a colour just outside
    // 0 to 255, as the red above does.
    const auto clamp = [](double x) { return (int)std::lround(std::min(255.0, std::max(0.0, x))); };
    out[0] = clamp(b);
    out[1] = clamp(g);
    out[2] = clamp(r);
    out[3] = 255;
}

// Compresses tightly packed RGB rows in memory, so the decoder is tested on a real JPEG stream
// without a file on disk.
std::vector<uint8_t> EncodeJpeg(int width, int height, const std::vector<uint8_t>& rgb)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The library's standard handler ends the process on an error, so a failed encode stops the
    // test run and no return value needs checking.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself and grows it as
    // needed; jpeg_destroy_compress does not release it, which is why it is freed separately
    // below.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = (JDIMENSION)width;
    info.image_height = (JDIMENSION)height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first; quality and sampling are
    // changed afterwards, or this call would overwrite them.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // Full-resolution colour: no chroma averaging across the quadrants' edges.
    for (int c = 0; c < info.num_components; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // The library takes rows as non-const pointers but only reads them here. next_scanline
        // moves on with each row written, which is what ends the loop.
        JSAMPROW row = const_cast<uint8_t*>(&rgb[(size_t)info.next_scanline * width * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // Copied only after jpeg_finish_compress, which flushes the last bytes and sets out and size
    // to their final values.
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Four flat quadrants: red, green, blue, grey.
std::vector<uint8_t> Quadrants(int width, int height)
{
    std::vector<uint8_t> rgb((size_t)width * height * 3);
    const uint8_t colours[4][3] = {{230, 20, 30}, {10, 200, 40}, {20, 30, 220}, {128, 128, 128}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The two comparisons form an index from 0 to 3: in a 16x16 image, x 9 and y 3 give 0
            // * 2 + 1, the second colour, and x 3 and y 9 give 1 * 2 + 0, the third.
            const uint8_t* c = colours[(y >= height / 2) * 2 + (x >= width / 2)];
            std::copy(c, c + 3, &rgb[((size_t)y * width + x) * 3]);
        }
    return rgb;
}
} // namespace

// Five nodes, each but the first and last failing in its own way: one does not capture, one does
// not stream and one cannot be opened. The fake system keeps its nodes in a map, so the devices
// come back sorted by path.
TEST(VideoDeviceCapture, ListsTheNodesThatCaptureAndStreamByTheirCardNames)
{
    FakeDevice camera("Desk Camera", {kV4L2FormatYUYV});
    // Offers no formats either, as a node that carries no pictures would.
    FakeDevice metadata("Desk Camera metadata", {});
    metadata.capabilities.videoCapture = false;
    FakeDevice still("Still only", {kV4L2FormatYUYV});
    still.capabilities.streaming = false;
    FakeDevice unnamed("", {kV4L2FormatMJPEG});
    FakeSystem system;
    system.nodes = {{"/dev/video0", &camera}, {"/dev/video1", &metadata}, {"/dev/video2", &still},
                    {"/dev/video3", nullptr}, {"/dev/video4", &unnamed}};
    V4L2VideoCapture layer(system);
    std::vector<CaptureDevice*> devices = layer.VideoDevices();
    // An assertion, not an expectation, because the next lines index both entries.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0]->LocalizedName(), "Desk Camera");
    EXPECT_EQ(devices[1]->LocalizedName(), "/dev/video4") << "a node without a card name is called by its path";
    EXPECT_EQ(devices[0]->Position(), kCaptureDevicePositionUnspecified);
    EXPECT_TRUE(layer.HasCaptureDeviceClass());
    // Listed again: the same entries, so that what was handed out stays valid.
    EXPECT_EQ(layer.VideoDevices(), devices);
    // Unplugs the first camera: the list follows the nodes there now, not those seen before.
    system.nodes.erase("/dev/video0");
    ASSERT_EQ(layer.VideoDevices().size(), 1u);
    FakeSystem none;
    EXPECT_TRUE(V4L2VideoCapture(none).VideoDevices().empty());
}

// The cases also settle the order of preference. YUYV wins although the device names MJPEG before
// it, and MJPEG wins over an RGB24 named first, so the layer's own order decides and not the
// device's.
TEST(VideoDeviceCapture, ASessionTakesTheFirstFormatItConvertsAtItsPresetsSize)
{
    struct Case
    {
        std::vector<uint32_t> offered;
        const char* preset;
        uint32_t format;
        uint32_t width, height;
    } cases[] = {
        {{kGrey, kV4L2FormatMJPEG, kV4L2FormatYUYV}, "AVCaptureSessionPreset1280x720", kV4L2FormatYUYV, 1280, 720},
        {{kV4L2FormatRGB24, kV4L2FormatMJPEG}, "AVCaptureSessionPresetLow", kV4L2FormatMJPEG, 192, 144},
        {{kV4L2FormatRGB24}, nullptr, kV4L2FormatRGB24, 640, 480},
    };
    for (const Case& c : cases)
    {
        FakeDevice camera("Cam", c.offered);
        FakeSystem system;
        system.nodes = {{"/dev/video0", &camera}};
        Recorder recorder;
        // The capture is started by the constructor, so the device has already been asked for its
        // format when the checks begin. A null preset gives the session's own default, 640x480.
        Running running(system, recorder, c.preset);
        EXPECT_EQ(camera.asked.fourcc, c.format) << V4L2FormatName(c.format);
        EXPECT_EQ(camera.asked.width, c.width);
        EXPECT_EQ(camera.asked.height, c.height);
        EXPECT_TRUE(camera.streaming);
        // No frame is sent in this test, so the fake never hands a buffer back and the queue still
        // holds every one it was given.
        EXPECT_EQ(camera.queued.size(), 4u) << "four buffers queued";
        EXPECT_TRUE(running.Warnings().empty());
        // Stopped here to check the device; the destructor stops the session a second time, so
        // stopping twice has to be harmless.
        running.session->StopRunning();
        EXPECT_FALSE(camera.streaming);
    }
    // Every preset the controller names is taken.
    FakeDevice camera("Cam", {kV4L2FormatYUYV});
    FakeSystem system;
    system.nodes = {{"/dev/video0", &camera}};
    V4L2VideoCapture layer(system);
    std::unique_ptr<CaptureSession> session(layer.MakeSession());
    // The session is asked without an input and without being started, so the answer cannot depend
    // on a camera.
    for (const char* preset : {"AVCaptureSessionPresetLow", "AVCaptureSessionPresetMedium", "AVCaptureSessionPreset640x480",
                               "AVCaptureSessionPreset1280x720", "AVCaptureSessionPreset1920x1080"})
        EXPECT_TRUE(session->CanSetSessionPreset(preset)) << preset;
    // A preset with no size of its own in the layer is turned down, which shows that the answer is
    // not simply yes to everything.
    EXPECT_FALSE(session->CanSetSessionPreset("AVCaptureSessionPresetPhoto"));
}

// One output vector is used for all three formats, so each conversion must replace what the one
// before it left there.
TEST(VideoDeviceCapture, EachFormatConvertsToBgraPixelForPixel)
{
    // YUYV: four pixels a row, two rows; each pair shares its U and V.
    const int yuv[2][4][3] = {
        {{235, 128, 128}, {16, 128, 128}, {81, 90, 240}, {145, 54, 34}},
        {{41, 240, 110}, {170, 166, 16}, {126, 128, 128}, {210, 16, 146}},
    };
    V4L2Format format;
    format.fourcc = kV4L2FormatYUYV;
    format.width = 4;
    format.height = 2;
    format.bytesPerLine = 12;  // 8 bytes of pixels and 4 of padding a row
    // Filled with a value that is in none of the pixels, so a converter that walked into the
    // padding would give visibly wrong colours.
    std::vector<uint8_t> bytes(24, 0xEE);
    for (int row = 0; row < 2; ++row)
        for (int pair = 0; pair < 2; ++pair)
        {
            // Four bytes hold two pixels: row 1, pair 1 starts at 12 + 4 = 16.
            uint8_t* at = &bytes[(size_t)row * 12 + pair * 4];
            const int* left = yuv[row][2 * pair];
            const int* right = yuv[row][2 * pair + 1];
            at[0] = (uint8_t)left[0];
            at[1] = (uint8_t)left[1];
            at[2] = (uint8_t)right[0];
            // Both chroma bytes come from the left pixel. The right pixel's U and V in the table
            // are not sent, so 145, 54, 34 goes out as Y 145 with the U 90 and V 240 of its
            // neighbour.
            at[3] = (uint8_t)left[2];
        }
    std::vector<uint8_t> out;
    std::string error;
    // The last row's padding is left off: 12 bytes for the first row and 8 for the second make 20,
    // and a frame that ends with its last pixel must be accepted.
    ASSERT_TRUE(ConvertV4L2Frame(format, bytes.data(), bytes.size() - 4, out, error)) << error;
    ASSERT_EQ(out.size(), 4u * 2 * 4);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x)
        {
            const int pair = x / 2;
            int expected[4];
            // Y is the pixel's own, but U and V are taken from the pair's left pixel, matching how
            // the bytes were packed. One step of difference is allowed for rounding in the
            // converter.
            ExpectedBgra(yuv[row][x][0], yuv[row][2 * pair][1], yuv[row][2 * pair][2], expected);
            for (int channel = 0; channel < 4; ++channel)
                EXPECT_NEAR(out[((size_t)row * 4 + x) * 4 + channel], expected[channel], 1)
                    << "pixel " << x << ", " << row << " channel " << channel;
        }
    // Bytes 0 and 4 are the blue of the first two pixels, the two ends of the studio range, which
    // must come out as exactly 255 and 0.
    EXPECT_EQ(out[0], 255) << "Y 235 is white";
    EXPECT_EQ(out[4], 0) << "Y 16 is black";

    // RGB: byte for byte into B, G, R, 255, past the rows' padding.
    format.fourcc = kV4L2FormatRGB24;
    format.width = 3;
    format.height = 2;
    format.bytesPerLine = 10;
    // Three pixels take 9 bytes and each row is 10 long, so one filler byte ends each row; its
    // value, 119, is in neither row's data.
    std::vector<uint8_t> rgb(20, 0x77);
    for (int i = 0; i < 9; ++i)
    {
        rgb[(size_t)i] = (uint8_t)(10 * i + 1);
        // The first row climbs from 1 to 81 and the second falls from 200 to 144, so no two
        // samples are alike and a swapped channel, pixel or row cannot pass.
        rgb[10 + (size_t)i] = (uint8_t)(200 - 7 * i);
    }
    ASSERT_TRUE(ConvertV4L2Frame(format, rgb.data(), rgb.size(), out, error)) << error;
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x)
        {
            const uint8_t* in = &rgb[(size_t)row * 10 + x * 3];
            const uint8_t* pixel = &out[((size_t)row * 3 + x) * 4];
            EXPECT_EQ(pixel[0], in[2]);
            EXPECT_EQ(pixel[1], in[1]);
            EXPECT_EQ(pixel[2], in[0]);
            EXPECT_EQ(pixel[3], 255);
        }

    // Motion-JPEG: four flat quadrants at the highest quality come back within the codec's rounding.
    const std::vector<uint8_t> source = Quadrants(16, 16);
    // At 16x16 each quadrant is exactly one 8x8 JPEG block. No block straddles an edge, so there
    // is no ringing between colours and the small tolerance below can hold.
    const std::vector<uint8_t> jpeg = EncodeJpeg(16, 16, source);
    format.fourcc = kV4L2FormatMJPEG;
    format.width = 16;
    format.height = 16;
    // Compressed frames have no fixed row length.
    format.bytesPerLine = 0;
    ASSERT_TRUE(ConvertV4L2Frame(format, jpeg.data(), jpeg.size(), out, error)) << error;
    int worst = 0;
    for (size_t i = 0; i < 16u * 16; ++i)
    {
        // The output is B, G, R and the source R, G, B, so output byte 0 is compared with source
        // byte 2.
        worst = std::max(worst, std::abs(out[4 * i] - source[3 * i + 2]));
        worst = std::max(worst, std::abs(out[4 * i + 1] - source[3 * i + 1]));
        worst = std::max(worst, std::abs(out[4 * i + 2] - source[3 * i]));
        EXPECT_EQ(out[4 * i + 3], 255);
    }
    // One bound on the largest error over all channels, so a single bad pixel fails the test
    // without hundreds of messages.
    EXPECT_LE(worst, 3);
}

TEST(VideoDeviceCapture, BadFramesAndFormatsAreRefusedWithTheirReason)
{
    // Recognisable contents, kept through all five refusals and compared at the end.
    std::vector<uint8_t> out = {1, 2, 3};
    std::string error;
    V4L2Format format;
    format.fourcc = kV4L2FormatYUYV;
    format.width = 4;
    format.height = 2;
    // One byte short: 4 x 2 pixels at 2 bytes each need 16.
    std::vector<uint8_t> bytes(15);
    EXPECT_FALSE(ConvertV4L2Frame(format, bytes.data(), bytes.size(), out, error));
    EXPECT_EQ(error, "a 4x2 YUYV frame needs 16 bytes, the device gave 15");
    format.fourcc = kV4L2FormatMJPEG;
    // The start of a JPEG header: its first segment claims 16 bytes, but the data ends two letters
    // into it.
    bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F'};
    EXPECT_FALSE(ConvertV4L2Frame(format, bytes.data(), bytes.size(), out, error));
    EXPECT_NE(error.find("the JPEG frame does not decode"), std::string::npos) << error;
    const std::vector<uint8_t> jpeg = EncodeJpeg(16, 16, Quadrants(16, 16));
    // The stream itself is good this time; only its size disagrees with the format, which still
    // says 4x2.
    EXPECT_FALSE(ConvertV4L2Frame(format, jpeg.data(), jpeg.size(), out, error));
    EXPECT_EQ(error, "the JPEG frame is 16x16, not the format's 4x2");
    format.fourcc = kGrey;
    EXPECT_FALSE(ConvertV4L2Frame(format, bytes.data(), bytes.size(), out, error));
    EXPECT_EQ(error, "the format GREY is not one the camera layer converts");
    format.fourcc = kV4L2FormatRGB24;
    // An empty picture is refused even in a format that is converted; the text of this refusal is
    // left open.
    format.width = 0;
    EXPECT_FALSE(ConvertV4L2Frame(format, bytes.data(), bytes.size(), out, error));
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3})) << "a refused frame leaves the output as it was";
}

TEST(VideoDeviceCapture, FramesReachTheDelegateAndShortOnesAreDroppedWithOneWarning)
{
    FakeDevice camera("Cam", {kV4L2FormatRGB24});
    FakeSystem system;
    system.nodes = {{"/dev/video0", &camera}};
    Recorder recorder;
    Running running(system, recorder, "AVCaptureSessionPresetLow");
    ASSERT_TRUE(camera.streaming);
    // 82944 bytes at the Low preset's 192x144, the figure that comes back in the warning text.
    const size_t full = 192u * 144 * 3;
    std::vector<uint8_t> frame(full);
    // Neighbouring bytes differ, so the channel order is visible: the first pixel is 0, 7, 14 and
    // must arrive as 14, 7, 0.
    for (size_t i = 0; i < full; ++i)
        frame[i] = (uint8_t)(i * 7);
    camera.Send(frame);
    ASSERT_TRUE(recorder.WaitFor(1));
    std::vector<uint8_t> first;
    {
        std::lock_guard<std::mutex> hold(recorder.mutex);
        EXPECT_EQ(recorder.width, 192);
        EXPECT_EQ(recorder.height, 144);
        // Copied so that it can be compared later, after the recorder might have been overwritten.
        first = recorder.last;
    }
    ASSERT_EQ(first.size(), 192u * 144 * 4);
    EXPECT_EQ(first[0], frame[2]);
    EXPECT_EQ(first[1], frame[1]);
    EXPECT_EQ(first[2], frame[0]);
    // Two short frames: both dropped, told once; the delegate keeps the frame it had.
    camera.Send(std::vector<uint8_t>(full - 1, 9));
    camera.Send(std::vector<uint8_t>(100, 9));
    // Polls for up to about a second until the fake has handed out both frames. Handed out does
    // not mean dealt with yet, so the short sleep after it gives the capture time to drop the
    // second one.
    for (int i = 0; i < 500 && !camera.Drained(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    {
        std::lock_guard<std::mutex> hold(recorder.mutex);
        EXPECT_EQ(recorder.count, 1);
        EXPECT_EQ(recorder.last, first);
    }
    const std::vector<std::string> warnings = running.Warnings();
    // The second short frame, of 100 bytes, must add nothing; the count 82943 in the text shows
    // that the warning belongs to the first.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "Camera 'Cam' sent a frame that was dropped: a 192x144 RGB3 frame needs 82944 bytes, the device "
                           "gave 82943");
    // A good frame after them gets through.
    camera.Send(frame);
    // The count was 1, so this waits for exactly the new frame and proves that the dropped ones
    // neither stopped the capture nor used up its buffers.
    EXPECT_TRUE(recorder.WaitFor(2));
}

TEST(VideoDeviceCapture, ADeviceThatVanishesOrAnswersAnUnknownFormatIsToldOnce)
{
    {
        FakeDevice camera("Cam", {kV4L2FormatYUYV});
        FakeSystem system;
        system.nodes = {{"/dev/video0", &camera}};
        Recorder recorder;
        Running running(system, recorder);
        // YUYV takes 2 bytes a pixel, so this is one full frame at the default size. It arrives
        // first, so the device vanishes from a capture known to be working.
        camera.Send(std::vector<uint8_t>(640u * 480 * 2, 128));
        ASSERT_TRUE(recorder.WaitFor(1));
        {
            // The capture's thread reads the flag under this same mutex when it asks for a buffer.
            std::lock_guard<std::mutex> hold(camera.mutex);
            camera.vanish = true;
        }
        for (int i = 0; i < 500 && running.Warnings().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        // Leaves time for a repeated warning to appear, which the count of one would then catch.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::vector<std::string> warnings = running.Warnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_EQ(warnings[0], "Camera 'Cam' went away during capture; no more frames");
        // Declared after the running session, so it is released first and is not held while the
        // destructor stops the capture.
        std::lock_guard<std::mutex> hold(recorder.mutex);
        EXPECT_EQ(recorder.count, 1) << "the delegate keeps its last frame";
        EXPECT_EQ(recorder.last.size(), 640u * 480 * 4);
    }
    struct Case
    {
        std::vector<uint32_t> offered;
        uint32_t answer;
        const char* warning;
    } cases[] = {
        {{kGrey, V4L2FourCC('N', 'V', '1', '2')}, 0,
         "Camera 'Cam' offers no format the camera layer converts (GREY, NV12); capture not started"},
        {{kV4L2FormatYUYV}, kGrey, "Camera 'Cam' did not take the format YUYV (it set GREY); capture not started"},
    };
    for (const Case& c : cases)
    {
        FakeDevice camera("Cam", c.offered);
        // Zero leaves the fake to accept what it is asked; any other code is what it claims to
        // have set instead.
        camera.answer = c.answer;
        FakeSystem system;
        system.nodes = {{"/dev/video0", &camera}};
        Recorder recorder;
        Running running(system, recorder);
        EXPECT_FALSE(camera.streaming);
        // Read straight after construction without waiting: a capture that cannot start reports it
        // before StartRunning returns.
        EXPECT_EQ(running.Warnings(), std::vector<std::string>{c.warning});
        // Stopping a session whose capture did not start must be harmless.
        running.session->StopRunning();
        EXPECT_EQ(recorder.count, 0);
    }
}

TEST(VideoDeviceCapture, TheMachinesFirstCameraDeliversAFrame)
{
    V4L2DeviceSystem& machine = GetV4L2RealDevices();
    // Used only to see whether there is a camera; the capture below runs on a layer of its own.
    V4L2VideoCapture layer(machine);
    if (layer.VideoDevices().empty())
        GTEST_SKIP() << "no video capture device on this machine (" << machine.DevicePaths().size()
                     << " video nodes): the camera layer lists none";
    Recorder recorder;
    Running running(machine, recorder, "AVCaptureSessionPreset640x480");
    // If no frame comes within the wait, the layer's warnings are printed as the likely reason.
    ASSERT_TRUE(recorder.WaitFor(1)) << ::testing::PrintToString(running.Warnings());
    std::lock_guard<std::mutex> hold(recorder.mutex);
    // A real driver may set another size than the one asked for, so only the agreement between the
    // reported size and the bytes is checked, at 4 bytes a pixel.
    EXPECT_GT(recorder.width, 0);
    EXPECT_EQ(recorder.last.size(), (size_t)recorder.width * recorder.height * 4);
}
