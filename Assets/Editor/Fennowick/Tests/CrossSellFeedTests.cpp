// The two feeds against the test server on 127.0.0.1: feed 1 names this application's feed 2, which
// fills the categories in feed order; the Part's outcome and message for each failure; outside input
// of the wrong shape skipped, never stored; one connection slot, whose fetch in flight is cancelled by
// the next; the network-activity indicator off after every fetch, failed ones included.
#include "Assets/Editor/Fennowick/Tests/CrossSellTestSupport.h"

#include <nlohmann/json.hpp>

#include "Assets/Editor/Fennowick/FeedJSON.h"

using namespace CrossSellTesting;

namespace
{
// Uneven sizes, three products and one, make a swapped category or row show up. Kovix leaves out
// "icon_url", so the empty default for a missing member is covered by the same text.
const char* kTwoCategories = R"([
  {"title": "Arcade", "entries": [
    {"title": "Ostrak", "description": "Fly", "analytics_tag": "XPROMO_OSTRAK", "icon_url": "http://127.0.0.1:1/o.png", "url": "https://maker.example/ostrak"},
    {"title": "Kovix", "description": "Dig", "analytics_tag": "XPROMO_KOVIX", "url": "https://maker.example/kovix"},
    {"title": "Skyrax", "description": "Shoot", "analytics_tag": "XPROMO_SKYRAX", "icon_url": "http://127.0.0.1:1/s.png", "url": "https://maker.example/skyrax"}]},
  {"title": "Puzzles", "entries": [
    {"title": "Brixom", "description": "Stack", "analytics_tag": "XPROMO_BRIXOM", "icon_url": "http://127.0.0.1:1/b.png", "url": "fb://profile/42"}]}
])";

// Gives the feed tests a known good list to start from, so that a later failure can be seen to
// keep or replace it, and a short way to compare the product titles of one category in order.
class CrossSellFeedTest : public CrossSellTest
{
protected:
    std::vector<std::string> Titles(int category)
    {
        std::vector<std::string> titles;
        // at() throws when the category does not exist, so a list that came out too short fails
        // the test instead of being read past its end.
        for (const auto& product : Manager().productData.at(category))
            titles.push_back(product->entryTitle);
        return titles;
    }
    // Fills the list from kTwoCategories.
    void LoadTwoCategories()
    {
        // Both files have to be in place before getProductURL, since feed 2 is fetched as soon as
        // feed 1 has named it.
        ServeIndex("/files/feed2.json");
        Serve("feed2.json", kTwoCategories);
        Manager().getProductURL();
        // A failed ASSERT returns from this helper alone; the test that called it carries on with
        // whatever list there is.
        ASSERT_TRUE(PumpUntil([] { return Manager().productCategories.size() == 2; }));
        ASSERT_TRUE(PumpUntilIdle());
    }
};
} // namespace

TEST_F(CrossSellFeedTest, Feed1ThenFeed2FillTwoCategoriesOfThreeAndOneInFeedOrder)
{
    // Created before the fetch, so that it catches the line logged when the list arrives.
    ConsoleLines log;
    ServeIndex("/files/feed2.json");
    Serve("feed2.json", kTwoCategories);
    CrossSellManager& manager = Manager();
    manager.getProductURL();
    // Checked before any pumping: the flag and the indicator go on with the start of the fetch,
    // not with its reply.
    EXPECT_TRUE(manager.isDownloadingAppList());
    EXPECT_TRUE(IndicatorOn());
    EXPECT_EQ(manager.appProductURL, Url("/files/feed1.json"));
    ASSERT_TRUE(PumpUntil([&] { return manager.productCategories.size() == 2; }));
    EXPECT_FALSE(manager.isDownloadingAppList());
    EXPECT_FALSE(IndicatorOn());
    EXPECT_EQ(manager.productListFeed, Url("/files/feed2.json"));
    EXPECT_EQ(manager.productCategories, (std::vector<std::string>{"Arcade", "Puzzles"}));
    EXPECT_EQ(Titles(0), (std::vector<std::string>{"Ostrak", "Kovix", "Skyrax"}));
    EXPECT_EQ(Titles(1), (std::vector<std::string>{"Brixom"}));
    const ProductData& ostrak = *manager.productData[0][0];
    EXPECT_EQ(ostrak.entryDescription, "Fly");
    EXPECT_EQ(ostrak.entryAnalyticTag, "XPROMO_OSTRAK");
    EXPECT_EQ(ostrak.entryIconURL, "http://127.0.0.1:1/o.png");
    EXPECT_EQ(ostrak.entryURL, "https://maker.example/ostrak");
    EXPECT_EQ(manager.productData[0][1]->entryIconURL, "") << "an entry without an icon address";
    EXPECT_EQ(RequestsFor("/files/feed1.json"), 1);
    EXPECT_EQ(RequestsFor("/files/feed2.json"), 1);
    EXPECT_EQ(RequestsFor("/files/other.json"), 0);
    // Kovix has no icon address, which leaves the empty place between two commas in the expected
    // line.
    EXPECT_TRUE(log.Contains("CrossSellManager: product list of 2 categories: Arcade (3), Puzzles (1); icons: "
                             "http://127.0.0.1:1/o.png, , http://127.0.0.1:1/s.png, http://127.0.0.1:1/b.png"))
        << ::testing::PrintToString(log.Get());
}

