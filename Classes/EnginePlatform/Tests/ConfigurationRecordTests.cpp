// The configuration record: every field read, the defaults kept for fields left out, each kind of
// bad device input refused with the file and the field named and nothing half-applied, and Info
// keys of the wrong type taken as absent with a warning.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Memory/Tests/BoundedMemory.h"

namespace
{
// The first record uses values unlike the defaults expected further down, so a field the parser
// skipped would show: systemVersion would read 8.1 instead of 6.1.3.
TEST(ConfigurationRecord, ReadsEveryFieldAndKeepsTheDefaultsOfThoseLeftOut)
{
    ConfigurationRecord record;
    std::string error;
    // An assertion, since the checks below mean nothing for a record that was not filled; the
    // parser's own error is printed with the failure.
    ASSERT_TRUE(ParseConfigurationRecord(R"({
        "device": {"systemName": "iPhone OS", "systemVersion": "6.1.3", "model": "iPad4,7", "name": "Tablet",
                   "userInterfaceIdiom": 1, "screenWidth": 768, "screenHeight": 1024, "screenScale": 2,
                   "nativeScale": 2.5, "preferredLanguages": ["pt-PT", "en"], "hasAccelerometer": false,
                   "hasGameControllerFramework": false, "hasLocalNotificationClass": false},
        "info": {"UIStatusBarHidden": true, "UIStatusBarStyle": "UIStatusBarStyleLightContent",
                 "UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait"],
                 "Corva_LoadingActivityIndicatorStyle": 2},
        "gameService": {"playerAlias": "Ana", "playerID": "P:17", "achievementDescriptions": "Data/achievements.json"},
        "masterServerHost": "127.0.0.1"})",
                                         "Configuration.json", record, error))
        << error;
    EXPECT_EQ(record.device.systemVersion, "6.1.3");
    EXPECT_EQ(record.device.hardwareModel, "iPad4,7");
    EXPECT_EQ(record.device.deviceName, "Tablet");
    EXPECT_EQ(record.device.interfaceIdiom, 1);
    // Exact comparison is fine here: 768, 1024 and 2.5 all have exact float forms.
    EXPECT_EQ(record.device.screenWidth, 768.0f);
    EXPECT_EQ(record.device.screenHeight, 1024.0f);
    EXPECT_EQ(record.device.nativeScale, 2.5f);
    EXPECT_EQ(record.device.preferredLanguages, (std::vector<std::string>{"pt-PT", "en"}));
    EXPECT_FALSE(record.device.hasAccelerometer);
    EXPECT_FALSE(record.device.hasGameControllerFramework);
    EXPECT_FALSE(record.device.hasLocalNotificationClass);
    // Comparing with a filled optional checks presence and value together; an empty optional would
    // differ from true and from false alike.
    EXPECT_EQ(record.info.statusBarHidden, std::optional<bool>(true));
    EXPECT_EQ(record.info.statusBarStyle, "UIStatusBarStyleLightContent");
    EXPECT_EQ(record.info.supportedInterfaceOrientations, (std::vector<std::string>{"UIInterfaceOrientationPortrait"}));
    EXPECT_EQ(record.info.loadingActivityIndicatorStyle, 2);
    EXPECT_EQ(record.gameService.playerAlias, "Ana");
    EXPECT_EQ(record.gameService.playerID, "P:17");
    EXPECT_EQ(record.gameService.achievementDescriptions, "Data/achievements.json");
    EXPECT_EQ(record.masterServerHost, "127.0.0.1");

    // An empty record: OS 8.1 on the phone model the device tables know, with its screen.
    ConfigurationRecord defaults;
    // A second record, so that no value of the first can pass for a default. Every section is
    // optional, and the empty object is a valid text.
    ASSERT_TRUE(ParseConfigurationRecord("{}", "Configuration.json", defaults, error)) << error;
    EXPECT_EQ(defaults.device.systemVersion, "8.1");
    EXPECT_EQ(defaults.device.hardwareModel, "iPhone7,2");
    EXPECT_EQ(defaults.device.screenWidth, 375.0f);
    EXPECT_EQ(defaults.device.screenHeight, 667.0f);
    EXPECT_FALSE(defaults.info.statusBarHidden.has_value()) << "an absent key is not read as false";
    // -1 stands for an absent key, which keeps it apart from a style number the record gives, such
    // as the 2 above.
    EXPECT_EQ(defaults.info.loadingActivityIndicatorStyle, -1);
    EXPECT_EQ(defaults.gameService.playerAlias, "Player");
    EXPECT_EQ(defaults.gameService.playerID, "local-player");
    EXPECT_EQ(defaults.gameService.achievementDescriptions, "AchievementDescriptions.json");
    EXPECT_EQ(defaults.masterServerHost, "masterserver.invalid") << "a name that never resolves";
}

