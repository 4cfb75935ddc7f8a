/*
 * Passes loading, showing and the delegate on to the social client's dialog, and rules on each
 * page its web view asks about.
 */
#include "Assets/Editor/Fennowick/FBCustomLoginDialog.h"

#include "Platform/Social/SocialClient.h"

FBCustomLoginDialog::FBCustomLoginDialog(SocialClient& client) : m_Dialog(client.MakeLoginDialog()) {}

// Defined here because unique_ptr needs the complete SocialLoginDialog to delete it, and the
// header only declares that type.
FBCustomLoginDialog::~FBCustomLoginDialog() = default;

void FBCustomLoginDialog::loadURL(const std::string& url)
{
    m_Dialog->LoadURL(url);
}

void FBCustomLoginDialog::show()
{
    m_Dialog->Show();
}

void FBCustomLoginDialog::setDelegate(SocialLoginDialogDelegate* delegate)
{
    m_Dialog->SetDelegate(delegate);
}

bool FBCustomLoginDialog::webViewShouldStartLoad(const std::string& url)
{
    if (url.empty())
        return false;
    if (url.find("login") == std::string::npos)
    {
        m_Dialog->dialogDidSucceed(url);
        return false;
    }
    m_Dialog->SetSpinnerShown(true);
    return true;
}