TEST_F(CrossSellFeedTest, Feed1ThatNamesNoUsableAddressStopsTheChainAndKeepsTheList)
{
    // A list has to be there first, or keeping it could not be told from never having had one.
    LoadTwoCategories();
    struct Case
    {
        const char* what;
        const char* path;
        std::string body;
        const char* message;
    };
    // A null message asks for a log without the word "Error". The empty address is the one case
    // with a message: its member exists and is a text, unlike the missing member, the array and
    // the unreadable bodies.
    const Case cases[] = {
        {"no member for this application", "/files/feed1.json", R"({"com.other.app": "http://127.0.0.1:1/x"})", nullptr},
        {"the empty address", "/files/feed1.json", R"({"com.maker.arcade": ""})", "Error - need to call getProductURL first."},
        {"a member that is no text", "/files/feed1.json", R"({"com.maker.arcade": ["http://127.0.0.1:1/x"]})", nullptr},
        {"a root of the wrong kind", "/files/feed1.json", R"(["com.maker.arcade"])", nullptr},
        {"a body that is not JSON", "/files/feed1.json", "<html>not json</html>", nullptr},
        {"a 404", "/missing", "", nullptr},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        // The 404 case asks for a different path, so it needs no file of its own.
        if (std::string(entry.path) == "/files/feed1.json")
            Serve("feed1.json", entry.body);
        // The record is read, changed in one member and stored whole, which leaves its other
        // settings as they were.
        CrossPromotionRecord record = GetCrossPromotionRecord();
        record.feedAddress = Url(entry.path);
        SetCrossPromotionRecord(record);
        // Requests are counted from this mark on, so the fetches of LoadTwoCategories and of
        // earlier cases are left out. The single request allowed below is the one for feed 1.
        s_Server->MarkLog();
        ConsoleLines log;
        Manager().getProductURL();
        ASSERT_TRUE(PumpUntil([] { return !Manager().isDownloadingAppList(); }));
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(s_Server->ReadRequests().size(), 1u) << "no feed-2 fetch";
        // LoadTwoCategories had set this address. It must be empty again, or a later loadProducts
        // could fetch a feed that the latest index no longer names.
        EXPECT_EQ(Manager().productListFeed, "");
        EXPECT_EQ(Manager().productCategories, (std::vector<std::string>{"Arcade", "Puzzles"}));
        EXPECT_FALSE(IndicatorOn());
        if (entry.message)
            EXPECT_TRUE(log.Contains(entry.message)) << ::testing::PrintToString(log.Get());
        else
            EXPECT_FALSE(log.Contains("Error")) << ::testing::PrintToString(log.Get());
    }
}

TEST_F(CrossSellFeedTest, FailedConnectionsLogTheirErrorWithOneBlankAndSwitchTheIndicatorOff)
{
    LoadTwoCategories();
    // The first address names a port where no server is expected to answer; the two others reach
    // the test server and fail there. All three must end with the same kind of log line.
    for (const std::string& address : {std::string("http://127.0.0.1:1/feeds/products.json"), Url("/bad/short"),
                                       Url("/bad/reset")})
    {
        SCOPED_TRACE(address);
        CrossPromotionRecord record = GetCrossPromotionRecord();
        record.feedAddress = address;
        SetCrossPromotionRecord(record);
        ConsoleLines log;
        // Emptied so that the comparison below covers this fetch alone: one switch on, then one
        // off. Looking at the final state would miss an extra change in between.
        g_Indicator.clear();
        Manager().getProductURL();
        EXPECT_TRUE(Manager().isDownloadingAppList());
        ASSERT_TRUE(PumpUntil([] { return !Manager().isDownloadingAppList(); }));
        EXPECT_EQ(g_Indicator, (std::vector<bool>{true, false}));
        bool found = false;
        // The prefix has 26 characters and the ending, a blank and a line feed, has 2, so a line
        // longer than 28 holds at least one character of error text. The last comparison rules out
        // a second blank before the ending.
        for (const std::string& line : log.Get())
            if (line.rfind("Error: CrossSellManager - ", 0) == 0 && line.size() > 28 &&
                line.compare(line.size() - 2, 2, " \n") == 0 && line[line.size() - 3] != ' ')
                found = true;
        EXPECT_TRUE(found) << ::testing::PrintToString(log.Get());
        EXPECT_EQ(Manager().productCategories.size(), 2u);
    }
}

TEST_F(CrossSellFeedTest, AddressesThatAreNotWebAddressesAreRefusedBeforeAnyConnection)
{
    // Two schemes that are not web schemes, an address with no scheme at all, and a web scheme
    // with no host after it.
    for (const char* address : {"file:///etc/passwd", "ftp://127.0.0.1/feed.json", "127.0.0.1/feed.json", "http://"})
    {
        SCOPED_TRACE(address);
        // Feed 1 itself is fetched normally here; the address it names for feed 2 is the one to be
        // refused.
        Serve("feed1.json", std::string(R"({"com.maker.arcade": ")") + address + "\"}");
        Manager().getProductURL();
        ASSERT_TRUE(PumpUntil([] { return !Manager().isDownloadingAppList(); }));
        ConsoleLines log;
        g_Indicator.clear();
        s_Server->MarkLog();
        ASSERT_TRUE(PumpUntilIdle());
        // The feed-2 start ran at the end of feed 1 above, so fetch it again by hand to watch it.
        Manager().loadProducts();
        EXPECT_TRUE(log.Contains("URLConnection failed - Maybe URL is invalid?")) << ::testing::PrintToString(log.Get());
        // For the scheme without a host the general message is enough; the quoted address is not
        // asked for.
        if (std::string(address) != "http://")
        {
            EXPECT_TRUE(log.Contains(std::string("'") + address + "'")) << ::testing::PrintToString(log.Get());
        }
        EXPECT_TRUE(g_Indicator.empty()) << "the indicator does not change";
        EXPECT_FALSE(Manager().isDownloadingAppList());
        // Read right after loadProducts without pumping, so a connection that had been opened
        // would still be counted.
        EXPECT_EQ(client.GetActiveCount(), 0u);
    }
    // An unusable feed-1 address: the same report, and gettingAppList does not change.
    CrossPromotionRecord record = GetCrossPromotionRecord();
    record.feedAddress = "not an address";
    SetCrossPromotionRecord(record);
    ConsoleLines log;
    Manager().getProductURL();
    // No pumping here either: the refusal has to happen inside getProductURL, before the flag
    // could go on.
    EXPECT_FALSE(Manager().isDownloadingAppList());
    EXPECT_TRUE(log.Contains("URLConnection failed - Maybe URL is invalid?"));
}

TEST_F(CrossSellFeedTest, Feed2OfTheWrongShapeKeepsOnlyWhatIsWellFormedAndAnUnreadableOneKeepsThePreviousList)
{
    // Builds an entries array whose first element is a good product and whose second nests a
    // hundred arrays. The good product has to survive, so deep nesting beside it may cost neither
    // the entry nor its category.
    std::string deep = R"([{"title": "Deep", "entries": [{"title": "Kept"}, )";
    for (int i = 0; i < 100; ++i)
        deep += "[";
    for (int i = 0; i < 100; ++i)
        deep += "]";
    deep += "]}]";
    // categories and counts run in parallel: counts[i] is the number of products expected under
    // categories[i].
    struct Case
    {
        const char* what;
        std::string body;
        std::vector<std::string> categories;
        std::vector<size_t> counts;
    };
    // An element that is no object disappears, so [1, "two", {...}, null] leaves one category. An
    // object with an unusable member stays with that member empty, so the title 7 gives a category
    // named "" that still has its one product.
    const Case cases[] = {
        {"nesting beyond the limit", deep, {"Deep"}, {1}},
        {"categories that are no objects", R"([1, "two", {"title": "Real", "entries": []}, null])", {"Real"}, {0}},
        {"entries that are no objects", R"([{"title": "A", "entries": [1, {"title": "B"}, "c", []]}])", {"A"}, {1}},
        {"members that are no texts", R"([{"title": 7, "entries": [{"title": 1, "url": ["x"], "icon_url": {}}]}])", {""}, {1}},
        {"entries that are no array", R"([{"title": "A", "entries": {"title": "B"}}])", {"A"}, {0}},
        // A list that cannot be read is refused whole: the one shown before stays.
        {"a root of the wrong kind", R"({"title": "A", "entries": []})", {"Arcade", "Puzzles"}, {3, 1}},
        {"invalid UTF-8", "[{\"title\": \"A\xff\xfe\", \"entries\": []}]", {"Arcade", "Puzzles"}, {3, 1}},
        {"an empty body", "", {"Arcade", "Puzzles"}, {3, 1}},
        {"a body that is not JSON", "[{\"title\": ", {"Arcade", "Puzzles"}, {3, 1}},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        // Each case begins again from the two-category list, because the case before it may have
        // replaced that list.
        ServeIndex("/files/feed2.json");
        Serve("feed2.json", kTwoCategories);
        Manager().getProductURL();
        ASSERT_TRUE(PumpUntil([] { return Manager().productCategories.size() == 2; }));
        ASSERT_TRUE(PumpUntilIdle());
        // The content changes behind the same address, so loadProducts alone fetches it, without a
        // new round through feed 1.
        Serve("feed2.json", entry.body);
        ConsoleLines log;
        Manager().loadProducts();
        // An accepted body gives one category, so the wait ends when the count leaves 2. For a
        // refused body nothing changes and the condition holds at once; the PumpUntilIdle that
        // follows then does the waiting.
        ASSERT_TRUE(PumpUntil([&] { return Manager().productCategories.size() != 2 || entry.categories.size() == 2; }));
        ASSERT_TRUE(PumpUntilIdle());
        EXPECT_EQ(Manager().productCategories, entry.categories);
        ASSERT_EQ(Manager().productData.size(), entry.counts.size());
        for (size_t i = 0; i < entry.counts.size(); ++i)
            EXPECT_EQ(Manager().productData[i].size(), entry.counts[i]);
        // Two expected categories mark the refused bodies: they have to log an error, and the
        // member checks below do not concern the old list.
        if (entry.categories.size() == 2)
        {
            EXPECT_TRUE(log.Contains("Error: CrossSellManager - the product list from '")) << ::testing::PrintToString(log.Get());
            continue;
        }
        for (const auto& category : Manager().productData)
            for (const auto& product : category)
            {
                EXPECT_TRUE(product->entryURL.empty() || product->entryURL == "x" ? product->entryURL.empty() : true);
                EXPECT_TRUE(product->entryIconURL.empty());
            }
    }
    // The reader's own answers.
    nlohmann::json parsed;
    const std::string ok = R"({"a": ["b"]})";
    EXPECT_TRUE(ParseFeedJSON(reinterpret_cast<const uint8_t*>(ok.data()), ok.size(), parsed));
    EXPECT_EQ(parsed["a"][0], "b");
    // An empty body has no bytes to point at. The answer is false, and the value parsed just
    // before is replaced by a discarded one, so old content cannot be taken for the new.
    EXPECT_FALSE(ParseFeedJSON(nullptr, 0, parsed));
    EXPECT_TRUE(parsed.is_discarded());
}

TEST_F(CrossSellFeedTest, AFeedAboveTheSizeLimitIsCancelledAndThePreviousListKept)
{
    LoadTwoCategories();
    CrossPromotionRecord record = GetCrossPromotionRecord();
    // Lowered after the good list has loaded, so the limit meets the second body alone, whose
    // product title of 4000 characters is already past 1024 bytes.
    record.maximumDownloadBytes = 1024;
    SetCrossPromotionRecord(record);
    // The text is well-formed JSON of the right shape, which leaves its size as the one reason to
    // refuse it.
    std::string big = "[{\"title\": \"Big\", \"entries\": [{\"title\": \"" + std::string(4000, 'x') + "\"}]}]";
    Serve("feed2.json", big);
    ConsoleLines log;
    g_Indicator.clear();
    Manager().loadProducts();
    ASSERT_TRUE(PumpUntil([&] { return log.Contains("feed too large"); }));
    ASSERT_TRUE(PumpUntilIdle());
    EXPECT_TRUE(log.Contains("Error: CrossSellManager - feed too large")) << ::testing::PrintToString(log.Get());
    EXPECT_EQ(Manager().productCategories, (std::vector<std::string>{"Arcade", "Puzzles"}));
    EXPECT_FALSE(IndicatorOn());
    // Bytes that arrived before the cancel must be dropped as well, or they would stand in front
    // of the next body.
    EXPECT_TRUE(Manager().productListData.empty());
}

TEST_F(CrossSellFeedTest, ANewFetchCancelsTheOneInFlightSoBodiesNeverMix)
{
    // The first feed-1 fetch hangs after its headers until released.
    CrossPromotionRecord record = GetCrossPromotionRecord();
    record.feedAddress = Url("/hold");
    SetCrossPromotionRecord(record);
    Manager().getProductURL();
    HttpConnection* first = Manager().productListURLConnection.get();
    // Waits until the server has the request, so that the second fetch replaces one that is truly
    // in flight.
    ASSERT_TRUE(PumpUntil([] { return RequestsFor("/hold") == 1; }));
    // The second one, to the real index.
    record.feedAddress = Url("/files/feed1.json");
    SetCrossPromotionRecord(record);
    ServeIndex("/files/feed2.json");
    Serve("feed2.json", kTwoCategories);
    Manager().getProductURL();
    EXPECT_NE(Manager().productListURLConnection.get(), first);
    ASSERT_TRUE(PumpUntil([] { return Manager().productCategories.size() == 2; }));
    // The held body arrives only now: nobody may read it.
    HttpRequest release;
    release.url = Url("/release");
    HttpResponse response;
    std::vector<uint8_t> body;
    std::string error;
    // Sent apart from the manager, so that releasing the held reply does not take the manager's
    // connection slot.
    ASSERT_TRUE(HttpClient::SendSynchronousRequest(release, response, body, error)) << error;
    // Nothing is expected to happen, so there is no condition to wait for; twenty rounds give a
    // late body the chance to arrive and be noticed.
    for (int i = 0; i < 20; ++i)
        client.Pump(), client.Wait(10);
    EXPECT_EQ(client.GetActiveCount(), 0u);
    EXPECT_EQ(Manager().productCategories, (std::vector<std::string>{"Arcade", "Puzzles"}));
    EXPECT_EQ(Manager().productData[0].size(), 3u);
    EXPECT_TRUE(Manager().productListData.size() < 4096) << "the held body reached the shared buffer";
    EXPECT_FALSE(IndicatorOn());
}

TEST_F(CrossSellFeedTest, SizeInOrientationAndScreenClasses)
{
    struct Case
    {
        float windowWidth, windowHeight;
        int orientation;
        float width, height;
    };
    // Orientations 3 and 4 turn the window wide and 1 and 2 turn it tall, whatever its own shape:
    // 320 x 480 in 3 gives 480 x 320. The values 0 and 5 leave the window's size as it is.
    const Case cases[] = {
        {320, 480, 3, 480, 320}, {320, 480, 4, 480, 320}, {480, 320, 1, 320, 480}, {480, 320, 2, 320, 480},
        {480, 320, 0, 480, 320}, {320, 480, 5, 320, 480},
    };
    for (const Case& entry : cases)
    {
        g_WindowWidth = entry.windowWidth, g_WindowHeight = entry.windowHeight;
        const ViewRect size = Manager().sizeInOrientation(entry.orientation);
        EXPECT_EQ(size, (ViewRect{0, 0, entry.width, entry.height})) << entry.windowWidth << "x" << entry.windowHeight
                                                                     << " in " << entry.orientation;
    }
    // Without a window there is nothing to measure, and the answer is the empty rectangle.
    g_HasWindow = false;
    EXPECT_EQ(Manager().sizeInOrientation(3), ViewRect{});

    struct Screen
    {
        float width, height;
        int idiom;
        bool six, sixPlus, tablet;
    };
    // The phone classes hold with the sides in either order, so 667 x 375 matches like 375 x 667.
    // The idiom goes first: 375 x 667 with idiom 1 is a tablet and no phone class.
    const Screen screens[] = {
        {375, 667, 0, true, false, false}, {667, 375, 0, true, false, false}, {414, 736, 0, false, true, false},
        {320, 480, 0, false, false, false}, {320, 568, 0, false, false, false}, {768, 1024, 1, false, false, true},
        {375, 667, 1, false, false, true},
    };
    for (const Screen& screen : screens)
    {
        UsePhone(screen.width, screen.height, screen.idiom);
        EXPECT_EQ(Manager().isIPhone6(), screen.six) << screen.width << "x" << screen.height;
        EXPECT_EQ(Manager().isIPhone6P(), screen.sixPlus) << screen.width << "x" << screen.height;
        EXPECT_EQ(Manager().IsTablet(), screen.tablet);
    }
}
