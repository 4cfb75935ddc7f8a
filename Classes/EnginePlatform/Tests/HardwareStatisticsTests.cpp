// The hardware report: the body and signature for fixed values, and the one POST per install to
// a server on 127.0.0.1 with the switches that keep it from being sent.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <cstdio>
#include <string>

#include "Classes/EnginePlatform/HardwareStatistics.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/WWW/Tests/LocalHttpServer.h"
#include "Classes/WWW/Tests/WWWTestSupport.h"
#include "Platform/Preferences/PlayerPrefs.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/GameObjects/Tests/GameObjectTestSupport.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/PlayerSettings.h"

namespace
{
// MD5 from OpenSSL, as lower-case hex.
std::string ReferenceMD5(const std::string& text)
{
    // EVP_Digest writes the real digest size into length, 16 bytes for MD5, so the loop yields 32
    // hex characters. The buffer has room for the library's largest digest.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i)
    {
        // The two-digit format keeps leading zeros: byte 0x0a becomes "0a", not "a", and the text
        // length stays fixed.
        snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// Fixed input for the exact-text test. The driver text ends the version text, so cleaning has
// something to cut; the slash and ampersand in appId must be escaped, while the comma in model
// must not.
HardwareStatisticsReport FixedReport()
{
    HardwareStatisticsReport report;
    report.os = "iPhone OS 8.1";
    report.cpu = "arm64 v8";
    report.gfxName = "Apple A7 GPU";
    report.gfxVendor = "Apple Inc.";
    report.gfxVersion = "OpenGL ES 3.0 Apple A7 GPU - 53.13";
    report.gfxDriver = "53.13";
    report.cpuCount = 2;
    report.ramMB = 1024;
    report.vramMB = 256;
    report.screenWidth = 640;
    report.screenHeight = 1136;
    report.platform = 8;
    report.hasBuildSettings = true;
    report.buildVersion = "1.2.3";
    report.hasNativeDepthTexture = true;
    report.hasNativeShadowMap = false;
    report.appId = "com.corva/test&x";
    report.uuid = "0123456789abcdef0123456789abcdef";
    report.model = "iPhone6,1";
    return report;
}
} // namespace

TEST(HardwareStatisticsBodyTest, BodyFollowsTheTableInOrderWithItsEscapingAndSignature)
{
    // The salt leads the hashed text, followed by uuid, os, cpu, gfxName, gfxVendor and the
    // cleaned version, joined without separators. The separate driver field, the counts and the
    // sizes are not hashed.
    const std::string salt = "a test salt of 28 characters";
    ASSERT_EQ(salt.size(), 28u);
    // The version text loses its separator blank and the driver text before escaping and hashing.
    const std::string hash = ReferenceMD5(salt + "0123456789abcdef0123456789abcdef" + "iPhone OS 8.1" + "arm64 v8" +
                                          "Apple A7 GPU" + "Apple Inc." + "OpenGL ES 3.0 Apple A7 GPU -");
    // The flags add up as 2 for the build settings, 192 + 2048 that even a default report has, and
    // 16777216 for the depth texture: 16779458. The screen text "640 x 1136" has its blanks turned
    // into plus signs.
    const std::string expected = "os=iPhone+OS+8.1&cpu=arm64+v8&gfxname=Apple+A7+GPU&gfxvendor=Apple+Inc."
                                 "&gfxversion=OpenGL+ES+3.0+Apple+A7+GPU+-&gfxdriver=53.13&cpucount=2&ram=1024"
                                 "&vram=256&screen=640+x+1136&platform=8&flags=16779458&hash=" +
                                 hash +
                                 "&appId=com.corva%2ftest%26x&uuid=0123456789abcdef0123456789abcdef"
                                 "&model=iPhone6,1&corva=4.5.5p5&build=1.2.3";
    EXPECT_EQ(BuildHardwareStatisticsBody(FixedReport(), salt), expected);
    EXPECT_EQ(HardwareStatisticsSignature(FixedReport(), salt), hash);
}

TEST(HardwareStatisticsBodyTest, FormValueEscaping)
{
    // The zero byte is built by length, because a plain literal would arrive as an empty string.
    // Bytes above 0x7f are escaped one by one, so a two-byte UTF-8 character gives two escapes. A
    // blank becomes "+", so a real plus has to become "%2b" to stay distinct.
    const std::pair<std::string, std::string> cases[] = {
        {"@", "%40"}, {"&", "%26"}, {";", "%3b"}, {":", "%3a"}, {"<", "%3c"}, {">", "%3e"},
        {"=", "%3d"}, {"?", "%3f"}, {"\"", "%22"}, {"'", "%27"}, {"/", "%2f"}, {"\\", "%5c"},
        {"!", "%21"}, {"#", "%23"}, {"%", "%25"}, {"+", "%2b"}, {" ", "+"}, {"a b  c", "a+b++c"},
        {"\x1f", "%1f"}, {std::string(1, '\0'), "%00"}, {"\x7f", "%7f"}, {"\xc3\xa9", "%c3%a9"},
        {"aZ09-_.~,()*$[]{}|^`", "aZ09-_.~,()*$[]{}|^`"}, {"", ""},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(UrlEscapeFormValue(text), escaped) << text;
}

TEST(HardwareStatisticsBodyTest, VersionCleaningAndFlags)
{
    struct Case
    {
        const char* version;
        const char* driver;
        const char* cleaned;
    };
    // In the first case the driver starts at position 14 and the cut at 13, which takes the blank
    // with it. Text after the driver stays, as the last case shows.
    const Case cases[] = {
        {"OpenGL ES 2.0 53.13", "53.13", "OpenGL ES 2.0"},
        {"ab53", "53", "a"},                       // position 2: the character before goes too
        {" 53.13 rest", "53.13", " 53.13 rest"},   // position 1: left
        {"53.13 rest", "53.13", "53.13 rest"},     // position 0: left
        {"OpenGL ES 2.0", "9.9", "OpenGL ES 2.0"}, // not found
        {"OpenGL ES 2.0 x 1.1 end", "1.1", "OpenGL ES 2.0 x end"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanGfxVersion(c.version, c.driver), c.cleaned) << c.version;

    // One report is switched on step by step, so each sum also shows that the earlier bits stay:
    // 2240, then 2242, 33556674 and 50333890.
    HardwareStatisticsReport report;
    EXPECT_EQ(HardwareStatisticsFlags(report), 192u + 2048u);
    report.hasBuildSettings = true;
    EXPECT_EQ(HardwareStatisticsFlags(report), 2u + 192u + 2048u);
    report.hasNativeShadowMap = true;
    EXPECT_EQ(HardwareStatisticsFlags(report), 2u + 192u + 2048u + 33554432u);
    report.hasNativeDepthTexture = true;
    EXPECT_EQ(HardwareStatisticsFlags(report), 2u + 192u + 2048u + 33554432u + 16777216u);
}

namespace
{
// The server is shared by the suite, while the process-wide settings, preferences and command line
// are set again for each test. SetUp and TearDown must stay repeatable, because one test calls
// them itself.
class HardwareStatisticsSendTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        GameObjectTesting::EnsureEngineInitialized();
        // SetUp looks up the player settings' class ID in this table, so it is built before the
        // first test.
        BuildGlobalManagerClassIDs();
        s_Server = new LocalHttpServer();
    }
    static void TearDownTestSuite()
    {
        delete s_Server;
        s_Server = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_Server->IsRunning());
        s_Server->MarkLog();
        GameManager* manager = CreateGameManagerFromCode(GetGlobalManagerSlots().classIDs[kPlayerSettingsSlot]);
        SetGlobalManager(kPlayerSettingsSlot, manager);
        m_Settings = static_cast<PlayerSettings*>(manager);
        m_Settings->enableHWStatistics = true;
        // StatsDone lives in the preferences, and one left by an earlier test would hold back the
        // send here.
        PlayerPrefs::DeleteAll();
        const char* arguments[] = {"CorvaApp"};
        ParseCommandLine(1, arguments);
        InstallIPhoneWWW();
        HardwareStatisticsSettings& settings = GetHardwareStatisticsSettings();
        settings.reportEnabled = true;
        settings.endpointURL = s_Server->URL("/stats/report");
        settings.salt = "a test salt of 28 characters";
    }
    void TearDown() override
    {
        ReleaseHeldWWW(m_Holder);
        if (GameManager* manager = GetGlobalManager(kPlayerSettingsSlot))
        {
            // The slot is emptied before the object is destroyed, so the global table is not left
            // pointing at freed memory.
            SetGlobalManager(kPlayerSettingsSlot, nullptr);
            DestroySingleObject(manager);
        }
        GetHardwareStatisticsSettings() = HardwareStatisticsSettings();
        PlayerPrefs::DeleteAll();
        const char* arguments[] = {"CorvaApp"};
        ParseCommandLine(1, arguments);
        SetWWWRequestFactory(nullptr);
    }
    // Gives any request in flight time to reach the server.
    void Settle()
    {
        if (m_Holder)
        {
            WWW* www = m_Holder;
            ASSERT_TRUE(m_Main.TurnUntil([www] { return www->IsDownloadingDone(); }));
        }
        // The condition never holds, so the loop turns for the full 0.2 seconds. An unwanted
        // request gets time to show up even when no request is held.
        m_Main.TurnUntil([] { return false; }, 0.2);
    }

    static LocalHttpServer* s_Server;
    PlayerSettings* m_Settings = nullptr;
    WWW* m_Holder = nullptr;
    MainLoopWithHttp m_Main;
};
LocalHttpServer* HardwareStatisticsSendTest::s_Server = nullptr;
} // namespace

TEST_F(HardwareStatisticsSendTest, OnePostPerInstallThenStatsDone)
{
    SendHardwareStatistics(m_Holder);
    ASSERT_NE(m_Holder, nullptr);
    EXPECT_EQ(PlayerPrefs::GetString("StatsDone"), "yes") << "written before the send";
    Settle();
    std::vector<nlohmann::json> requests = s_Server->ReadRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["method"], "POST");
    EXPECT_EQ(requests[0]["path"], "/stats/report");
    EXPECT_EQ(LocalHttpServer::HeaderValue(requests[0], "Content-Type"), "application/x-www-form-urlencoded");
    const std::string body = requests[0]["body"];
    // The gathered values depend on the machine, so the body is compared with one built from a
    // second gathering. The literal format is covered by the test with fixed values.
    EXPECT_EQ(body, BuildHardwareStatisticsBody(GatherHardwareStatisticsReport(), "a test salt of 28 characters"));
    EXPECT_EQ(body.rfind("os=", 0), 0u) << body;
    EXPECT_NE(body.find("&corva=4.5.5p5&build="), std::string::npos) << body;

