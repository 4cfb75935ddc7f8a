/*
 * Takes a full-screen ad from creation to its end, tracking the presentation in one state that all
 * wrappers share. Show sets it to 1, the main view's disappearance moves 1 to 2 and pauses the
 * engine, and its return moves 2 to 0 and resumes it. Both ways an ad ends, an unload and a
 * finished action, meet in AfterAd, which makes the next ad or drops this one.
 */
#include "Classes/Ads/CorvaInterstitialAd.h"

#include <cstdio>

#include "Classes/Ads/AdEnvironment.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Platform/AppHost/NotificationCenter.h"

namespace
{
int g_PresentationState = 0;
} // namespace

int GetInterstitialPresentationState()
{
    return g_PresentationState;
}

CorvaInterstitialAd::CorvaInterstitialAd(void* presentController, bool autoReload)
    : m_PresentController(presentController), m_AutoReload(autoReload)
{
    if (NotificationCenter* notifications = GetAdEnvironment().notifications)
    {
        // Both observers capture this, so their tokens are kept for the destructor, which must
        // remove them before the object goes.
        m_DisappearToken = notifications->AddObserver("kCorvaMainViewDidDisappear", nullptr,
                                                      [this](const Notification&) { ViewDidDisappear(); });
        m_AppearToken = notifications->AddObserver("kCorvaMainViewWillAppear", nullptr,
                                                   [this](const Notification&) { ViewWillAppear(); });
    }
    m_View.reset(GetAdEnvironment().network->MakeInterstitial());
    m_View->delegate = this;
}

CorvaInterstitialAd::~CorvaInterstitialAd()
{
    if (NotificationCenter* notifications = GetAdEnvironment().notifications)
    {
        notifications->RemoveObserver(m_DisappearToken);
        notifications->RemoveObserver(m_AppearToken);
    }
    UnloadAD();
}

void CorvaInterstitialAd::Show()
{
    g_PresentationState = 1;
    if (m_View)
        m_View->PresentFromController(m_PresentController);
}

void CorvaInterstitialAd::UnloadAD()
{
    // The delegate is cleared first, so that nothing the view does while it is destroyed can call
    // back into this wrapper.
    if (m_View)
        m_View->delegate = nullptr;
    m_View.reset();
}

void CorvaInterstitialAd::ReloadAD()
{
    UnloadAD();
    m_View.reset(GetAdEnvironment().network->MakeInterstitial());
    m_View->delegate = this;
}

void CorvaInterstitialAd::ViewDidDisappear()
{
    // The main view also goes away for other reasons; in state 0 that must not pause the engine.
    if (g_PresentationState != 1)
        return;
    g_PresentationState = 2;
    SetEnginePaused(true);
}

void CorvaInterstitialAd::ViewWillAppear()
{
    if (g_PresentationState != 2)
        return;
    g_PresentationState = 0;
    SetEnginePaused(false);
}

void CorvaInterstitialAd::InterstitialDidLoad()
{
    EngineOnInterstitialLoaded();
}

void CorvaInterstitialAd::InterstitialDidFail(const std::string& localizedDescription)
{
    std::printf("ADInterstitialAd error: %s\n", localizedDescription.c_str());
    std::fflush(stdout);
    ReloadAD();
}

void CorvaInterstitialAd::InterstitialDidUnload()
{
    AfterAd();
}

bool CorvaInterstitialAd::InterstitialActionShouldBegin(bool)
{
    return true;
}

void CorvaInterstitialAd::InterstitialActionDidFinish()
{
    AfterAd();
}

void CorvaInterstitialAd::AfterAd()
{
    if (GetAdEnvironment().updateOrientationFromRootController)
        GetAdEnvironment().updateOrientationFromRootController();
    if (m_AutoReload)
        ReloadAD();
    else
        UnloadAD();
}
