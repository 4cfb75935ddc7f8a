// The social like button: its plugin address, where it sits by screen class and corner, the load
// decisions of its web view (only the configured site and login host), one login dialog at a time
// with the engine paused, the ends of a login, the login cookie and logging out; and the entry
// points while nothing is configured.
#include "Assets/Editor/Fennowick/Tests/CrossSellTestSupport.h"

#include "Assets/Editor/Fennowick/FBCustomLoginDialog.h"
#include "Assets/Editor/Fennowick/FBLikeButton.h"
#include "Classes/UI/CorvaView.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Social/LocalSocialClient.h"

extern "C" {
// The natives are declared by hand with C linkage. The linked name carries no parameter types, so
// a signature here that differs from the definition would still link and go wrong at the call.
void _showFBLikeButton(int corner);
void _hideFBLikeButton();
int _isFBLoggedIn();
void _FBLogOut();
void _initCrossSell();
void _showButton(int corner);
void _openCrossPromo();
}

using namespace CrossSellTesting;

namespace
{
// Counts the two notifications of the like button and gives the tests short names for the
// manager's web view and overlay. Both are looked up through Manager() on each call, so they
// follow a manager that a test has reset.
class LikeButtonTest : public CrossSellTest
{
protected:
    void SetUp() override
    {
        // The base comes up before the observers are added and goes down after they are removed,
        // so posts made during either are not counted.
        CrossSellTest::SetUp();
        // Both handlers capture this fixture, so TearDown has to remove them before it is
        // destroyed; a later post would otherwise write to a dead counter.
        m_Loaded = GetDefaultNotificationCenter().AddObserver(FBLikeButton::kLikeLoadedNotification, nullptr,
                                                              [this](const Notification&) { ++loadedPosts; });
        m_Login = GetDefaultNotificationCenter().AddObserver(FBLikeButton::kLikeLoginNotification, nullptr,
                                                             [this](const Notification&) { ++loginPosts; });
    }
    void TearDown() override
    {
        // A dialog a failing test left open.
        if (FBLikeButton::OpenDialog())
            FBLikeButton::OpenDialog()->Dialog().dialogDidCancel("");
        // Removed only after the dialog above is cancelled. That cancel may still post the end of
        // a login, which is harmless while the counters exist.
        GetDefaultNotificationCenter().RemoveObserver(m_Loaded);
        GetDefaultNotificationCenter().RemoveObserver(m_Login);
        CrossSellTest::TearDown();
    }
    LikeWebView& WebViewModel() { return *Manager().fbLikeButtonWebView; }
    FBLikeButton& Like() { return *Manager().fbLikeButtonOverlay; }
    // Only state 2 counts as paused; the tests set 2 to pause by hand and 0 to let the engine run.
    bool Paused() const { return IsPlayerPaused() == 2; }

    int loadedPosts = 0;
    int loginPosts = 0;

private:
    // What AddObserver returned, kept so that TearDown can remove exactly these two observers.
    int m_Loaded = 0;
    int m_Login = 0;
};
} // namespace

TEST_F(LikeButtonTest, ThePluginAddressCarriesItsQueryInOrder)
{
    // The whole text is compared, so the order of the parameters, the escapes in href ("://"
    // becomes %3A%2F%2F) and the bare "font" without a value all count.
    EXPECT_EQ(CrossSellManager::LikePluginAddress(),
              "https://social.example/plugins/like.php?href=https%3A%2F%2Fsocial.example%2Fmaker&send=false"
              "&layout=box_count&width=450&show_faces=false&action=like&colorscheme=light&font&height=90");
    // The web view the manager made is transparent and does not bounce.
    EXPECT_FALSE(WebViewModel().opaque);
    EXPECT_FALSE(WebViewModel().scalesPageToFit);
    EXPECT_FALSE(WebViewModel().bounces);
}

