#pragma once
// The social network's client as the like button uses it: a login dialog with its own web view that
// loads one address and reports to its delegate how the login went (success with the address it
// ended on, cancellation through its own close control, or failure), and the cookie store that holds
// the login host's cookies (listed, tested by name, deleted). Cookies live in memory only; nothing
// is kept on disk.

#include <string>
#include <vector>

class SocialLoginDialog;

class SocialLoginDialogDelegate
{
public:
    // The dialog closed itself on success, with the address it ended on.
    virtual void dialogCompleteWithUrl(SocialLoginDialog& dialog, const std::string& url) = 0;
    // The user closed it (its close control), or it gave up on an address.
    virtual void dialogDidNotCompleteWithUrl(SocialLoginDialog& dialog, const std::string& url) = 0;
    virtual void dialogDidComplete(SocialLoginDialog& dialog) = 0;
    virtual void dialogDidNotComplete(SocialLoginDialog& dialog) = 0;
    virtual void dialogDidFailWithError(SocialLoginDialog& dialog, const std::string& localizedDescription) = 0;

protected:
    ~SocialLoginDialogDelegate() = default;
};

class SocialLoginDialog
{
public:
    virtual ~SocialLoginDialog() = default;
    // Not owned; null: reports reach nobody.
    void SetDelegate(SocialLoginDialogDelegate* delegate) { m_Delegate = delegate; }
    SocialLoginDialogDelegate* Delegate() const { return m_Delegate; }

    // Loads the address with GET and no parameters into the dialog's web view.
    virtual void LoadURL(const std::string& url) = 0;
    // Presents the dialog over the application.
    virtual void Show() = 0;
    virtual bool IsShown() const = 0;

    // The dialog's own reports: tell the delegate and close.
    void dialogDidSucceed(const std::string& url);
    void dialogDidCancel(const std::string& url);
    // The activity spinner of the dialog's web view.
    void SetSpinnerShown(bool shown) { m_Spinner = shown; }
    bool IsSpinnerShown() const { return m_Spinner; }

protected:
    virtual void Close() = 0;

private:
    SocialLoginDialogDelegate* m_Delegate = nullptr;
    bool m_Spinner = false;
};

struct SocialCookie
{
    std::string name;
    std::string value;
    std::string host;
};

class SocialCookieStore
{
public:
    // The cookies of one host (exact name, case ignored), in the order they were set.
    std::vector<SocialCookie> CookiesForHost(const std::string& host) const;
    bool HasCookieNamed(const std::string& host, const std::string& name) const;
    // Deletes every cookie of the host; answers how many went.
    int DeleteCookiesForHost(const std::string& host);
    // A cookie of the same host and name is replaced.
    void SetCookie(const SocialCookie& cookie);

private:
    std::vector<SocialCookie> m_Cookies;
};

class SocialClient
{
public:
    virtual ~SocialClient() = default;
    // Owned by the caller.
    virtual SocialLoginDialog* MakeLoginDialog() = 0;
    virtual SocialCookieStore& Cookies() = 0;
};

// The client in use: the local one unless one is installed (not owned; null restores it).
SocialClient& GetSocialClient();
void SetSocialClient(SocialClient* client);
