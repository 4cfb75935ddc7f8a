// The promo button and the product list: frames and touch squares by screen class and corner, the
// get-more image around "dateOfLastTap", opening and closing (pause, analytics, presentation), the
// table's rows and cells, icons downloaded once per visible row and decoded, failed icons tried again
// at the next showing, and row taps with the social network's "fb://" addresses.
#include "Assets/Editor/Fennowick/Tests/CrossSellTestSupport.h"

#include <cstdio>

#include <jpeglib.h>

#include "Assets/Editor/Fennowick/IconDownloader.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/QuietApplicationDelegate.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"
#include "Runtime/Graphics/PngFile.h"

extern "C" {
// Declared by hand, so these must be kept equal to their definitions. A name with C linkage
// carries no parameter types, and the linker would accept a changed signature without a word.
void _showButton(int corner);
void _hideButton();
void _openCrossPromo();
}

using namespace CrossSellTesting;

namespace
{
// Encodes a picture of one colour in memory. Quality 100 keeps the decoded values near the given
// ones, and the progressive form writes a different frame header, which ClaimingJpeg has to find
// as well.
std::string JpegBytes(int width, int height, uint8_t red, uint8_t green, uint8_t blue, bool progressive = false)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error manager is set before jpeg_create_compress, because creating the object can
    // already report an error through it. The library's standard handler ends the process on a
    // fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    // Starting from null and 0 lets the library allocate the buffer and enlarge it as needed.
    // Pointer and size are final only after jpeg_finish_compress, and the memory is the caller's
    // to release with free.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults are derived from the input colour space, so that is set first; quality and
    // progression change what the defaults wrote and have to follow.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    if (progressive)
        jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(size_t(width) * 3);
    for (int x = 0; x < width; ++x)
        row[x * 3] = red, row[x * 3 + 1] = green, row[x * 3 + 2] = blue;
    // The library advances next_scanline with each row written, so the same row goes in once per
    // line of the picture.
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW line = row.data();
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    std::string bytes(reinterpret_cast<char*>(out), size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// The picture with its header's frame size changed to width x height: the few bytes claim what they
// do not hold.
std::string ClaimingJpeg(std::string bytes, uint16_t width, uint16_t height)
{
    // Skips the two-byte start marker and walks from segment to segment. A segment's length counts
    // its own two bytes but not the marker, hence 2 + length: a length of 16 moves on by 18. The
    // bound keeps the writes, which reach i + 8, inside the bytes.
    for (size_t i = 2; i + 9 < bytes.size();)
    {
        const uint8_t marker = uint8_t(bytes[i + 1]);
        const size_t length = (uint8_t(bytes[i + 2]) << 8) | uint8_t(bytes[i + 3]);
        // These markers open the baseline and the progressive frame header. Marker, length and one
        // precision byte take five bytes; then come height and width, high byte first, so 65500 is
        // written as 0xFF 0xDC.
        if (marker == 0xC0 || marker == 0xC2)
        {
            bytes[i + 5] = char(height >> 8), bytes[i + 6] = char(height & 0xff);
            bytes[i + 7] = char(width >> 8), bytes[i + 8] = char(width & 0xff);
            return bytes;
        }
        i += 2 + length;
    }
    // No frame header was found. The empty text then fails the size check in the decoding test, so
    // an unchanged picture cannot pass for a claiming one.
    return std::string();
}

// A PNG picture's signature and header chunk claiming width x height, then an end: no pixels.
std::string ClaimingPng(uint32_t width, uint32_t height)
{
    // A real 4 x 4 picture supplies the file, its image data included; what changes below is the
    // size in the header and the check value that covers it.
    std::vector<uint8_t> png(4 * 4 * 4, 9);
    std::string error;
    const std::string path = ::testing::TempDir() + "/claiming.png";
    EXPECT_TRUE(WritePngFile(path, png.data(), 4, 4, 4, error)) << error;
    FILE* file = std::fopen(path.c_str(), "rb");
    std::string bytes(4096, '\0');
    bytes.resize(file ? std::fread(bytes.data(), 1, bytes.size(), file) : 0);
    if (file)
        std::fclose(file);
    const uint32_t size[2] = {width, height};
    // The signature takes 8 bytes and the chunk's length and type 4 each, so the width stands at
    // bytes 16 to 19 and the height at 20 to 23, high byte first: 65500 becomes 00 00 FF DC.
    for (int k = 0; k < 2; ++k)
        for (int b = 0; b < 4; ++b)
            bytes[16 + 4 * k + b] = char(size[k] >> (24 - 8 * b));
    // The chunk's check value over its type and data, so that the claim reads as a sound header.
    uint32_t crc = 0xffffffffu;
    // Covers bytes 12 to 28, the 4 of the chunk's type and the 13 of its data. The length before
    // them is left out, and the result is stored right behind them at 29 to 32.
    for (size_t i = 12; i < 29; ++i)
    {
        crc ^= uint8_t(bytes[i]);
        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // polynomial goes in or stays out without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xffffffffu;
    for (int b = 0; b < 4; ++b)
        bytes[29 + b] = char(crc >> (24 - 8 * b));
    return bytes;
}

// Gives the tests the manager's own list and button, looked up at each call so that no reference
// outlives a replaced object, and a way to fill the list without any feed request.
class CrossSellListTest : public CrossSellTest
{
protected:
    ProductListViewController& List() { return *Manager().productListViewController; }
    AnimatedButton& Button() { return *Manager().overlayButton; }

    // A list of two categories whose icons are on the server; not fetched through the feeds, so that
    // only the list's own downloads reach the server.
    void FillList(const std::vector<std::vector<std::pair<std::string, std::string>>>& categories)
    {
        CrossSellManager& manager = Manager();
        manager.productData.clear();
        manager.productCategories.clear();
        int index = 0;
        for (const auto& category : categories)
        {
            manager.productCategories.push_back("Category " + std::to_string(index++));
            // Names and products grow together, because the controller takes a section's title
            // from one list and its rows from the other by the same index.
            manager.productData.emplace_back();
            for (const auto& [title, icon] : category)
            {
                // The other texts are derived from the title, so one word identifies a row in each
                // check: "Tapped" logs "XPROMO_Tapped".
                auto product = std::make_shared<ProductData>();
                product->entryTitle = title;
                product->entryDescription = title + " description";
                product->entryAnalyticTag = "XPROMO_" + title;
                product->entryIconURL = icon;
                product->entryURL = "https://maker.example/" + title;
                manager.productData.back().push_back(product);
            }
        }
    }
    bool Paused() const { return IsPlayerPaused() == 2; }
    std::vector<std::string> Events() const
    {
        // Kept in call order, so that comparing the names also checks the sequence of events.
        std::vector<std::string> names;
        for (const auto& call : analytics.calls)
            names.push_back(call.text);
        return names;
    }
};
} // namespace

TEST_F(CrossSellListTest, ButtonFramesAndTouchSquaresByScreenClassAndCorner)
{
    struct Case
    {
        const char* what;
        float screenWidth, screenHeight;
        int idiom;
        float windowWidth, windowHeight;
        int corner;
        ViewRect frame, touchable;
    };
    // On the small phone the margins are 50 sideways and 4 up and down: the right corners give x =
    // 480 - 34 - 50 = 396, the lower ones y = 320 - 68 - 4 = 248. The frame is twice as high as
    // wide, and the touch square is its upper half except at corner 2, where it is the lower half.
    // Corner 9 is placed like corner 3.
    const Case cases[] = {
        {"480 x 320 phone, corner 1", 320, 480, 0, 480, 320, 1, {396, 4, 34, 68}, {0, 0, 34, 34}},
        {"480 x 320 phone, corner 2", 320, 480, 0, 480, 320, 2, {50, 248, 34, 68}, {0, 34, 34, 34}},
        {"480 x 320 phone, corner 0", 320, 480, 0, 480, 320, 0, {50, 4, 34, 68}, {0, 0, 34, 34}},
        {"480 x 320 phone, corner 3", 320, 480, 0, 480, 320, 3, {396, 248, 34, 68}, {0, 0, 34, 34}},
        {"480 x 320 phone, corner 9", 320, 480, 0, 480, 320, 9, {396, 248, 34, 68}, {0, 0, 34, 34}},
        {"667-point phone, corner 1", 375, 667, 0, 667, 375, 1, {667 - 51 - 75, 6, 51, 102}, {0, 0, 51, 51}},
        {"736-point phone, corner 2", 414, 736, 0, 736, 414, 2, {75, 414 - 102 - 6, 51, 102}, {0, 51, 51, 51}},
        {"tablet, corner 1", 768, 1024, 1, 1024, 768, 1, {1024 - 82 - 128, 10, 82, 164}, {0, 0, 82, 82}},
        {"tablet, corner 2", 768, 1024, 1, 1024, 768, 2, {128, 768 - 164 - 10, 82, 164}, {0, 82, 82, 82}},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        // Without the reset, a case at the corner already in use would merely show the button and
        // keep the frame of the case before. Screen and window are set before _showButton, which
        // computes the frame from them.
        ResetManager(Manager());
        UsePhone(entry.screenWidth, entry.screenHeight, entry.idiom);
        g_WindowWidth = entry.windowWidth, g_WindowHeight = entry.windowHeight;
        _showButton(entry.corner);
        EXPECT_EQ(Button().Frame(), entry.frame);
        EXPECT_EQ(Button().touchableArea, entry.touchable);
        EXPECT_FALSE(Button().IsHidden());
        EXPECT_EQ(Button().Superview(), &g_RootController);
        EXPECT_DOUBLE_EQ(Button().animationDuration, 1.75);
        EXPECT_EQ(Button().animationRepeatCount, 0);
        EXPECT_TRUE(Button().IsAnimating());
        EXPECT_TRUE(Button().TransformIsIdentity());
    }
}

TEST_F(CrossSellListTest, OnlyTouchesInTheTouchSquareHitTheButtonAndATapOpensTheList)
{
    _showButton(1);
    PlatformTouch touch;
    touch.identity = 7;
    // The button's frame starts at (396, 4), so this point is (4, 6) inside it, within the 34 x 34
    // square.
    touch.windowX = 400, touch.windowY = 10;
    EXPECT_TRUE(Button().HitTest(touch));
    // Inside the frame (396, 4, 34, 68) but below its square.
    touch.windowY = 50;
    // 50 is 46 below the top of the frame: still within its height of 68, but past the 34 of the
    // square. The next point, x = 390, lies 6 to the left of the frame.
    EXPECT_FALSE(Button().HitTest(touch));
    touch.windowX = 390, touch.windowY = 10;
    EXPECT_FALSE(Button().HitTest(touch));
    _hideButton();
    touch.windowX = 400;
    EXPECT_FALSE(Button().HitTest(touch)) << "a hidden button";

    ResetManager(Manager());
    _showButton(2);
    // At corner 2 the frame starts at y = 248 and its square covers the lower half, 34 to 68. A
    // touch 40 down hits; one at 250 is 2 down and misses.
    touch.windowX = 55, touch.windowY = 248 + 40;
    EXPECT_TRUE(Button().HitTest(touch));
    touch.windowY = 250;
    EXPECT_FALSE(Button().HitTest(touch));

    // Systems after 5 leave the start of a touch alone; its end taps at once.
    touch.windowY = 248 + 40;
    Button().touchesBegan(touch);
    EXPECT_EQ(Button().PassedOnTouchStarts(), 0);
    Button().touchesEnded(touch);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(List().IsPresented());
}

// The engine's touch input hands the button the touches that land in its square, as the window
// system would: a press and release there opens the list; one beside it is the game's.
TEST_F(CrossSellListTest, APressThroughTheTouchInputOnTheButtonsSquareOpensTheList)
{
    _showButton(1);
    // Sends a began and an ended event for one finger. The event points at locals of the current
    // loop turn, which live until ProcessTouchEvent has returned.
    const auto press = [](uintptr_t identity, float x, float y) {
        for (int phase : {kTouchBegan, kTouchEnded})
        {
            PlatformTouch touch;
            touch.identity = identity;
            touch.phase = phase;
            touch.windowX = x;
            touch.windowY = y;
            touch.tapCount = 1;
            uintptr_t all[1] = {identity};
            PlatformTouchEvent event;
            event.changed = &touch;
            event.changedCount = 1;
            event.allTouches = all;
            event.allCount = 1;
            ProcessTouchEvent(event);
        }
    };
    // In the frame (396, 4, 34, 68), below the touch square.
    press(21, 400, 50);
    EXPECT_FALSE(List().IsPresented());
    // A new identity makes this a touch of its own, independent of the press that missed.
    press(22, 400, 10);
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(List().IsPresented());
}

TEST_F(CrossSellListTest, GetMoreImageAroundTheDateOfLastTap)
{
    CrossSellManager& manager = Manager();
    // Never opened: get-more, until the list has been opened and closed.
    _showButton(1);
    EXPECT_EQ(manager._emotionalState, 1);
    EXPECT_EQ(Button().animationImages, manager.sadAnim);
    EXPECT_EQ(manager.sadAnim, (std::vector<std::string>{"CrossSellAssets.bundle/Resources/PromoShield_GetMore.png"}));
    // Opening and closing is the step that stores the date; the button placed afterwards changes
    // to the other image because that date is now recent.
    _openCrossPromo();
    List().doneButtonPressed();
    EXPECT_EQ(manager._emotionalState, 0);
    EXPECT_EQ(Button().animationImages, manager.happyAnim);
    // The time is kept as text in seconds with three decimals, and the cases below measure from
    // this value.
    EXPECT_EQ(PlayerPrefs::GetString(CrossSellManager::kDateOfLastTapKey), "1000000000.000");

    struct Case
    {
        double secondsAgo;
        int state;
    };
    // The limit is one day, and the comparison is strict: exactly 86400 seconds after the tap the
    // state is still 0, and at 86401 it is 1.
    for (const Case& entry : {Case{86401.0, 1}, Case{86400.0, 0}, Case{0.0, 0}, Case{90000.5, 1}})
    {
        SCOPED_TRACE(entry.secondsAgo);
        ResetManager(manager);
        // The clock moves and the stored date stays at 1000000000, so these cases also rely on
        // ResetManager leaving that date in the preferences.
        g_Now = 1.0e9 + entry.secondsAgo;
        _showButton(0);
        EXPECT_EQ(manager._emotionalState, entry.state);
    }
    // A stored value that is no time counts as missing.
    ResetManager(manager);
    PlayerPrefs::SetString(CrossSellManager::kDateOfLastTapKey, "yesterday");
    _showButton(0);
    EXPECT_EQ(manager._emotionalState, 1);
}

TEST_F(CrossSellListTest, ShowingAtTheCurrentCornerOnlyShowsIt)
{
    g_Now = 1.0e9;
    _showButton(1);
    EXPECT_EQ(Manager()._emotionalState, 1);
    _hideButton();
    EXPECT_TRUE(Button().IsHidden());
    // With a tap dated at the present moment, choosing the image afresh would give state 0. That
    // the state stays 1 shows that the same corner skips the choice.
    PlayerPrefs::SetString(CrossSellManager::kDateOfLastTapKey, "1000000000");
    _showButton(1);
    EXPECT_FALSE(Button().IsHidden());
    EXPECT_EQ(Manager()._emotionalState, 1) << "placing again at the same corner chose the image again";
    EXPECT_EQ(Manager().currentButtonCorner, 1);
    // A rotation places it again.
    g_Orientation = 1;
    // A rotation has to compute the frame anew although the corner is the same. In portrait the
    // window is 320 wide, so the right corner gives x = 320 - 34 - 50 = 236.
    Manager().onRotation();
    EXPECT_EQ(Button().Frame(), (ViewRect{320 - 34 - 50, 4, 34, 68}));
}

TEST_F(CrossSellListTest, OpeningPausesLogsAndPresentsAndDoneResumesLogsAndShowsTheButton)
{
    _showButton(1);
    // Opening refreshes the feeds. A readable but empty feed 2 lets that refresh run to its end
    // without adding rows or icon downloads.
    ServeIndex("/files/feed2.json");
    Serve("feed2.json", "[]");
    _openCrossPromo();
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(Manager().isDownloadingAppList()) << "the feeds are refreshed";
    EXPECT_EQ(Events(), (std::vector<std::string>{"XPROMO_OPENED"}));
    EXPECT_TRUE(Button().IsHidden());
    EXPECT_TRUE(List().IsPresented());
    EXPECT_EQ(List().PresentingController(), &g_RootController);
    EXPECT_EQ(List().modalTransitionStyle, 0);
    ASSERT_TRUE(PumpUntilIdle());
    List().doneButtonPressed();
    EXPECT_FALSE(Paused());
    EXPECT_EQ(Events(), (std::vector<std::string>{"XPROMO_OPENED", "XPROMO_CLOSED"}));
    EXPECT_FALSE(Button().IsHidden());
    EXPECT_FALSE(List().IsPresented());
    // Closing brings the button back at the corner where it was placed before.
    EXPECT_EQ(Button().Frame(), (ViewRect{396, 4, 34, 68}));
}

TEST_F(CrossSellListTest, OpeningWithTheButtonNeverShownShowsItUnplacedWhenClosed)
{
    // With no _showButton before it, nothing has placed the button or given it a parent view.
    // Closing still unhides it, which is why the checks below find it visible, without a superview
    // and with the corner still at 4.
    _openCrossPromo();
    EXPECT_TRUE(Paused());
    EXPECT_TRUE(List().IsPresented());
    ASSERT_TRUE(PumpUntilIdle());
    List().doneButtonPressed();
    EXPECT_FALSE(Paused());
    EXPECT_FALSE(Button().IsHidden());
    EXPECT_EQ(Button().Superview(), nullptr);
    EXPECT_EQ(Manager().currentButtonCorner, 4);
}

TEST_F(CrossSellListTest, TheTableShapeThePlaceholderRowAndTheCellLayout)
{
    ProductListViewController& list = List();
    // No categories: one placeholder row.
    Manager().gettingAppList = true;
    // Set by hand, because the list is not presented in this test and PresentFrom is what
    // otherwise measures the window.
    list.tableWidth = 480;
    list.viewDidLoad();
    EXPECT_EQ(list.rowHeight, 150.0f);
    EXPECT_EQ(list.numberOfSectionsInTableView(), 1);
    EXPECT_EQ(list.numberOfRowsInSection(0), 1);
    EXPECT_EQ(list.titleForHeaderInSection(0), "");
    ProductCell& loading = list.cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(loading.reuseIdentifier, "PlaceholderCell");
    EXPECT_EQ(loading.titleText, "Loading...");
    EXPECT_EQ(loading.backgroundImagePath, "row_bg-ipad.png");
    EXPECT_FALSE(list.scrollEnabled);
    Manager().gettingAppList = false;
    // The kind of cell has not changed, so this is the same object as loading with a new text. Its
    // earlier text therefore had to be checked before this call.
    ProductCell& failed = list.cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(failed.titleText, "Could not connect to server. Please check internet connection.");
    EXPECT_TRUE(failed.titleWordWrap);
    EXPECT_EQ(failed.titleLines, 0);

    FillList({{{"Ostrak", ""}, {"Kovix", ""}}, {{"Brixom", ""}}});
    EXPECT_EQ(list.numberOfSectionsInTableView(), 2);
    EXPECT_EQ(list.numberOfRowsInSection(0), 2);
    EXPECT_EQ(list.numberOfRowsInSection(1), 1);
    EXPECT_EQ(list.titleForHeaderInSection(1), "Category 1");
    // The row gets a product cell now. Scrolling, which the placeholder had switched off, comes
    // back with it.
    ProductCell& phone = list.cellForRowAtIndexPath({0, 1});
    EXPECT_EQ(phone.reuseIdentifier, "ProductCell");
    EXPECT_TRUE(list.scrollEnabled);
    EXPECT_EQ(phone.titleText, "Kovix");
    EXPECT_EQ(phone.detailText, "Kovix description");
    EXPECT_EQ(phone.backgroundImagePath, "CrossSellAssets.bundle/Resources/row_bg-ipad.png");
    EXPECT_FLOAT_EQ(phone.imageContentScaleFactor, 0.95f);
    // The 80-point image is centred in the 150-point row, (150 - 80) / 2 = 35. The texts begin at
    // x = 100 and are 480 - 120 = 360 wide, which leaves 20 at the right; the description takes
    // the height the title leaves, less 10 above and below.
    EXPECT_EQ(phone.imageFrame, (ViewRect{10, 35, 80, 80}));
    EXPECT_EQ(phone.titleFrame, (ViewRect{100, 10, 480 - 120, ProductCell::kTitleHeight}));
    EXPECT_EQ(phone.detailFrame, (ViewRect{100, 10 + ProductCell::kTitleHeight, 480 - 120,
                                           150 - ProductCell::kTitleHeight - 20}));
    EXPECT_EQ(phone.detailLines, 0);

    UsePhone(768, 1024, 1);
    // The row height is chosen in viewDidLoad, so the new screen class takes effect only after
    // this call.
    list.viewDidLoad();
    EXPECT_EQ(list.rowHeight, 125.0f);
    list.tableWidth = 1024;
    ProductCell& tablet = list.cellForRowAtIndexPath({1, 0});
    // The same centring in a 125-point row: (125 - 100) / 2 = 12.5. The texts begin at 125 and are
    // 1024 - 150 = 874 wide, which leaves 25 at the right.
    EXPECT_EQ(tablet.imageFrame, (ViewRect{12.5f, 12.5f, 100, 100}));
    EXPECT_EQ(tablet.titleFrame.x, 125.0f);
    EXPECT_EQ(tablet.titleFrame.width, 1024.0f - 150.0f);
    EXPECT_EQ(tablet.detailFrame.width, 1024.0f - 150.0f);
    EXPECT_EQ(tablet.detailLines, 5);
    EXPECT_TRUE(tablet.detailTruncatesTail);
}

TEST_F(CrossSellListTest, EachVisibleRowsIconIsFetchedOnceAndDecoded)
{
    // Width and height differ, so swapping them while decoding would be noticed.
    std::vector<uint8_t> png(6 * 4 * 4);
    for (size_t i = 0; i < png.size(); i += 4)
        png[i] = 200, png[i + 1] = 10, png[i + 2] = 20, png[i + 3] = 255;
    std::string error;
    ASSERT_TRUE(WritePngFile(s_Folder + "/icon-o.png", png.data(), 6, 4, 4, error)) << error;
    Serve("icon-k.jpg", JpegBytes(16, 8, 0, 0, 255));
    // The query makes a separate address for the same file, so the requests of the two rows that
    // share it can be counted apart.
    FillList({{{"Ostrak", Url("/files/icon-o.png")}, {"Kovix", Url("/files/icon-k.jpg")}},
              {{"Brixom", Url("/files/icon-o.png?second")}}});
    List().PresentFrom(&g_RootController);
    // PresentFrom alone starts all three, one per row, before any pumping: the presented table
    // asks for each row's cell at once.
    EXPECT_EQ(List().currentDownloads().size(), 3u);
    EXPECT_TRUE(IndicatorOn());
    ASSERT_TRUE(PumpUntil([&] { return List().currentDownloads().empty(); }));
    // Each finished icon reloads the table. The extra rounds let a request repeated by such a
    // reload reach the server, where the counts below would show it.
    for (int i = 0; i < 10; ++i)
        client.Pump(), client.Wait(5);
    EXPECT_EQ(RequestsFor("/files/icon-o.png"), 1);
    EXPECT_EQ(RequestsFor("/files/icon-k.jpg"), 1);
    EXPECT_EQ(RequestsFor("/files/icon-o.png?second"), 1);
    const auto& ostrak = Manager().productData[0][0]->entryIcon;
    ASSERT_NE(ostrak, nullptr);
    EXPECT_EQ(ostrak->width, 6);
    EXPECT_EQ(ostrak->height, 4);
    EXPECT_EQ(ostrak->rgba[0], 200);
    EXPECT_EQ(ostrak->rgba[1], 10);
    const auto& kovix = Manager().productData[0][1]->entryIcon;
    ASSERT_NE(kovix, nullptr);
    EXPECT_EQ(kovix->width, 16);
    EXPECT_EQ(kovix->height, 8);
    // JPEG loses a little, so blue is checked within bounds: red below 8 and blue above 247
    // instead of exactly 0 and 255. The format has no alpha, so the decoder has to fill in 255.
    EXPECT_LT(kovix->rgba[0], 8);
    EXPECT_GT(kovix->rgba[2], 247);
    EXPECT_EQ(kovix->rgba[3], 255);
    const ProductCell* cell = List().VisibleCell({0, 1});
    ASSERT_NE(cell, nullptr);
    // Compares pointers: the cell shares the record's icon and holds no copy of the pixels.
    EXPECT_EQ(cell->image, kovix);
    EXPECT_FALSE(IndicatorOn());
}

TEST_F(CrossSellListTest, AFailedIconIsTriedAgainAtTheNextShowingNotWithinOne)
{
    std::vector<uint8_t> png(4 * 4 * 4, 255);
    std::string error;
    ASSERT_TRUE(WritePngFile(s_Folder + "/icon-ok.png", png.data(), 4, 4, 4, error)) << error;
    Serve("not-a-picture.png", "GIF89a and no more");
    // One row fails with a 404, one arrives, and one arrives but cannot be decoded. The good icon
    // causes a reload that visits the failed rows again, and the marks in m_FailedThisShowing have
    // to stop them.
    FillList({{{"Missing", Url("/missing")}, {"Ok", Url("/files/icon-ok.png")}, {"Garbled", Url("/files/not-a-picture.png")}}});
    List().PresentFrom(&g_RootController);
    ASSERT_TRUE(PumpUntil([&] { return List().currentDownloads().empty(); }));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(RequestsFor("/missing"), 1) << "the other icon's reload tried the failed row again";
    EXPECT_EQ(RequestsFor("/files/not-a-picture.png"), 1);
    EXPECT_EQ(Manager().productData[0][0]->entryIcon, nullptr);
    EXPECT_EQ(Manager().productData[0][2]->entryIcon, nullptr);
    EXPECT_NE(Manager().productData[0][1]->entryIcon, nullptr);
    EXPECT_FALSE(IndicatorOn());
    List().Dismiss();
    // Presenting again clears the marks, so the missing icon gets one more request, while the good
    // one is already in its record and gets none.
    List().PresentFrom(&g_RootController);
    ASSERT_TRUE(PumpUntil([&] { return List().currentDownloads().empty(); }));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_EQ(RequestsFor("/missing"), 2);
    EXPECT_EQ(RequestsFor("/files/icon-ok.png"), 1) << "an icon that arrived is kept in its record";
}

TEST_F(CrossSellListTest, IconsFromOtherSchemesOrAboveTheLimitAreRefused)
{
    std::vector<uint8_t> png(64 * 64 * 4, 7);
    std::string error;
    ASSERT_TRUE(WritePngFile(s_Folder + "/icon-big.png", png.data(), 64, 64, 4, error)) << error;
    CrossPromotionRecord record = GetCrossPromotionRecord();
    // Cut to 200 bytes, so that a picture that is sound in itself is refused for its size.
    record.maximumDownloadBytes = 200;
    SetCrossPromotionRecord(record);
    ConsoleLines log;
    FillList({{{"File", "file:///etc/passwd"}, {"Ftp", "ftp://127.0.0.1/icon.png"}, {"Bare", "icon.png"},
               {"Big", Url("/files/icon-big.png")}}});
    List().PresentFrom(&g_RootController);
    // Ends only when the refused rows have left the downloads too, so an address turned down
    // before any request must still be reported as a failure.
    ASSERT_TRUE(PumpUntil([&] { return List().currentDownloads().empty(); }));
    for (const char* refused : {"'file:///etc/passwd'", "'ftp://127.0.0.1/icon.png'", "'icon.png'"})
        EXPECT_TRUE(log.Contains(refused)) << refused << ": " << ::testing::PrintToString(log.Get());
    EXPECT_TRUE(log.Contains("Error: CrossSellManager - icon too large")) << ::testing::PrintToString(log.Get());
    for (const auto& product : Manager().productData[0])
        EXPECT_EQ(product->entryIcon, nullptr) << product->entryTitle;
    EXPECT_FALSE(IndicatorOn());
}

TEST_F(CrossSellListTest, ARowTapLogsItsTagAndOpensItsAddress)
{
    struct Case
    {
        const char* address;
        bool appInstalled;
        const char* opened;
    };
    // A null address means that nothing may be opened and that the log has to quote the one
    // refused. In the rewritten cases the site's address is followed by the digits after the last
    // slash if they reach the end, and by nothing otherwise.
    const Case cases[] = {
        {"https://maker.example/ostrak", false, "https://maker.example/ostrak"},
        {"fb://profile/123", false, "https://social.example/123"},
        {"fb://profile/abc", false, "https://social.example"},
        {"fb://profile/12/x34", false, "https://social.example"},
        // The application would take these; this system opens only web addresses, so the unchanged
        // address is refused.
        {"fb://profile/123", true, nullptr},
        {"FB://profile/123", false, nullptr},
        {"itms-apps://maker.example/1", false, nullptr},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.address);
        g_CanOpenApp = entry.appInstalled;
        FillList({{{"Tapped", ""}}});
        Manager().productData[0][0]->entryURL = entry.address;
        analytics.calls.clear();
        opener.opened.clear();
        ConsoleLines log;
        List().didSelectRowAtIndexPath({0, 0});
        // The tag is logged before the address is looked at, so taps on refused addresses count as
        // well.
        ASSERT_EQ(Events(), (std::vector<std::string>{"XPROMO_Tapped"}));
        if (entry.opened)
            EXPECT_EQ(opener.opened, (std::vector<std::string>{entry.opened}));
        else
        {
            EXPECT_TRUE(opener.opened.empty());
            EXPECT_TRUE(log.Contains(std::string("'") + entry.address + "'")) << ::testing::PrintToString(log.Get());
        }
    }
    // An empty list: a tap on the placeholder does nothing.
    Manager().productData.clear();
    Manager().productCategories.clear();
    analytics.calls.clear();
    List().didSelectRowAtIndexPath({0, 0});
    EXPECT_TRUE(analytics.calls.empty());
}

namespace
{
// Supplies the delegate that an Application needs, without any behaviour beyond its base class.
class QuietDelegate final : public QuietApplicationDelegate
{
public:
    QuietDelegate() : QuietApplicationDelegate(30) {}
};
} // namespace

TEST_F(CrossSellListTest, AStatusBarTurnPlacesBothButtonsAgain)
{
    QuietDelegate delegate;
    Application application(delegate);
    // Set before the buttons are placed, so that the later turn to 1 is a change for the
    // application to post.
    application.SetStatusBarOrientation(3);
    _showButton(1);
    Manager().createAndAddFBButtonAtCorner(1, &g_RootController);
    Manager().setFBButtonVisible(true);
    EXPECT_EQ(Button().Frame(), (ViewRect{396, 4, 34, 68}));
    // The status bar turns to portrait: the application posts the change once.
    g_Orientation = 1;
    // g_Orientation has to change before this call, because the buttons are placed while it runs.
    // In the 320-point width the promo button gets x = 320 - 34 - 50 = 236 and the other 320 - 34
    // - 8 = 278.
    application.SetStatusBarOrientation(1);
    EXPECT_EQ(Button().Frame(), (ViewRect{320 - 34 - 50, 4, 34, 68}));
    EXPECT_EQ(Manager().fbLikeButtonWebView->Frame(), (ViewRect{320 - 34 - 8, 50, 34, 60}));
}

TEST_F(CrossSellListTest, AMissingSoundOfTheResourcesIsNotPrepared)
{
    ConsoleLines log;
    // A missing file is reported in the log and answered with null, so callers have to test the
    // result before they play it.
    EXPECT_EQ(Manager().soundNamed("no-such-sound.wav"), nullptr);
    EXPECT_TRUE(log.Contains("Sound file 'no-such-sound.wav' doesn't exist at '")) << ::testing::PrintToString(log.Get());
}

// An icon's header may claim 65,500 pixels a side from a few hundred bytes: the decoders refuse it
// from the header, before the pixels (12.9 GB) or the library's buffers for them are allocated. Run
// under a memory cap far below the claim.
TEST(IconDecodeTest, HeadersClaimingMoreThanAnIconAreRefusedBeforeTheirPixels)
{
    // Both kinds are needed, because a progressive picture makes the library hold coefficients for
    // the whole picture, so its own buffers would grow with the claimed size even if no pixels
    // were asked for.
    const std::string baseline = JpegBytes(16, 16, 9, 9, 9);
    const std::string progressive = JpegBytes(16, 16, 9, 9, 9, true);
    // The cap is 2048 x 2048 = 4194304 pixels. 2049 x 2048 is 4196352, so the third case passes it
    // by a single column and tests the boundary itself.
    const struct
    {
        const char* what;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"baseline JPEG", ClaimingJpeg(baseline, 65500, 65500), "the JPEG picture claims 65500 x 65500 pixels, more than an icon's 4194304"},
        {"progressive JPEG", ClaimingJpeg(progressive, 65500, 65500), "the JPEG picture claims 65500 x 65500 pixels, more than an icon's 4194304"},
        {"JPEG one pixel past the cap", ClaimingJpeg(baseline, 2049, 2048), "the JPEG picture claims 2049 x 2048 pixels, more than an icon's 4194304"},
        {"PNG", ClaimingPng(65500, 65500), "a PNG picture of 65500 x 65500 pixels is more than 4194304 pixels"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Catches the empty text that ClaimingJpeg returns when it finds no frame header.
        ASSERT_GT(c.bytes.size(), 24u);
        const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
        // 64u << 20 is 67108864 bytes. The function answers with an empty text when the picture
        // was refused for the expected reason; "decoded" or a different message tells what
        // happened instead.
        const std::string fault = BoundedMemory::Run(64u << 20, [&]() -> std::string {
            std::string error;
            if (IconDownloader::DecodeIcon(bytes, error))
                return "decoded";
            return error == c.message ? std::string() : "refused with \"" + error + "\"";
        });
        EXPECT_EQ(fault, "");
    }
    // The same pictures at their true size still decode.
    for (const std::string* picture : {&baseline, &progressive})
    {
        std::string error;
        // A decoder that refused everything would pass the loop above; these two pictures rule
        // that out.
        const auto icon = IconDownloader::DecodeIcon(std::vector<uint8_t>(picture->begin(), picture->end()), error);
        ASSERT_NE(icon, nullptr) << error;
        EXPECT_EQ(icon->width, 16);
    }
}

TEST(AnimatedButtonTest, OnlyThePlainStartTakesItsBoundsAsTheTouchableArea)
{
    AnimatedButton plain;
    EXPECT_TRUE(plain.UserInteractionEnabled());
    EXPECT_EQ(plain.touchableArea, ViewRect{});
    AnimatedButton framed(ViewRect{10, 20, 30, 40});
    EXPECT_TRUE(framed.UserInteractionEnabled());
    EXPECT_EQ(framed.Frame(), (ViewRect{10, 20, 30, 40}));
    // Giving a frame does not set the touch area, so this button of 30 x 40 takes no touch at (5,
    // 5) until someone assigns touchableArea.
    EXPECT_EQ(framed.touchableArea, ViewRect{});
    EXPECT_FALSE(framed.pointInside(5, 5));
    AnimatedButton pictured(std::string("PromoShield.png"));
    EXPECT_TRUE(pictured.UserInteractionEnabled());
    // A single picture name becomes a list of one image, the same member that holds the frames of
    // an animation.
    EXPECT_EQ(pictured.animationImages, std::vector<std::string>{"PromoShield.png"});
}
