#pragma once
// A banner view kept inside a parent view: placed by a layout code or a point chosen by script,
// turned with the interface, and out of sight below the parent while there is no ad to show. The
// engine pauses while the user is in an ad's action; loads and clicks reach scripts on the next
// frame.
//
// Layout code: -1 the manual point. Else bits 0-1 the vertical place (0 top, 1 bottom, 2 centre,
// 3 the manual y) and bits 2-3 the horizontal one (0 left, 1 right, 2 centre, 3 the manual x). A
// standard banner reads only bit 0 and is always centred; a medium rectangle (ad type 1) all four.

#include <memory>
#include <string>

#include "Platform/Ads/AdNetwork.h"
#include "Platform/Input/PlatformTouch.h"

class CorvaADBanner final : public AdBannerViewDelegate
{
public:
    // The parent's size is in points; its origin is where it sits in the game view.
    CorvaADBanner(const PlatformView& parent, int layout, int adType = 0);
    ~CorvaADBanner();
    CorvaADBanner(const CorvaADBanner&) = delete;
    CorvaADBanner& operator=(const CorvaADBanner&) = delete;

    void LayoutBanner(int layout);
    void PositionForUserLayout(float x, float y);
    void ShowBanner(bool show);
    bool AdVisible() const { return m_ShowingBanner; }
    AdBannerView* View() { return m_View.get(); }
    // The banner's rectangle as the touch input knows it (in the game view's points).
    const PlatformView& TouchView() const { return m_TouchView; }

    // "kCorvaViewWillRotate" and "kCorvaViewDidRotate".
    void OrientationWillChange();
    void OrientationDidChange(const void* gameView);

    bool BannerActionShouldBegin(bool willLeaveApplication) override;
    void BannerActionDidFinish() override;
    void BannerDidLoadAd() override;
    void BannerDidFailToReceiveAd(const std::string& localizedDescription) override;

private:
    float LayoutX() const;
    float LayoutY() const;
    void LayoutBannerImpl();
    void OrientBannerImpl(int orientation);
    bool IsMediumRectangle() const { return m_View->adType == 1; }

    const PlatformView& m_Parent;
    std::unique_ptr<AdBannerView> m_View;
    float m_UserLayoutCenter[2] = {0.0f, 0.0f};
    int m_BannerLayout = 0;
    bool m_ShowingBanner = false;
    PlatformView m_TouchView;
    int m_WillRotateToken = 0;
    int m_DidRotateToken = 0;
};
