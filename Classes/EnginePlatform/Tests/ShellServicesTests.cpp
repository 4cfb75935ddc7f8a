// The internal calls' shell answers: language from the description or LANG, the OS description,
// names, and the unhandled-exception end.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>

#include <string>

#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/EngineShellServices.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"

namespace
{
// Setting the description and LANG changes the whole process, so the fixture saves both before
// each test and puts them back after it. Tests may then overwrite either one without clean-up of
// their own.
class ShellServicesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved = GetDeviceDescription();
        const char* lang = getenv("LANG");
        savedLang = lang ? lang : "";
        // An unset LANG and an empty one both end up as an empty savedLang. This flag tells them
        // apart, so TearDown unsets the variable again instead of leaving it set but empty.
        hadLang = lang != nullptr;
    }
    void TearDown() override
    {
        SetDeviceDescription(saved);
        if (hadLang)
            setenv("LANG", savedLang.c_str(), 1);
        else
            unsetenv("LANG");
    }
    DeviceDescription saved;
    std::string savedLang;
    bool hadLang = false;
};

[[noreturn]] void TrapForTest()
{
    // The default action of SIGUSR1 ends the process here. Should the signal be blocked or
    // ignored, the exit code 5 ends it instead, and the check for a death by signal fails.
    raise(SIGUSR1);
    _exit(5);
}
} // namespace

TEST_F(ShellServicesTest, LanguageFromThePreferredListElseFromLang)
{
    DeviceDescription description = saved;
    description.preferredLanguages = {"pt-PT", "en"};
    SetDeviceDescription(description);
    EXPECT_EQ(GetEngineShellServices().GetSystemLanguage(), 28);

    // With no preferred languages left, the lookup falls through to LANG.
    description.preferredLanguages.clear();
    SetDeviceDescription(description);
    // An encoding suffix does not matter: "de_DE.UTF-8" gives 15. "C", "POSIX" and an empty value
    // share 10, while a language that is not known, "zz_ZZ", gives 40.
    const std::pair<const char*, int> cases[] = {
        {"C", 10}, {"POSIX", 10}, {"C.UTF-8", 10}, {"de_DE.UTF-8", 15}, {"nb_NO", 26}, {"zz_ZZ", 40}, {"", 10}};
    for (const auto& c : cases)
    {
        setenv("LANG", c.first, 1);
        // The answer is cached per description: a new one looks it up again.
        SetDeviceDescription(description);
        EXPECT_EQ(GetEngineShellServices().GetSystemLanguage(), c.second) << c.first;
    }
    unsetenv("LANG");
    // Setting the description again matters here: the last case already left 10 as the cached
    // answer, so without a new lookup the check would pass without ever reading the unset LANG.
    SetDeviceDescription(description);
    EXPECT_EQ(GetEngineShellServices().GetSystemLanguage(), 10);
}

TEST_F(ShellServicesTest, TheLanguageIsLookedUpOnceForADescription)
{
    DeviceDescription description = saved;
    description.preferredLanguages.clear();
    // LANG is set before the description, so the first lookup for that description finds German.
    setenv("LANG", "de_DE.UTF-8", 1);
    SetDeviceDescription(description);
    EXPECT_EQ(GetDeviceLanguageCode(), 15);
    setenv("LANG", "fr_FR.UTF-8", 1);
    EXPECT_EQ(GetDeviceLanguageCode(), 15) << "a later change of LANG is not looked up again";
    EXPECT_EQ(GetEngineShellServices().GetSystemLanguage(), 15);
    // The description has the same contents as before. Setting it is enough to drop the cached 15,
    // and the lookup then finds the French LANG, 14.
    SetDeviceDescription(description);
    EXPECT_EQ(GetDeviceLanguageCode(), 14) << "a new description is looked up";
}

TEST_F(ShellServicesTest, NamesAndOperatingSystemFromTheDescription)
{
    DeviceDescription description = saved;
    description.systemName = "iPhone OS";
    description.systemVersion = "6.1.3";
    description.deviceName = "Test Phone";
    description.hardwareModel = "iPhone5,2";
    SetDeviceDescription(description);
    EXPECT_EQ(GetEngineShellServices().GetOperatingSystemDescription(), "iPhone OS 6.1.3");
    EXPECT_EQ(GetEngineShellServices().GetDeviceName(), "Test Phone");
    EXPECT_EQ(GetEngineShellServices().GetDeviceModel(), "iPhone5,2");
}

// A machine with only loopback counts as offline; the configuration's entry is what the shell
// reports then, and a negative one gives the interfaces their say back.
TEST_F(ShellServicesTest, TheConfiguredReachabilityReplacesTheInterfaces)
{
    // The answer depends on the machine running the test, so it is read first and compared with
    // later, not written down as a number.
    const int interfaces = GetInternetReachabilityOfInterfaces();
    // At least two of these three values differ from what the interfaces say, whatever the
    // machine, so the loop cannot pass unless the override is used.
    for (int configured : {0, 1, 2})
    {
        SetInternetReachabilityOverride(configured);
        EXPECT_EQ(GetEngineShellServices().GetInternetReachability(), configured);
    }
    // This also cleans up: the override outlives the test and the fixture does not restore it.
    SetInternetReachabilityOverride(-1);
    EXPECT_EQ(GetEngineShellServices().GetInternetReachability(), interfaces);

    ConfigurationRecord record;
    std::string error;
    EXPECT_EQ(record.internetReachability, -1) << "absent: the interfaces decide";
    ASSERT_TRUE(ParseConfigurationRecord(R"({"internetReachability": 1})", "Configuration.json", record, error)) << error;
    EXPECT_EQ(record.internetReachability, 1);
    // One value above the range, one below it, a string and a fraction. The -1 that stands for an
    // absent entry may not be written out in the file.
    for (const char* bad : {R"({"internetReachability": 3})", R"({"internetReachability": -1})",
                            R"({"internetReachability": "2"})", R"({"internetReachability": 1.5})"})
    {
        // A fresh record for each input shows that a refused value leaves the field at its
        // default.
        ConfigurationRecord untouched;
        EXPECT_FALSE(ParseConfigurationRecord(bad, "Configuration.json", untouched, error)) << bad;
        EXPECT_NE(error.find("Configuration.json: field \"internetReachability\""), std::string::npos) << error;
        EXPECT_EQ(untouched.internetReachability, -1);
    }
}

TEST_F(ShellServicesTest, UnhandledExceptionEndsTheProcessThroughTheShellsTrap)
{
    // The statement runs in a child process, so the callbacks it sets and the death it causes do
    // not reach the other tests.
    EXPECT_EXIT(
        {
            ShellCallbacks callbacks;
            callbacks.unhandledException = &TrapForTest;
            SetShellCallbacks(callbacks);
            GetEngineShellServices().CrashOnUnhandledException();
        },
        ::testing::KilledBySignal(SIGUSR1), "");
    // Without the shell's trap the process still ends, never back into managed code.
    EXPECT_EXIT(
        {
            SetShellCallbacks(ShellCallbacks());
            GetEngineShellServices().CrashOnUnhandledException();
        },
        ::testing::KilledBySignal(SIGABRT), "");
}