    // The unchanged pointer shows that the second call neither replaced nor released the first
    // request.
    WWW* first = m_Holder;
    SendHardwareStatistics(m_Holder);
    EXPECT_EQ(m_Holder, first);
    Settle();
    EXPECT_EQ(s_Server->ReadRequests().size(), 1u) << "a second start sends nothing";

    ReleaseHeldWWW(m_Holder);
    EXPECT_EQ(m_Holder, nullptr);
}

TEST_F(HardwareStatisticsSendTest, SwitchesOffSendNothingAndLeaveStatsDoneUnwritten)
{
    struct Case
    {
        const char* name;
        // The settings come in as an argument because SetUp creates a new PlayerSettings object
        // for every case.
        void (*apply)(PlayerSettings&);
    };
    const Case cases[] = {
        {"report setting off", [](PlayerSettings&) { GetHardwareStatisticsSettings().reportEnabled = false; }},
        {"enableHWStatistics off", [](PlayerSettings& s) { s.enableHWStatistics = false; }},
        {"-batchmode",
         [](PlayerSettings&) {
             const char* arguments[] = {"CorvaApp", "-batchmode"};
             ParseCommandLine(2, arguments);
         }},
        {"no endpoint", [](PlayerSettings&) { GetHardwareStatisticsSettings().endpointURL.clear(); }},
        {"no salt", [](PlayerSettings&) { GetHardwareStatisticsSettings().salt.clear(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp, so each pass tears down before setting up again.
        // The state of the last case is left to the framework's own TearDown.
        TearDown();
        SetUp();
        c.apply(*m_Settings);
        SendHardwareStatistics(m_Holder);
        EXPECT_EQ(m_Holder, nullptr);
        // The key must stay absent, so that a start held back by a switch does not count as the
        // install's one report.
        EXPECT_FALSE(PlayerPrefs::HasKey("StatsDone"));
        Settle();
        EXPECT_TRUE(s_Server->ReadRequests().empty());
    }
}
