#pragma once
// The configuration record: what the device says about itself and the application's Info keys,
// read once at start from "Configuration.json" in the bundle. A field left out keeps its
// default; a device record that cannot be read whole is refused, naming the file and the field.
// An Info key of the wrong type is treated as absent, with a warning naming the key, as the
// platform's own lookups of these keys would find no value of the type they ask for.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/EnginePlatform/DeviceDescription.h"

struct ApplicationInfo
{
    // "UIStatusBarHidden", "UIStatusBarStyle", "UISupportedInterfaceOrientations" and
    // "Corva_LoadingActivityIndicatorStyle".
    // Absent and false differ: the controllers' answer is YES for an absent key.
    std::optional<bool> statusBarHidden;
    std::string statusBarStyle = "UIStatusBarStyleDefault";
    std::vector<std::string> supportedInterfaceOrientations;
    // -1: no loading indicator.
    int loadingActivityIndicatorStyle = -1;
    // "CFBundleIdentifier": the application's identifier, the key of its entry in the cross-promotion
    // index. Empty when absent.
    std::string bundleIdentifier;
};

// Where the cross-promotion finds its feeds and the social network ("crossPromotion" in the
// record). Nothing is built in: without a feed address the cross-promotion is not configured.
struct CrossPromotionRecord
{
    // The product-list index (feed 1): an http or https address.
    std::string feedAddress;
    // The social network's web site ("https://..." without a trailing slash) and its login host.
    std::string socialSiteAddress;
    std::string socialLoginHost;
    // The maker's page on the social network and its numeric page ID.
    std::string makerPageAddress;
    std::string makerPageID;
    // The most a feed body or an icon may hold.
    int maximumDownloadBytes = 4 * 1024 * 1024;
};

// The local game service's player and what the bundle describes ("gameService" in the record).
struct GameServiceRecord
{
    std::string playerAlias = "Player";
    std::string playerID = "local-player";
    // A file of the bundle, relative to its folder; one that is missing describes no achievements.
    std::string achievementDescriptions = "AchievementDescriptions.json";
};

struct ConfigurationRecord
{
    DeviceDescription device;
    ApplicationInfo info;
    GameServiceRecord gameService;
    CrossPromotionRecord crossPromotion;
    // The master server's host name, resolved when no address is set ("masterServerHost"). The
    // default is a name that never resolves, so that a fresh install sends nothing.
    std::string masterServerHost = "masterserver.invalid";
    // What the shell reports as the internet's reachability ("internetReachability": 0 not
    // reachable, 1 carrier, 2 local network) in place of what the interfaces say; -1 (absent): the
    // interfaces decide. A machine with only loopback counts as offline, so tests that fetch from
    // a server on 127.0.0.1 set it.
    int internetReachability = -1;
};

constexpr const char* kConfigurationRecordFileName = "Configuration.json";

// Parses the record's text; false with the error (the file name, the field and what was wrong)
// and the record left untouched when any part of it is unusable.
bool ParseConfigurationRecord(const std::string& text, const std::string& fileName, ConfigurationRecord& record,
                              std::string& error);
// Reads kConfigurationRecordFileName in the bundle folder; a file of more than
// kMaximumConfigurationRecordBytes is refused before it is read.
constexpr uint64_t kMaximumConfigurationRecordBytes = 1u << 20;
bool ReadConfigurationRecord(const std::string& bundleFolder, ConfigurationRecord& record, std::string& error);

const ApplicationInfo& GetApplicationInfo();
void SetApplicationInfo(const ApplicationInfo& info);
const CrossPromotionRecord& GetCrossPromotionRecord();
void SetCrossPromotionRecord(const CrossPromotionRecord& record);

// The readers of the Info keys, over the installed ApplicationInfo.
// The view controllers' status-bar answer: "UIStatusBarHidden", YES when the key is absent.
bool InfoPrefersStatusBarHidden();
// The key's boolean value as the platform reads it (NO when absent): the status bar's state after
// a movie ends.
bool InfoStatusBarHiddenValue();
// "UIStatusBarStyle": 1 for "UIStatusBarStyleBlackOpaque" and "UIStatusBarStyleBlackTranslucent",
// else 0.
int InfoPreferredStatusBarStyle();
// "Corva_LoadingActivityIndicatorStyle", -1 (no indicator) when absent.
int InfoLoadingActivityIndicatorStyle();
// "UISupportedInterfaceOrientations", empty when absent.
const std::vector<std::string>& InfoSupportedInterfaceOrientations();