TEST_F(LikeButtonTest, FramesZoomAndTheInvisibleButtonBySceenClass)
{
    // A null zoom means that no script at all may run for that screen. The screen size is given
    // upright, while the window size is the one the frame is worked out in.
    struct Case
    {
        const char* what;
        float screenWidth, screenHeight;
        int idiom;
        float windowWidth, windowHeight;
        int corner;
        ViewRect frame;
        const char* zoom;
    };
    // Corners 0 and 1 are the top left and top right, 2 and 3 the bottom left and bottom right. On
    // the 480-point window the right-hand x is 480 - 34 - 8 = 438 and the lower y is 320 - 60 - 50
    // = 210. The 667-point phone has the same layout at one and a half times the size: 34 x 60
    // becomes 51 x 90, and the margins 8 and 50 become 12 and 75.
    const Case cases[] = {
        {"480 x 320 phone, corner 1", 320, 480, 0, 480, 320, 1, {438, 50, 34, 60}, "0.5"},
        {"480 x 320 phone, corner 0", 320, 480, 0, 480, 320, 0, {8, 50, 34, 60}, "0.5"},
        {"480 x 320 phone, corner 2", 320, 480, 0, 480, 320, 2, {8, 320 - 60 - 50, 34, 60}, "0.5"},
        {"480 x 320 phone, corner 3", 320, 480, 0, 480, 320, 3, {438, 320 - 60 - 50, 34, 60}, "0.5"},
        {"667-point phone, corner 1", 375, 667, 0, 667, 375, 1, {667 - 51 - 12, 75, 51, 90}, nullptr},
        {"tablet, corner 2", 768, 1024, 1, 1024, 768, 2, {20, 768 - 120 - 128, 72, 120}, "1.3"},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.what);
        // Each row starts from a reset manager, so the frame of one screen class can't be left
        // over from the row before.
        ResetManager(Manager());
        UsePhone(entry.screenWidth, entry.screenHeight, entry.idiom);
        // Screen and window sizes are both in place before the button is shown, since the expected
        // frame depends on them.
        g_WindowWidth = entry.windowWidth, g_WindowHeight = entry.windowHeight;
        // Emptied before the button is shown, so that scripts[0] and scripts[1] below belong to
        // this row.
        webView.scripts.clear();
        _showFBLikeButton(entry.corner);
        EXPECT_EQ(WebViewModel().Frame(), entry.frame);
        // The button takes the web view's size with its origin at zero, for example {0, 0, 34, 60}
        // in the first row.
        EXPECT_EQ(Like().altLikeButtonFrame, (ViewRect{0, 0, entry.frame.width, entry.frame.height}));
        EXPECT_FALSE(WebViewModel().hidden);
        EXPECT_EQ(WebViewModel().alpha, 1.0f);
        EXPECT_FALSE(WebViewModel().scrollEnabled);
        EXPECT_EQ(WebViewModel().Superview(), &g_RootController);
        if (entry.zoom)
        {
            // An ASSERT, because the next two lines index the list. More than two scripts are
            // accepted, but the head's zoom must come first and the body's second.
            ASSERT_GE(webView.scripts.size(), 2u);
            EXPECT_EQ(webView.scripts[0], std::string("document.head.style.zoom = ") + entry.zoom + ";");
            EXPECT_EQ(webView.scripts[1], std::string("document.body.style.zoom = ") + entry.zoom + ";");
        }
        else
            EXPECT_TRUE(webView.scripts.empty());
    }
    // Works on the view the last row left on show.
    _hideFBLikeButton();
    EXPECT_TRUE(WebViewModel().hidden);
}

TEST_F(LikeButtonTest, LoadDecisionsOfTheLikeWebView)
{
    // allowed is the answer to the web view; opensDialog says whether the address also starts a
    // login. With both false the address is refused and nothing else happens.
    struct Case
    {
        const char* address;
        bool allowed;
        bool opensDialog;
    };
    const Case cases[] = {
        {"https://social.example/plugins/like.php?href=x", true, false},
        {"http://social.example/plugins/like.php", true, false},
        {"https://SOCIAL.example:443/plugins/like.php", true, false},
        {"https://social.example/dialog/feed?display=popup", true, false},
        {"https://login.social.example/share?display=popup", true, false},
        {"https://social.example/home.php", false, false},
        {"https://social.example/", false, false},
        // Substrings on other hosts open nothing.
        {"http://elsewhere/?x=like.php", false, false},
        {"http://elsewhere/?display=popup", false, false},
        {"http://elsewhere/login.php", false, false},
        {"https://social.example.evil.example/like.php", false, false},
        {"https://social.example@evil.example/like.php", false, false},
        // A backslash ends the host as a slash does, so the part after '@' is no host.
        {"http://evil.example\\@social.example/plugins/like.php", false, false},
        {"file:///social.example/like.php", false, false},
        {"javascript:like.php", false, false},
        {"", false, false},
        // Login pages open the dialog, and are not loaded here.
        {"https://login.social.example/login.php?next=like", false, true},
        {"https://social.example/plugins/optin.php", false, true},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(entry.address);
        // Dialogs of earlier rows stay in the list, so the growth by 0 or 1 is checked and not the
        // total.
        const size_t dialogs = social.made.size();
        EXPECT_EQ(Like().webViewShouldStartLoad(entry.address), entry.allowed);
        EXPECT_EQ(social.made.size(), dialogs + (entry.opensDialog ? 1 : 0));
        // Closed before the next row: while a dialog is open even the plugin's own address is
        // refused, and the rows after it would fail.
        if (FBLikeButton::OpenDialog())
            FBLikeButton::OpenDialog()->Dialog().dialogDidCancel("");
    }
}

