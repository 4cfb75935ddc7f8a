// The local social client and its cookie store: a shown dialog reports failure at once and closes;
// cookies are per host (case ignored), replaced by name, and deleted per host.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Social/FakeSocialClient.h"
#include "Platform/Social/LocalSocialClient.h"

namespace
{
// Turns each delegate call into one line of text, so a test can check which reports came, in what
// order and with what address or error, by comparing a single vector.
class Reports final : public SocialLoginDialogDelegate
{
public:
    void dialogCompleteWithUrl(SocialLoginDialog&, const std::string& url) override { seen.push_back("complete " + url); }
    void dialogDidNotCompleteWithUrl(SocialLoginDialog&, const std::string& url) override
    {
        seen.push_back("not complete " + url);
    }
    void dialogDidComplete(SocialLoginDialog&) override { seen.push_back("complete"); }
    void dialogDidNotComplete(SocialLoginDialog&) override { seen.push_back("not complete"); }
    void dialogDidFailWithError(SocialLoginDialog&, const std::string& error) override { seen.push_back("failed " + error); }
    std::vector<std::string> seen;
};
} // namespace

TEST(SocialClientTest, TheLocalDialogFailsAtOnceWhenShown)
{
    LocalSocialClient client;
    std::unique_ptr<SocialLoginDialog> dialog(client.MakeLoginDialog());
    Reports reports;
    dialog->SetDelegate(&reports);
    dialog->LoadURL("https://social.example/login.php");
    // Loading alone must report nothing; the failure belongs to Show.
    EXPECT_TRUE(reports.seen.empty());
    dialog->Show();
    // Comparing the whole vector also proves that the failure is reported once and that no other
    // report goes with it.
    EXPECT_EQ(reports.seen, std::vector<std::string>{std::string("failed ") + LocalSocialClient::kNoWebViewError});
    EXPECT_FALSE(dialog->IsShown());
}

TEST(SocialClientTest, TheDialogsOwnReportsTellTheDelegateAndClose)
{
    FakeLoginDialog dialog;
    Reports reports;
    dialog.SetDelegate(&reports);
    // The fake's Show only sets a flag, so the report checked below can come only from
    // dialogDidSucceed.
    dialog.Show();
    dialog.dialogDidSucceed("https://social.example/home");
    EXPECT_TRUE(dialog.closed);
    // With the delegate gone, the cancellation must pass without a crash and add no second entry
    // to the reports.
    dialog.SetDelegate(nullptr);
    dialog.dialogDidCancel("https://social.example/x");
    EXPECT_EQ(reports.seen, std::vector<std::string>{"complete https://social.example/home"});
}

TEST(SocialClientTest, CookiesArePerHostReplacedByNameAndDeletedPerHost)
{
    SocialCookieStore store;
    store.SetCookie({"xs", "1", "login.social.example"});
    store.SetCookie({"c_user", "7", "Login.Social.Example"});
    // Same host and name as the first cookie, so its value goes from 1 to 2 and the store still
    // holds two cookies. The next line reuses the name under another host, which adds a third.
    store.SetCookie({"xs", "2", "login.social.example"});
    store.SetCookie({"xs", "3", "other.example"});
    const std::vector<SocialCookie> login = store.CookiesForHost("login.social.example");
    ASSERT_EQ(login.size(), 2u);
    // The replaced cookie is still first, ahead of c_user, because replacement keeps its place.
    EXPECT_EQ(login[0].value, "2");
    EXPECT_TRUE(store.HasCookieNamed("LOGIN.social.example", "xs"));
    // Hosts ignore case but cookie names do not: "XS" is not "xs".
    EXPECT_FALSE(store.HasCookieNamed("login.social.example", "XS"));
    // Both spellings of the login host count as one, so xs and c_user go together and only the
    // cookie of other.example remains.
    EXPECT_EQ(store.DeleteCookiesForHost("login.social.example"), 2);
    EXPECT_FALSE(store.HasCookieNamed("login.social.example", "xs"));
    EXPECT_TRUE(store.HasCookieNamed("other.example", "xs"));
}
