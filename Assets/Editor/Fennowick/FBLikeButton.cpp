/*
 * Decides what the like plugin's web view may load, moves login pages to a separate dialog and
 * reloads the plugin when the login ends. webViewShouldStartLoad hands a login address to
 * OpenLoginDialog, which pauses the engine and watches for view rotation. Each dialog outcome
 * comes back through dialogDidSucceed, which undoes this and posts the login notification that the
 * constructor's observer answers with a reload. The open dialog is shared by the whole process, so
 * while it is set every FBLikeButton refuses new loads.
 */
#include "Assets/Editor/Fennowick/FBLikeButton.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "Assets/Editor/Fennowick/CrossSellEnvironment.h"
#include "Assets/Editor/Fennowick/FBCustomLoginDialog.h"
#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/EngineEntryPoints.h"
#include "Classes/EnginePlatform/URLOpening.h"
#include "Classes/UI/CorvaView.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
// Process-wide, as the open dialog is: one at a time.
FBCustomLoginDialog* g_OpenDialog = nullptr;
// Dialogs that ended, freed at the next opening (they may end inside their own calls).
std::vector<std::unique_ptr<FBCustomLoginDialog>> g_Dialogs;

// The lambda takes unsigned char because std::tolower is undefined for the negative values a plain
// char can hold.
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The host of an http or https address, lower case; empty for anything else.
std::string WebHostOf(const std::string& url)
{
    const std::string lower = Lower(url);
    size_t start = 0;
    if (lower.compare(0, 7, "http://") == 0)
        start = 7;
    else if (lower.compare(0, 8, "https://") == 0)
        start = 8;
    else
        return std::string();
    // A backslash ends the authority as a slash does: browsers read "http://a\@b/" as host "a".
    const size_t end = std::min(lower.find_first_of("/\\?#", start), lower.size());
    // With no delimiter find_first_of gives npos, so the minimum picks the end of the text. The
    // authority "U:p@Host:80" arrives here in lower case, loses "u:p@" and then ":80", and leaves
    // "host". The user part has to go first, or its own colon would be taken for the port's.
    std::string authority = lower.substr(start, end - start);
    const size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    const size_t colon = authority.find(':');
    return colon == std::string::npos ? authority : authority.substr(0, colon);
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

NotificationCenter& Center()
{
    return *GetCrossSellEnvironment().notifications;
}
} // namespace

FBCustomLoginDialog* FBLikeButton::OpenDialog()
{
    return g_OpenDialog;
}

bool FBLikeButton::IsSocialNetworkAddress(const std::string& url)
{
    const std::string host = WebHostOf(url);
    if (host.empty())
        return false;
    const CrossPromotionRecord& settings = GetCrossPromotionRecord();
    const std::string site = WebHostOf(settings.socialSiteAddress);
    // Whole hosts are compared, so a subdomain of either one does not match. The site setting is a
    // full address and goes through WebHostOf, while the login host is a bare name that is only
    // put in lower case. An empty setting matches nothing.
    return (!site.empty() && host == site) ||
           (!settings.socialLoginHost.empty() && host == Lower(settings.socialLoginHost));
}

FBLikeButton::FBLikeButton(LikeWebView& webView, const std::string& pluginAddress) : mWebView(webView)
{
    // Set before LoadURL below, so the plugin's own address also has to pass
    // webViewShouldStartLoad. The view is held by reference and must outlive this object, whose
    // destructor still uses it.
    mWebView.SetDelegate(this);
    mWebView.bounces = false;
    // Every end of a login reloads the plugin page.
    m_ReloadToken = Center().AddObserver(kLikeLoginNotification, nullptr, [this](const Notification&) { mWebView.Reload(); });
    altLikeButtonShowsTouch = false;
    altLikeButtonFrame = ViewRect{};
    mWebView.LoadURL(pluginAddress);
}

FBLikeButton::~FBLikeButton()
{
    // The observers capture this, so they must be gone before the object is.
    Center().RemoveObserver(m_ReloadToken);
    Center().RemoveObserver(m_WillRotateToken);
    Center().RemoveObserver(m_DidRotateToken);
    mWebView.SetDelegate(nullptr);
}

void FBLikeButton::updatedFrameSize(float)
{
    // The button's frame is in the web view's own coordinates, hence the zero origin: a view at
    // (40, 60) of 90 x 30 gives (0, 0, 90, 30). The zoom argument plays no part.
    const ViewRect& frame = mWebView.Frame();
    altLikeButtonFrame = ViewRect{0.0f, 0.0f, frame.width, frame.height};
}