TEST_F(LikeButtonTest, OneLoginDialogAtATimeWithTheEnginePausedAndBothEndsResume)
{
    // A redirect of the plugin to the login page.
    webView.reloads = 0;
    // Goes through the same load decision as the table above: the web view does not load the page
    // and the dialog gets the address instead.
    WebViewModel().LoadURL("https://login.social.example/login.php?next=like");
    ASSERT_EQ(social.made.size(), 1u);
    // Read again after the login has ended, which works because the scripted client keeps its
    // dialogs in made.
    FakeLoginDialog& dialog = *social.made[0];
    EXPECT_TRUE(Paused());
    EXPECT_EQ(dialog.loaded, (std::vector<std::string>{"https://login.social.example/login.php?next=like"}));
    EXPECT_TRUE(dialog.shown);
    ASSERT_NE(FBLikeButton::OpenDialog(), nullptr);
    // A second login address while it is open opens nothing; so does any other address.
    EXPECT_FALSE(Like().webViewShouldStartLoad("https://login.social.example/login.php?again"));
    // This address is allowed when no dialog is open, so the refusal here comes from the open
    // dialog alone.
    EXPECT_FALSE(Like().webViewShouldStartLoad("https://social.example/plugins/like.php"));
    EXPECT_EQ(social.made.size(), 1u);

    // Rotations under the dialog let the game view redraw.
    GetDefaultNotificationCenter().Post(kCorvaViewWillRotate, nullptr);
    // The pause is lifted when a rotation starts and put back when it is over.
    EXPECT_FALSE(Paused());
    GetDefaultNotificationCenter().Post(kCorvaViewDidRotate, nullptr);
    EXPECT_TRUE(Paused());

    // The dialog's own pages: a login page loads with the spinner; leaving them ends the login.
    FBCustomLoginDialog* custom = FBLikeButton::OpenDialog();
    // The dialog decides about its own pages, apart from the overlay: a further login step may
    // load and the login goes on.
    EXPECT_TRUE(custom->webViewShouldStartLoad("https://login.social.example/login.php?step=2"));
    EXPECT_TRUE(dialog.IsSpinnerShown());
    EXPECT_FALSE(custom->webViewShouldStartLoad(""));
    // Refused and taken as the end of the login. custom is not used after this call, since
    // OpenDialog() is null from then on.
    EXPECT_FALSE(custom->webViewShouldStartLoad("https://social.example/home"));
    EXPECT_FALSE(Paused());
    EXPECT_TRUE(dialog.closed);
    EXPECT_EQ(FBLikeButton::OpenDialog(), nullptr);
    EXPECT_EQ(loginPosts, 1);
    EXPECT_EQ(webView.reloads, 1) << "the plugin reloads at the end of a login";
    // Further reports of the ended dialog reach nobody; rotations no longer touch the pause.
    dialog.dialogDidSucceed("https://social.example/again");
    // The count stays at 1, so a late success is not taken for a second end.
    EXPECT_EQ(loginPosts, 1);
    // Paused by hand this time: a rotation observer left over from the ended dialog would lift it,
    // as it did above.
    SetPlayerPause(2);
    GetDefaultNotificationCenter().Post(kCorvaViewWillRotate, nullptr);
    EXPECT_TRUE(Paused());
    // Running again, so that the pause checked after the next load can only come from the second
    // dialog.
    SetPlayerPause(0);

    // The close control ends a second login the same way.
    WebViewModel().LoadURL("https://social.example/plugins/optin.php");
    ASSERT_EQ(social.made.size(), 2u);
    EXPECT_TRUE(Paused());
    // Cancelling has the same effects as leaving the login pages: the engine runs, no dialog is
    // open, and posts and reloads each go from 1 to 2.
    social.made[1]->dialogDidCancel("https://login.social.example/login.php");
    EXPECT_FALSE(Paused());
    EXPECT_EQ(FBLikeButton::OpenDialog(), nullptr);
    EXPECT_EQ(loginPosts, 2);
    EXPECT_EQ(webView.reloads, 2);
}

