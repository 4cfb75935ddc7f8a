/*
 * Puts the delegate's decision in front of each new address, then passes loads and scripts to the
 * backend and its reports to the delegate.
 */
#include "Assets/Editor/Fennowick/LikeWebView.h"

#include "Platform/WebView/WebView.h"

void LikeWebView::LoadURL(const std::string& url)
{
    if (m_Delegate && !m_Delegate->webViewShouldStartLoad(url))
        return;
    // Kept only once accepted, so a refused address leaves the earlier one for Reload.
    m_URL = url;
    if (m_Backend)
        m_Backend->LoadURL(url);
    if (m_Delegate)
        m_Delegate->webViewDidStartLoad();
}

void LikeWebView::Reload()
{
    // Repeats an address already let through, so the delegate is not asked again.
    if (m_URL.empty())
        return;
    if (m_Backend)
        m_Backend->Reload();
    if (m_Delegate)
        m_Delegate->webViewDidStartLoad();
}

void LikeWebView::EvaluateScript(const std::string& script)
{
    if (m_Backend)
        m_Backend->EvaluateScript(script);
}

void LikeWebView::DidFinishLoad()
{
    if (m_Delegate)
        m_Delegate->webViewDidFinishLoad();
}

void LikeWebView::DidFailLoad(const std::string& localizedDescription)
{
    if (m_Delegate)
        m_Delegate->webViewDidFailLoadWithError(localizedDescription);
}