// One input that must be refused: text goes to the parser, and what only labels a failed check.
struct BadRecord
{
    const char* what;
    const char* text;
    const char* named; // the part of the message that names what was wrong
};

// Where the row holds a whole phrase, the reason is checked too; where it holds just the field's
// dotted path, the wording stays free. The path rows cover three ways out of the bundle: an
// absolute path, a bare "..", and "Data/../../x.json", which goes one folder down, one back up and
// then one above the bundle.
const BadRecord kBadRecords[] = {
    {"not JSON", "{\"device\": ", "not a well-formed record"},
    {"not an object", "[1, 2]", "must be an object"},
    {"device of the wrong type", R"({"device": "phone"})", "field \"device\" must be an object"},
    {"version as a number", R"({"device": {"systemVersion": 8.1}})", "field \"device.systemVersion\" must be a text"},
    {"version not dotted numbers", R"({"device": {"systemVersion": "8.x"}})", "field \"device.systemVersion\" must be dotted numbers"},
    {"version with an empty part", R"({"device": {"systemVersion": "8..1"}})", "device.systemVersion"},
    {"version ending in a dot", R"({"device": {"systemVersion": "8."}})", "device.systemVersion"},
    {"zero screen width", R"({"device": {"screenWidth": 0}})", "field \"device.screenWidth\" must be above zero"},
    {"negative screen height", R"({"device": {"screenHeight": -480}})", "field \"device.screenHeight\" must be above zero"},
    {"zero scale", R"({"device": {"screenScale": 0}})", "device.screenScale"},
    {"idiom out of range", R"({"device": {"userInterfaceIdiom": 7}})", "field \"device.userInterfaceIdiom\" is 7"},
    {"languages not texts", R"({"device": {"preferredLanguages": ["en", 3]}})", "device.preferredLanguages"},
    {"info not an object", R"({"info": ["UIStatusBarHidden"]})", "field \"info\" must be an object"},
    {"player alias a number", R"({"gameService": {"playerAlias": 5}})", "field \"gameService.playerAlias\" must be a text"},
    {"empty player ID", R"({"gameService": {"playerID": ""}})", "field \"gameService.playerID\" must not be empty"},
    {"descriptions outside the bundle", R"({"gameService": {"achievementDescriptions": "/etc/passwd"}})",
     "field \"gameService.achievementDescriptions\" must name a file inside the bundle"},
    {"descriptions above the bundle", R"({"gameService": {"achievementDescriptions": "Data/../../x.json"}})",
     "gameService.achievementDescriptions"},
    {"master server host a number", R"({"masterServerHost": 23466})", "field \"masterServerHost\" must be a text"},
    {"descriptions a bare parent step", R"({"gameService": {"achievementDescriptions": ".."}})",
     "gameService.achievementDescriptions"},
};

