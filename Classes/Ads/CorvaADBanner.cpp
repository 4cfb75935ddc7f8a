/*
 * Keeps a banner ad view placed inside its parent, together with an engine touch view over the
 * same rectangle. The constructor makes the network's view, chooses a content size, lays it out
 * and then listens for rotations; the destructor undoes the registrations. Changes of layout, user
 * position or shown state, and the end of a rotation, all finish in LayoutBannerImpl, which works
 * out size, centre and touch rectangle afresh. The network calls back through the delegate
 * methods, which pause the engine around an ad's action and pass on clicks and loads.
 */
#include "Classes/Ads/CorvaADBanner.h"

#include <cstdio>

#include "Classes/Ads/AdEnvironment.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Classes/OSVersionFlags.h"
#include "Classes/UI/OrientationTransforms.h"
#include "Platform/AppHost/NotificationCenter.h"

namespace
{
int PortraitContentSize()
{
    return GetOSVersionFlags().atLeast4_2 ? kAdContentSizePortrait : kAdContentSize320x50;
}

int LandscapeContentSize()
{
    return GetOSVersionFlags().atLeast4_2 ? kAdContentSizeLandscape : kAdContentSize480x32;
}
} // namespace

CorvaADBanner::CorvaADBanner(const PlatformView& parent, int layout, int adType) : m_Parent(parent)
{
    const AdEnvironment& environment = GetAdEnvironment();
    AdNetwork* network = environment.network;
    // The network needs no null test, because SetAdEnvironment replaces a null one. A network that
    // does not take ad types is given 0.
    m_View.reset(network->MakeBannerView(network->BannersAcceptAdType() ? adType : 0));
    m_View->contentScale = 1.0f;
    m_View->width = parent.width;
    m_View->height = parent.height;
    m_View->resizesWithParent = true;
    m_View->delegate = this;
    m_View->requiresPortrait = EngineOrientationEnabled(1) || EngineOrientationEnabled(2);
    m_View->requiresLandscape = EngineOrientationEnabled(4) || EngineOrientationEnabled(8);

    m_BannerLayout = layout;
    m_ShowingBanner = false;
    // Without a status bar hook the orientation counts as 1, portrait. The content size must be
    // set before the layout, which may fall back on it.
    OrientBannerImpl(environment.statusBarOrientation ? environment.statusBarOrientation() : 1);
    LayoutBannerImpl();

    if (environment.notifications)
    {
        m_WillRotateToken = environment.notifications->AddObserver(
            "kCorvaViewWillRotate", nullptr, [this](const Notification&) { OrientationWillChange(); });
        m_DidRotateToken = environment.notifications->AddObserver(
            "kCorvaViewDidRotate", nullptr, [this](const Notification& n) { OrientationDidChange(n.sender); });
    }
    EngineSetTouchViewMode(&m_TouchView, 1);
}

CorvaADBanner::~CorvaADBanner()
{
    if (NotificationCenter* notifications = GetAdEnvironment().notifications)
    {
        notifications->RemoveObserver(m_WillRotateToken);
        notifications->RemoveObserver(m_DidRotateToken);
    }
    EngineRemoveTouchView(&m_TouchView);
    // m_View is released after this body, so the delegate is cleared first to keep the view from
    // calling into a banner being destroyed.
    m_View->delegate = nullptr;
}

void CorvaADBanner::LayoutBanner(int layout)
{
    m_BannerLayout = layout;
    LayoutBannerImpl();
}

void CorvaADBanner::PositionForUserLayout(float x, float y)
{
    m_UserLayoutCenter[0] = x;
    m_UserLayoutCenter[1] = y;
    LayoutBannerImpl();
}

void CorvaADBanner::ShowBanner(bool show)
{
    // Hiding is done by the layout: the view itself stays visible.
    m_View->hidden = false;
    m_ShowingBanner = show;
    LayoutBannerImpl();
}

