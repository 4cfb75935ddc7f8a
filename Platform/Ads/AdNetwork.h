#pragma once
// The ad network as the shell's ad wrappers use it: banner views that load ads on their own and
// tell their delegate about loads, failures and the user's actions, and full-screen ads presented
// from a view controller. Views are rectangles in their parent's points.

#include <string>

// Content-size identifiers of banners.
enum AdContentSize
{
    kAdContentSizePortrait = 0,
    kAdContentSizeLandscape = 1,
    // The fixed sizes systems before 4.2 name instead.
    kAdContentSize320x50 = 2,
    kAdContentSize480x32 = 3,
};

class AdBannerViewDelegate
{
public:
    // True lets the action run; willLeave says it takes the user out of the application.
    virtual bool BannerActionShouldBegin(bool willLeaveApplication) = 0;
    virtual void BannerActionDidFinish() = 0;
    virtual void BannerDidLoadAd() = 0;
    virtual void BannerDidFailToReceiveAd(const std::string& localizedDescription) = 0;

protected:
    ~AdBannerViewDelegate() = default;
};

class AdBannerView
{
public:
    virtual ~AdBannerView() = default;

    // The size the view takes inside a parent of the given size; false when it cannot answer.
    virtual bool SizeThatFits(float parentWidth, float parentHeight, float& width, float& height) const = 0;
    // The network's size for a content-size identifier.
    virtual void SizeForContentSize(int contentSize, float& width, float& height) const = 0;

    AdBannerViewDelegate* delegate = nullptr;
    int adType = 0;
    float contentScale = 1.0f;
    // Centre and size in the parent's points.
    float centerX = 0.0f, centerY = 0.0f;
    float width = 0.0f, height = 0.0f;
    bool hidden = false;
    bool resizesWithParent = false;
    bool requiresPortrait = false, requiresLandscape = false;
    int currentContentSize = kAdContentSizePortrait;
};

class AdInterstitialDelegate
{
public:
    virtual void InterstitialDidLoad() = 0;
    virtual void InterstitialDidFail(const std::string& localizedDescription) = 0;
    virtual void InterstitialDidUnload() = 0;
    virtual bool InterstitialActionShouldBegin(bool willLeaveApplication) = 0;
    virtual void InterstitialActionDidFinish() = 0;

protected:
    ~AdInterstitialDelegate() = default;
};

class AdInterstitial
{
public:
    virtual ~AdInterstitial() = default;
    // Presents the ad over the controller's view (the shell's view controller, not owned).
    virtual void PresentFromController(void* controller) = 0;

    AdInterstitialDelegate* delegate = nullptr;
};

class AdNetwork
{
public:
    virtual ~AdNetwork() = default;
    // Whether banner views take an ad type (medium rectangles).
    virtual bool BannersAcceptAdType() const = 0;
    // Owned by the caller.
    virtual AdBannerView* MakeBannerView(int adType) = 0;
    virtual AdInterstitial* MakeInterstitial() = 0;
};