// Refusal has three parts, checked for each row: the call returns false, the error names file and
// field, and the caller's record stays as it was.
TEST(ConfigurationRecord, BadInputIsRefusedNamingTheFileAndTheFieldAndNothingIsApplied)
{
    for (const BadRecord& bad : kBadRecords)
    {
        ConfigurationRecord record;
        // Differs from the default name "Corva", so the check below notices a record reset to
        // defaults as well as one filled from the bad text.
        record.device.deviceName = "untouched";
        std::string error;
        EXPECT_FALSE(ParseConfigurationRecord(bad.text, "Bundle/Configuration.json", record, error)) << bad.what;
        // rfind with position 0 can match only at the start, so this tests that the message begins
        // with the file's path as the caller gave it.
        EXPECT_EQ(error.rfind("Bundle/Configuration.json: ", 0), 0u) << bad.what << ": " << error;
        EXPECT_NE(error.find(bad.named), std::string::npos) << bad.what << ": " << error;
        EXPECT_EQ(record.device.deviceName, "untouched") << bad.what;
    }
    ConfigurationRecord record;
    std::string error;
    // The name is valid and the width is not. A parser that stored fields straight into the
    // caller's record could leave "half" behind, so the values may be handed over only once the
    // whole text has passed.
    EXPECT_FALSE(ParseConfigurationRecord(R"({"device": {"name": "half", "screenWidth": -1}})", "Configuration.json",
                                          record, error));
    EXPECT_EQ(record.device.deviceName, "Corva") << "a field read before the bad one was applied";

    // The reader takes the folder and adds the file name itself. The expected text holds this
    // folder, so the error left by the parse above cannot satisfy the check.
    EXPECT_FALSE(ReadConfigurationRecord("/nonexistent-bundle", record, error));
    EXPECT_NE(error.find("/nonexistent-bundle/Configuration.json: the configuration record is missing"),
              std::string::npos)
        << error;
}
// A record past its limit is refused from its size before it is read (a sparse gigabyte would
// otherwise be read whole), under a memory cap far below it, and the record read before stays.
TEST(ConfigurationRecord, ARecordLargerThanTheLimitIsRefusedBeforeItIsRead)
{
    const std::string folder = ::testing::TempDir() + "/configuration-limit";
    // The result is not checked, since a folder left by an earlier run serves as well; if there is
    // no folder at all, opening the file below fails the test.
    mkdir(folder.c_str(), 0700);
    const std::string path = folder + "/" + kConfigurationRecordFileName;
    // The gigabyte shows that the size is tested before reading; limit plus one, 1048577 bytes,
    // pins the boundary, where a comparison off by one would let the file through.
    for (const uint64_t size : {uint64_t(1) << 30, kMaximumConfigurationRecordBytes + 1})
    {
        SCOPED_TRACE(size);
        // Opening for writing empties the file of the round before, and truncate then stretches it
        // to the wanted size without writing any data.
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
        ASSERT_EQ(truncate(path.c_str(), (off_t)size), 0);
        // The cap is 67108864 bytes, a sixteenth of the gigabyte file, so reading that file whole
        // could not fit. The smaller file would fit, and there only the returned error proves the
        // refusal. The lambda reports by its text: empty when all went as expected, otherwise what
        // went wrong.
        const std::string fault = BoundedMemory::Run(64u << 20, [&]() -> std::string {
            ConfigurationRecord record;
            record.masterServerHost = "kept.invalid";
            std::string error;
            if (ReadConfigurationRecord(folder, record, error))
                return "accepted";
            if (record.masterServerHost != "kept.invalid")
                return "the record read before was changed";
            // The whole message is compared, with the file's actual size in it, so for the second
            // file it must say 1048577 bytes against a limit of 1048576.
            const std::string expected = path + ": the configuration record holds " + std::to_string(size) +
                                         " bytes, larger than its limit of 1048576 bytes";
            return error == expected ? std::string() : "refused with \"" + error + "\"";
        });
        EXPECT_EQ(fault, "");
    }
    // The file goes first, because rmdir removes only an empty folder.
    std::remove(path.c_str());
    rmdir(folder.c_str());
}

// info is the complete object placed under "info" in the record, and key is the dotted path the
// warning must quote.
struct WrongInfoKey
{
    const char* what;
    const char* info;
    const char* key;
};

// No value is converted to fit: 1 and "yes" do not count as true, 1.5 is not rounded, and a list
// with one wrong element is dropped whole rather than shortened.
const WrongInfoKey kWrongInfoKeys[] = {
    {"flag as text", R"({"UIStatusBarHidden": "yes"})", "info.UIStatusBarHidden"},
    {"flag as a number", R"({"UIStatusBarHidden": 1})", "info.UIStatusBarHidden"},
    {"style as a number", R"({"UIStatusBarStyle": 1})", "info.UIStatusBarStyle"},
    {"orientations not a list", R"({"UISupportedInterfaceOrientations": "UIInterfaceOrientationPortrait"})",
     "info.UISupportedInterfaceOrientations"},
    {"orientations holding a number", R"({"UISupportedInterfaceOrientations": ["UIInterfaceOrientationPortrait", 2]})",
     "info.UISupportedInterfaceOrientations"},
    {"indicator style as a text", R"({"Corva_LoadingActivityIndicatorStyle": "large"})",
     "info.Corva_LoadingActivityIndicatorStyle"},
    {"indicator style as a real", R"({"Corva_LoadingActivityIndicatorStyle": 1.5})",
     "info.Corva_LoadingActivityIndicatorStyle"},
};

