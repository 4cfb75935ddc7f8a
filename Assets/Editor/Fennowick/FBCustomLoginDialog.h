#pragma once
// The like button's login dialog: the social client's dialog with its own load decision. An
// address that no longer holds "login" means the login pages are left: the dialog reports success
// with it and does not load it; a login page is loaded with the dialog's spinner shown.

#include <memory>
#include <string>

class SocialClient;
class SocialLoginDialog;
class SocialLoginDialogDelegate;

class FBCustomLoginDialog
{
public:
    explicit FBCustomLoginDialog(SocialClient& client);
    ~FBCustomLoginDialog();
    FBCustomLoginDialog(const FBCustomLoginDialog&) = delete;
    FBCustomLoginDialog& operator=(const FBCustomLoginDialog&) = delete;

    void loadURL(const std::string& url);
    void show();
    void setDelegate(SocialLoginDialogDelegate* delegate);
    SocialLoginDialog& Dialog() { return *m_Dialog; }

    // The dialog's web view asks before each load; an empty address is refused.
    bool webViewShouldStartLoad(const std::string& url);

private:
    std::unique_ptr<SocialLoginDialog> m_Dialog;
};