void FBLikeButton::fbLikeButtonPress()
{
    const CrossPromotionRecord& settings = GetCrossPromotionRecord();
    const std::string inApplication = "fb://profile/" + settings.makerPageID;
    // Prefers the social network's application when the device can open its scheme, and otherwise
    // opens the page under the site's address: page 123 becomes the site's address followed by
    // "/123".
    if (GetCrossSellEnvironment().canOpenURL(inApplication))
        OpenURL(inApplication);
    else
        OpenURL(settings.socialSiteAddress + "/" + settings.makerPageID);
}

void FBLikeButton::onRotationStart()
{
    // The game view redraws while it turns under the dialog.
    if (g_OpenDialog)
        SetEnginePaused(false);
}

void FBLikeButton::onRotationFinish()
{
    // The login may have ended during the turn; pausing then would leave the engine stopped with
    // no dialog left to resume it.
    if (g_OpenDialog)
        SetEnginePaused(true);
}

bool FBLikeButton::webViewShouldStartLoad(const std::string& url)
{
    if (g_OpenDialog)
        return false;
    // The page gates below read words anywhere in the address: on another host they would let
    // "http://elsewhere/?x=like.php" through.
    if (!IsSocialNetworkAddress(url))
    {
        PrintfToConsole("FBLikeButton: refusing to load '%s': not the social network's site\n", url.c_str());
        return false;
    }
    // Tested before the pop-up rule, so a login page that also carries "display=popup" still goes
    // to the dialog. The answer is false because the dialog loads the page instead of this view.
    if (Contains(url, "login.php") || Contains(url, "optin"))
    {
        OpenLoginDialog(url);
        return false;
    }
    if (Contains(url, "display=popup"))
        return true;
    return Contains(url, "like.php");
}

void FBLikeButton::webViewDidStartLoad()
{
    // Posted at the start as well as at the finish, so one load can notify twice. LikeWebView
    // reports the start even without a backend.
    Center().Post(kLikeLoadedNotification, nullptr);
}

void FBLikeButton::webViewDidFinishLoad()
{
    Center().Post(kLikeLoadedNotification, nullptr);
}

void FBLikeButton::webViewDidFailLoadWithError(const std::string& localizedDescription)
{
    PrintfToConsole("didFailLoadWithError, %s\n", localizedDescription.c_str());
}

void FBLikeButton::OpenLoginDialog(const std::string& url)
{
    // Reached only while no dialog is open, since webViewShouldStartLoad refuses earlier
    // otherwise, so just ended dialogs are freed here.
    g_Dialogs.clear();
    SetEnginePaused(true);
    g_Dialogs.push_back(std::make_unique<FBCustomLoginDialog>(*GetCrossSellEnvironment().social));
    FBCustomLoginDialog* dialog = g_Dialogs.back().get();
    // The pointer and both tokens are set before show(), because a login that ends inside that
    // call clears them in dialogDidSucceed. Set afterwards, they would stay behind and block every
    // later load.
    g_OpenDialog = dialog;
    m_WillRotateToken = Center().AddObserver(kCorvaViewWillRotate, nullptr, [this](const Notification&) { onRotationStart(); });
    m_DidRotateToken = Center().AddObserver(kCorvaViewDidRotate, nullptr, [this](const Notification&) { onRotationFinish(); });
    dialog->loadURL(url);
    dialog->setDelegate(this);
    // A client that reports at once (no web view here) ends the login inside this call.
    dialog->show();
}

void FBLikeButton::dialogDidComplete(SocialLoginDialog& dialog)
{
    // Completion, refusal and error all end the same way: the dialog's state is undone and the
    // plugin page is loaded again.
    dialogDidSucceed(dialog);
}

void FBLikeButton::dialogCompleteWithUrl(SocialLoginDialog& dialog, const std::string&)
{
    dialogDidSucceed(dialog);
}

void FBLikeButton::dialogDidNotCompleteWithUrl(SocialLoginDialog& dialog, const std::string&)
{
    dialogDidSucceed(dialog);
}

void FBLikeButton::dialogDidNotComplete(SocialLoginDialog& dialog)
{
    dialogDidSucceed(dialog);
}

void FBLikeButton::dialogDidFailWithError(SocialLoginDialog& dialog, const std::string&)
{
    dialogDidSucceed(dialog);
}

void FBLikeButton::dialogDidSucceed(SocialLoginDialog& dialog)
{
    SetEnginePaused(false);
    Center().RemoveObserver(m_WillRotateToken);
    Center().RemoveObserver(m_DidRotateToken);
    m_WillRotateToken = m_DidRotateToken = 0;
    // Further reports from this dialog no longer reach the button. The dialog object itself stays
    // in g_Dialogs until the next opening, as this call may come from inside it.
    dialog.SetDelegate(nullptr);
    g_OpenDialog = nullptr;
    // Posted last, because observers react by loading, and a load asked for while g_OpenDialog is
    // set would be refused.
    Center().Post(kLikeLoginNotification, nullptr);
}