TEST_F(LikeButtonTest, WithTheLocalClientALoginFailsAtOnceAndTheEngineRuns)
{
    // Kept to be put back at the end, because the changed copy points at a client on this test's
    // stack and TearDown runs after that client is gone.
    const CrossSellEnvironment scripted = GetCrossSellEnvironment();
    CrossSellEnvironment environment = scripted;
    LocalSocialClient local;
    environment.social = &local;
    SetCrossSellEnvironment(environment);
    WebViewModel().LoadURL("https://login.social.example/login.php");
    // The login has already failed inside LoadURL, so the pause is over by the time it returns.
    // The checks are EXPECTs and not ASSERTs, so a failing one still reaches the line that
    // restores the environment.
    EXPECT_FALSE(Paused());
    EXPECT_EQ(FBLikeButton::OpenDialog(), nullptr);
    EXPECT_EQ(loginPosts, 1);
    // The local client goes with this scope.
    SetCrossSellEnvironment(scripted);
}

TEST_F(LikeButtonTest, LoadEventsPostLoadedAndAFailureIsLogged)
{
    ConsoleLines log;
    // Drops whatever was posted before this load, so the counts below start from zero.
    loadedPosts = 0;
    WebViewModel().LoadURL(CrossSellManager::LikePluginAddress());
    // One load posts twice: once when it starts and once when it finishes.
    EXPECT_EQ(loadedPosts, 1);
    EXPECT_EQ(webView.loads.back(), CrossSellManager::LikePluginAddress());
    WebViewModel().DidFinishLoad();
    EXPECT_EQ(loadedPosts, 2);
    WebViewModel().DidFailLoad("The Internet connection appears to be offline.");
    EXPECT_TRUE(log.Contains("didFailLoadWithError, The Internet connection appears to be offline."));
    // A refused load starts nothing.
    WebViewModel().LoadURL("http://elsewhere/?x=like.php");
    // Still 2 after both the failure and the refused load, so neither of them posts.
    EXPECT_EQ(loadedPosts, 2);
    EXPECT_EQ(webView.loads.back(), CrossSellManager::LikePluginAddress());
}

TEST_F(LikeButtonTest, LoggedInByTheXsCookieOfTheLoginHostAndLoggedOutByDeletingThem)
{
    EXPECT_EQ(_isFBLoggedIn(), 0) << "no cookies";
    // Right host but wrong name, then right name but wrong host: only both together, as in the
    // third cookie, count as logged in.
    social.cookies.SetCookie({"c_user", "7", "login.social.example"});
    social.cookies.SetCookie({"xs", "1", "other.example"});
    EXPECT_EQ(_isFBLoggedIn(), 0) << "other names, or another host";
    social.cookies.SetCookie({"xs", "1", "login.social.example"});
    EXPECT_EQ(_isFBLoggedIn(), 1);
    webView.reloads = 0;
    WebViewModel().LoadURL(CrossSellManager::LikePluginAddress());
    _FBLogOut();
    EXPECT_EQ(_isFBLoggedIn(), 0);
    // Logging out removes all cookies of the login host, c_user as well as xs, and leaves the xs
    // cookie of the other host alone.
    EXPECT_TRUE(social.cookies.CookiesForHost("login.social.example").empty());
    EXPECT_EQ(social.cookies.CookiesForHost("other.example").size(), 1u);
    EXPECT_EQ(webView.reloads, 1);
    // Opening the list signs out too.
    social.cookies.SetCookie({"xs", "1", "login.social.example"});
    // Called directly, without presenting the list; loading its view is enough to sign out.
    Manager().productListViewController->viewDidLoad();
    EXPECT_EQ(_isFBLoggedIn(), 0);
}

TEST_F(LikeButtonTest, ATapOpensTheMakersPageOnTheSite)
{
    Like().fbLikeButtonPress();
    // The whole list is compared, so one tap opens exactly one address.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://social.example/123456"}));
}

TEST_F(LikeButtonTest, WithoutAFeedAddressTheEntryPointsDoNothingAndSaySoOnce)
{
    // A record with nothing filled in, and so without a feed address.
    CrossPromotionRecord record;
    SetCrossPromotionRecord(record);
    ConsoleLines log;
    _initCrossSell();
    _showButton(1);
    _openCrossPromo();
    _showFBLikeButton(1);
    EXPECT_EQ(_isFBLoggedIn(), 0);
    // Five entry points were called but the line is logged once, not once per call.
    EXPECT_EQ(log.Count("the cross-promotion is not configured"), 1) << ::testing::PrintToString(log.Get());
    EXPECT_FALSE(Paused());
    EXPECT_EQ(client.GetActiveCount(), 0u);
    // 4 is none of the corners 0 to 3, so the corner 1 given to _showButton was not taken over.
    EXPECT_EQ(Manager().currentButtonCorner, 4);
    EXPECT_FALSE(Manager().productListViewController->IsPresented());
}
