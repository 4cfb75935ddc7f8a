#pragma once
// The like button's controller: the delegate of the like web view and of the login dialog. Loads
// of the like web view are decided here: only addresses of the configured social site and login
// host are considered; login pages open one login dialog (the engine pauses until it ends), pop-up
// pages and the like plugin load, everything else is refused. An invisible button over the web view
// opens the maker's page.

#include <memory>
#include <string>

#include "Assets/Editor/Fennowick/LikeWebView.h"
#include "Assets/Editor/Fennowick/ViewRect.h"
#include "Platform/Social/SocialClient.h"

class FBCustomLoginDialog;

class FBLikeButton final : public LikeWebViewDelegate, public SocialLoginDialogDelegate
{
public:
    // initWithWebView:andUrl: starts loading the plugin at once.
    FBLikeButton(LikeWebView& webView, const std::string& pluginAddress);
    ~FBLikeButton();
    FBLikeButton(const FBLikeButton&) = delete;
    FBLikeButton& operator=(const FBLikeButton&) = delete;

    void updatedFrameSize(float zoom);
    void fbLikeButtonPress();
    void onRotationStart();
    void onRotationFinish();

    bool webViewShouldStartLoad(const std::string& url) override;
    void webViewDidStartLoad() override;
    void webViewDidFinishLoad() override;
    void webViewDidFailLoadWithError(const std::string& localizedDescription) override;

    void dialogDidComplete(SocialLoginDialog& dialog) override;
    void dialogCompleteWithUrl(SocialLoginDialog& dialog, const std::string& url) override;
    void dialogDidNotCompleteWithUrl(SocialLoginDialog& dialog, const std::string& url) override;
    void dialogDidNotComplete(SocialLoginDialog& dialog) override;
    void dialogDidFailWithError(SocialLoginDialog& dialog, const std::string& localizedDescription) override;
    void dialogDidSucceed(SocialLoginDialog& dialog);

    // The invisible button over the web view (its frame in the web view).
    ViewRect altLikeButtonFrame;
    bool altLikeButtonShowsTouch = false;

    // The login dialog open now, or null; at most one at a time.
    static FBCustomLoginDialog* OpenDialog();
    // True for http and https addresses whose host is the configured site's or the login host.
    static bool IsSocialNetworkAddress(const std::string& url);

    static constexpr const char* kLikeLoadedNotification = "FBLikeLoaded";
    static constexpr const char* kLikeLoginNotification = "FBLikeLoginNotification";

private:
    void OpenLoginDialog(const std::string& url);

    LikeWebView& mWebView;
    int m_ReloadToken = 0;
    int m_WillRotateToken = 0;
    int m_DidRotateToken = 0;
};
