// The web page controller through a fake web view: frames, showing and closing, and the error
// page with the failure's description escaped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/WWW/WebViewController.h"
#include "Platform/AppHost/FakeAppHost.h"
#include "Platform/AppHost/QuietApplicationDelegate.h"
#include "Runtime/Player/Startup/PlayerState.h"

namespace
{
class FakeWebView final : public WebView
{
public:
    std::vector<std::string> calls;
    WebViewFrame frame{};
    bool shown = false;
    void SetFrame(const WebViewFrame& f) override { frame = f; }
    void LoadURL(const std::string& url) override { calls.push_back("url " + url); }
    void LoadHTMLString(const std::string& html) override { calls.push_back("html " + html); }
    void SetShown(bool s) override { shown = s; }
};

class NullDelegate final : public QuietApplicationDelegate {};
} // namespace

TEST(WebViewControllerTest, LoadShowsThePageAndCloseHidesItAndResumes)
{
    NullDelegate delegate;
    FakeAppHost host(delegate);
    host.GetApplication().SetStatusBarHidden(true);
    FakeWebView page, button;
    {
        WebViewController controller(page, button);
        EXPECT_EQ(page.frame.y, 16.0f);
        EXPECT_EQ(page.frame.height, 432.0f);
        EXPECT_EQ(button.frame.y, 448.0f);
        EXPECT_EQ(button.frame.height, 32.0f);
        controller.load("https://example.com/help");
        EXPECT_TRUE(page.shown);
        EXPECT_TRUE(button.shown);
        EXPECT_FALSE(host.GetApplication().IsStatusBarHidden());
        EXPECT_EQ(page.calls, std::vector<std::string>{"url https://example.com/help"});
        SetPlayerPause(2);
        controller.action();
        EXPECT_FALSE(page.shown);
        EXPECT_FALSE(button.shown);
        EXPECT_TRUE(host.GetApplication().IsStatusBarHidden());
        EXPECT_EQ(IsPlayerPaused(), 0);
        controller.load("https://example.com/again");
    }
    EXPECT_FALSE(page.shown) << "gone with the controller";
}

TEST(WebViewControllerTest, ErrorPageEscapesTheDescription)
{
    FakeWebView page, button;
    WebViewController controller(page, button);
    controller.webViewDidFailLoadWithError("bad <script>alert('x')</script> & \"more\"");
    ASSERT_EQ(page.calls.size(), 1u);
    EXPECT_EQ(page.calls[0], "html <html><center><font size=+5 color='red'>An error occurred:<br>bad "
                             "&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;more&quot;"
                             "</font></center></html>");
}
