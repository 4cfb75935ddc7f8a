#pragma once
// The ad-space service: named places in the interface where the network fetches and shows ads.
// What happens to a space comes back through the reports given at start-up, as one of the six
// message names below with the space's name (empty when the network gives none).

#include <string>

inline constexpr const char* kAdSpaceDidReceiveAd = "spaceDidReceiveAd";
inline constexpr const char* kAdSpaceDidFailToReceiveAd = "spaceDidFailToReceiveAd";
inline constexpr const char* kAdSpaceDidDismiss = "spaceDidDismiss";
inline constexpr const char* kAdSpaceWillLeaveApplication = "spaceWillLeaveApplication";
inline constexpr const char* kAdSpaceDidFailToRender = "spaceDidFailToRender";
inline constexpr const char* kAdSpaceVideoDidFinish = "videoDidFinish";

class AdSpaceReports
{
public:
    virtual void Report(const char* message, const std::string& space) = 0;

protected:
    ~AdSpaceReports() = default;
};

class AdSpaceService
{
public:
    virtual ~AdSpaceService() = default;

    // From then on the service reports to reports (not owned; it outlives the service's use).
    virtual void Initialize(bool enableTestAds, AdSpaceReports& reports) = 0;
    // Cookies as the JSON text of an object, keywords as JSON text; both are targeting data.
    virtual void SetUserCookies(const std::string& cookiesJson) = 0;
    virtual void ClearUserCookies() = 0;
    virtual void SetKeywords(const std::string& keywordsJson) = 0;
    virtual void ClearKeywords() = 0;
    // The size is the network's ad-size code; with display the ad is shown when it arrives.
    virtual void FetchAd(const std::string& space, int size, bool display) = 0;
    virtual bool IsAdAvailable(const std::string& space, int size) const = 0;
    virtual void DisplayAd(const std::string& space, int size) = 0;
    virtual void RemoveAd(const std::string& space) = 0;
};