// Bits 2 and 3 of the layout place a medium rectangle: layout 9 gives (9 >> 2) & 3 = 2, the
// middle. Other banners are always centred, and the user's x is ignored for them.
float CorvaADBanner::LayoutX() const
{
    if (!IsMediumRectangle())
        return m_Parent.width / 2.0f;
    if (m_BannerLayout == -1)
        return m_UserLayoutCenter[0];
    switch ((m_BannerLayout >> 2) & 3)
    {
        case 0:
            return m_View->width / 2.0f;
        case 1:
            return m_Parent.width - m_View->width / 2.0f;
        case 2:
            return m_Parent.width / 2.0f;
        default:
            return m_UserLayoutCenter[0];
    }
}

float CorvaADBanner::LayoutY() const
{
    // Hidden means moved out of the parent: with a parent 480 high and a view 50 high, the centre
    // is 530 and the view spans 505 to 555.
    if (!m_ShowingBanner)
        return m_Parent.height + m_View->height;
    // Must come before the masking: for an ordinary banner -1 & 1 is 1, which would give the far
    // edge instead of the user's position.
    if (m_BannerLayout == -1)
        return m_UserLayoutCenter[1];
    const int vertical = IsMediumRectangle() ? (m_BannerLayout & 3) : (m_BannerLayout & 1);
    switch (vertical)
    {
        case 0:
            return m_View->height / 2.0f;
        case 1:
            return m_Parent.height - m_View->height / 2.0f;
        case 2:
            return m_Parent.height / 2.0f;
        default:
            return m_UserLayoutCenter[1];
    }
}

void CorvaADBanner::LayoutBannerImpl()
{
    // The size first: the centre of an edge placement depends on it.
    float width, height;
    if (!m_View->SizeThatFits(m_Parent.width, m_Parent.height, width, height))
        m_View->SizeForContentSize(m_View->currentContentSize, width, height);
    m_View->width = width;
    m_View->height = height;
    m_View->centerX = LayoutX();
    m_View->centerY = LayoutY();
    // Turns the centre into an origin in the coordinates of the parent's own origin. The touch
    // area moves with the view, so a hidden banner's lies outside the parent too.
    m_TouchView.originX = m_Parent.originX + m_View->centerX - width / 2.0f;
    m_TouchView.originY = m_Parent.originY + m_View->centerY - height / 2.0f;
    m_TouchView.width = width;
    m_TouchView.height = height;
}

void CorvaADBanner::OrientBannerImpl(int orientation)
{
    // Any value other than 1 or 2 counts as landscape.
    m_View->currentContentSize = orientation == 1 || orientation == 2 ? PortraitContentSize() : LandscapeContentSize();
}

void CorvaADBanner::OrientationWillChange()
{
    // m_ShowingBanner is left alone, so OrientationDidChange can tell whether to bring the view
    // back.
    m_View->hidden = true;
}

void CorvaADBanner::OrientationDidChange(const void* gameView)
{
    if (m_ShowingBanner)
        m_View->hidden = false;
    const AdEnvironment& environment = GetAdEnvironment();
    const int content = environment.contentOrientation ? environment.contentOrientation(gameView) : 1;
    OrientBannerImpl(ConvertToCorvaScreenOrientation(content));
    LayoutBannerImpl();
}

bool CorvaADBanner::BannerActionShouldBegin(bool willLeaveApplication)
{
    // The engine is paused here only for an action that stays inside the application.
    if (!willLeaveApplication)
        SetEnginePaused(true);
    return true;
}

void CorvaADBanner::BannerActionDidFinish()
{
    // The orientation is brought up to date while the engine has not yet been resumed.
    if (GetAdEnvironment().updateOrientationFromRootController)
        GetAdEnvironment().updateOrientationFromRootController();
    SetEnginePaused(false);
    EngineOnBannerClicked();
}

void CorvaADBanner::BannerDidLoadAd()
{
    EngineOnBannerLoaded();
}

void CorvaADBanner::BannerDidFailToReceiveAd(const std::string& localizedDescription)
{
    std::printf("ADBannerView error: %s\n", localizedDescription.c_str());
    std::fflush(stdout);
    // A failed ad moves the banner out of the parent. A later load only reports itself, so it
    // takes ShowBanner(true) to bring the banner back.
    m_ShowingBanner = false;
    LayoutBannerImpl();
}