// The info section is more lenient than the device section: a number for systemVersion refuses the
// whole record, while a number for UIStatusBarStyle costs only that key and one warning.
TEST(ConfigurationRecord, AnInfoKeyOfTheWrongTypeIsTreatedAsAbsentWithAWarningNamingTheKey)
{
    for (const WrongInfoKey& wrong : kWrongInfoKeys)
    {
        // Made anew for each row and before the parse, so the line count below belongs to this row
        // alone.
        CoreTesting::LogCapture log;
        ConfigurationRecord record;
        std::string error;
        // A good key beside the bad one is still read, and so is the device.
        const std::string text = std::string(R"({"device": {"name": "Tablet"}, "info": )") + wrong.info + "}";
        ASSERT_TRUE(ParseConfigurationRecord(text, "Bundle/Configuration.json", record, error))
            << wrong.what << ": " << error;
        EXPECT_EQ(record.device.deviceName, "Tablet") << wrong.what;
        // Each row gives a single info key, and a wrong one, so all four fields must hold their
        // absent values whichever key the row is about.
        EXPECT_FALSE(record.info.statusBarHidden.has_value()) << wrong.what;
        EXPECT_EQ(record.info.statusBarStyle, "UIStatusBarStyleDefault") << wrong.what;
        EXPECT_TRUE(record.info.supportedInterfaceOrientations.empty()) << wrong.what;
        EXPECT_EQ(record.info.loadingActivityIndicatorStyle, -1) << wrong.what;
        const std::vector<std::string> lines = log.Lines();
        // An assertion, because the next checks index the first line. Exactly one line also means
        // that the good keys raise no warning.
        ASSERT_EQ(lines.size(), 1u) << wrong.what;
        EXPECT_NE(lines[0].find("Bundle/Configuration.json"), std::string::npos) << lines[0];
        // The quotes are part of the search, so a longer or shorter key cannot match.
        EXPECT_NE(lines[0].find(std::string("\"") + wrong.key + "\""), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("treated as absent"), std::string::npos) << lines[0];
    }

    // The other keys of the same record are kept.
    CoreTesting::LogCapture log;
    // The wrong key stands between two good ones, which shows that reading goes on after the
    // warning.
    ConfigurationRecord record;
    std::string error;
    ASSERT_TRUE(ParseConfigurationRecord(R"({"info": {"UIStatusBarHidden": false, "UIStatusBarStyle": 3,
        "Corva_LoadingActivityIndicatorStyle": 1}})", "Configuration.json", record, error)) << error;
    // An explicit false must stay distinct from an absent key, which would be an empty optional.
    EXPECT_EQ(record.info.statusBarHidden, std::optional<bool>(false));
    EXPECT_EQ(record.info.loadingActivityIndicatorStyle, 1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST(ConfigurationRecord, TheInfoReadersAnswerForAbsentKeysAsTheControllersAndTheSplashExpect)
{
    // The application info is shared by the whole process, so it is saved here and put back at the
    // end. The checks in between are expectations, not assertions, so that a failure does not
    // return before the restore.
    const ApplicationInfo saved = GetApplicationInfo();
    struct Case
    {
        std::optional<bool> hidden;
        bool prefersHidden;
        bool value;
    };
    // The controllers' answer is YES for an absent key; the key's own value is NO then.
    const Case cases[] = {{std::nullopt, true, false}, {false, false, false}, {true, true, true}};
    // The two readers differ only for the absent key, where one answers true and the other false;
    // a given key makes both return its value.
    for (const Case& c : cases)
    {
        ApplicationInfo info;
        info.statusBarHidden = c.hidden;
        SetApplicationInfo(info);
        EXPECT_EQ(InfoPrefersStatusBarHidden(), c.prefersHidden) << c.hidden.has_value();
        EXPECT_EQ(InfoStatusBarHiddenValue(), c.value) << c.hidden.has_value();
    }
    // The answers are not one number per name: both black styles share 1, and light content gives
    // 0 like the default.
    const std::pair<const char*, int> styles[] = {{"UIStatusBarStyleDefault", 0},
                                                  {"UIStatusBarStyleBlackOpaque", 1},
                                                  {"UIStatusBarStyleBlackTranslucent", 1},
                                                  {"UIStatusBarStyleLightContent", 0}};
    for (const auto& [style, answer] : styles)
    {
        ApplicationInfo info;
        info.statusBarStyle = style;
        SetApplicationInfo(info);
        EXPECT_EQ(InfoPreferredStatusBarStyle(), answer) << style;
    }
    // A default-built info has no key set, so the readers must give their answers for absence: -1
    // and an empty list.
    SetApplicationInfo(ApplicationInfo());
    EXPECT_EQ(InfoLoadingActivityIndicatorStyle(), -1);
    EXPECT_TRUE(InfoSupportedInterfaceOrientations().empty());
    SetApplicationInfo(saved);
}
} // namespace

