#pragma once
// The scripted host for tests: each call is one event of the platform on a fake clock that
// advances 1/60 s per refresh.

#include "Platform/AppHost/Application.h"

class FakeAppHost
{
public:
    explicit FakeAppHost(ApplicationDelegate& delegate) : m_Application(delegate) { SetSharedApplication(&m_Application); }
    ~FakeAppHost() { SetSharedApplication(nullptr); }
    FakeAppHost(const FakeAppHost&) = delete;
    FakeAppHost& operator=(const FakeAppHost&) = delete;

    Application& GetApplication() { return m_Application; }
    void Launch(const LaunchOptions& options = {}) { m_Application.Launch(options); }
    void Activate() { m_Application.Activate(); }
    void Resign() { m_Application.Resign(); }
    void Background() { m_Application.EnterBackground(); }
    void Foreground() { m_Application.EnterForeground(); }
    void Terminate() { m_Application.Terminate(); }
    void OpenURL(const std::string& url, const std::string& source = {}, const std::string& annotation = {})
    {
        m_Application.OpenURL(url, source, annotation);
    }
    void Turn() { m_Application.GetRunLoop().RunTurn(m_Now); }
    // n refreshes of the display, each followed by a turn of the run loop.
    void VSync(int refreshes)
    {
        for (int index = 0; index < refreshes; ++index)
        {
            m_Now += 1.0 / 60.0;
            m_Application.GetRunLoop().Refresh();
            Turn();
        }
    }
    double Now() const { return m_Now; }

private:
    Application m_Application;
    double m_Now = 0.0;
};