TEST(ConfigurationRecord, TheCrossPromotionSettingsAndTheBundleIdentifier)
{
    ConfigurationRecord record;
    std::string error;
    // Checked before any parse, so it is the default itself that must be empty; a feed address can
    // come only from the record.
    EXPECT_TRUE(record.crossPromotion.feedAddress.empty()) << "no address may be built in";
    ASSERT_TRUE(ParseConfigurationRecord(R"({"info": {"CFBundleIdentifier": "com.maker.arcade"},
        "crossPromotion": {"feedAddress": "http://127.0.0.1:8000/feeds/products.json",
        "socialSiteAddress": "https://social.example", "socialLoginHost": "login.social.example",
        "makerPageAddress": "https://social.example/maker", "makerPageID": "123456",
        "maximumDownloadBytes": 1024}})",
                                         "Configuration.json", record, error))
        << error;
    EXPECT_EQ(record.info.bundleIdentifier, "com.maker.arcade");
    EXPECT_EQ(record.crossPromotion.feedAddress, "http://127.0.0.1:8000/feeds/products.json");
    EXPECT_EQ(record.crossPromotion.socialSiteAddress, "https://social.example");
    EXPECT_EQ(record.crossPromotion.socialLoginHost, "login.social.example");
    EXPECT_EQ(record.crossPromotion.makerPageAddress, "https://social.example/maker");
    EXPECT_EQ(record.crossPromotion.makerPageID, "123456");
    EXPECT_EQ(record.crossPromotion.maximumDownloadBytes, 1024);

    struct Bad
    {
        const char* text;
        const char* named;
    };
    // Each row breaks one rule that the good record above keeps: a web address needs an http or
    // https scheme, the page ID holds digits only, the login host is a bare host without a path,
    // and the download limit is above zero. The last row gives a number where a text belongs.
    const Bad bad[] = {
        {R"({"crossPromotion": {"feedAddress": "file:///etc/passwd"}})", "crossPromotion.feedAddress"},
        {R"({"crossPromotion": {"feedAddress": "ftp://host/feed.json"}})", "crossPromotion.feedAddress"},
        {R"({"crossPromotion": {"socialSiteAddress": "social.example"}})", "crossPromotion.socialSiteAddress"},
        {R"({"crossPromotion": {"makerPageID": "12a"}})", "crossPromotion.makerPageID"},
        {R"({"crossPromotion": {"socialLoginHost": "login.example/x"}})", "crossPromotion.socialLoginHost"},
        {R"({"crossPromotion": {"maximumDownloadBytes": 0}})", "crossPromotion.maximumDownloadBytes"},
        {R"({"crossPromotion": {"feedAddress": 7}})", "crossPromotion.feedAddress"},
    };
    for (const Bad& entry : bad)
    {
        // A new record for each row, so nothing from one row can hide a change made by another.
        ConfigurationRecord untouched;
        EXPECT_FALSE(ParseConfigurationRecord(entry.text, "Configuration.json", untouched, error)) << entry.text;
        EXPECT_NE(error.find(entry.named), std::string::npos) << error;
        // This matters for the three feedAddress rows: the refused value must not have reached the
        // record, even though the call reported the error.
        EXPECT_TRUE(untouched.crossPromotion.feedAddress.empty());
    }
}
