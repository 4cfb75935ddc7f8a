/*
 * Holds the process's one table from screen addresses to display connections and keeps it in step
 * with the platform's screens. Construction subscribes to the connect and disconnect notifications
 * and registers the screens already present; after that the notifications add or drop entries and
 * the engine is sent the new list. Presenting walks the table and hands each connection the main
 * display's context, which a target's copy to its system surface is drawn with.
 */
#include "Classes/Corva/DisplayManager.h"

#include <GLES3/gl3.h>

#include <cstdlib>

#include "Classes/Corva/DisplayConnection.h"
#include "Classes/EnginePlatform/DisplayListEntries.h"
#include "Classes/ShellLog.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Views/ScreenList.h"

namespace
{
// Owned here: made by Initialize, deleted by Destroy, null outside that span.
DisplayManager* g_DisplayManager = nullptr;
} // namespace

DisplayManager& DisplayManager::Initialize(ScreenList& screens)
{
    if (g_DisplayManager != nullptr)
    {
        ShellLog("Assertion failed: [DisplayManager Initialize] called after creating handler "
                 "(Classes/Corva/DisplayManager)\n");
        std::abort();
    }
    g_DisplayManager = new DisplayManager(screens);
    return *g_DisplayManager;
}

DisplayManager* DisplayManager::Instance()
{
    return g_DisplayManager;
}

void DisplayManager::Destroy()
{
    delete g_DisplayManager;
    g_DisplayManager = nullptr;
}

DisplayManager::DisplayManager(ScreenList& screens) : m_Screens(screens)
{
    NotificationCenter& center = GetDefaultNotificationCenter();
    // The callbacks capture this, so the destructor has to take both observers out before anything
    // else goes.
    m_ConnectToken = center.AddObserver(kScreenDidConnectNotification, nullptr, [this](const Notification& n) {
        ScreenDidConnect(static_cast<Screen*>(const_cast<void*>(n.sender)));
    });
    m_DisconnectToken = center.AddObserver(kScreenDidDisconnectNotification, nullptr, [this](const Notification& n) {
        ScreenDidDisconnect(static_cast<Screen*>(const_cast<void*>(n.sender)));
    });
    m_Connections.reserve(1);
    for (Screen* screen : screens.Screens())
        RegisterScreen(screen);
    // An empty screen list still gets the main screen, so there is a display to render to;
    // RegisterScreen ignores null.
    if (m_Connections.empty())
        RegisterScreen(screens.MainScreen());
    // The raw pointer stays valid while the table grows, since the connections sit behind
    // unique_ptr and the vector moves just the pointers.
    m_MainDisplay = Display(screens.MainScreen());
}

DisplayManager::~DisplayManager()
{
    NotificationCenter& center = GetDefaultNotificationCenter();
    center.RemoveObserver(m_ConnectToken);
    center.RemoveObserver(m_DisconnectToken);
    // The other displays' contexts share the main one's group: they go first.
    for (auto it = m_Connections.rbegin(); it != m_Connections.rend(); ++it)
        it->second.reset();
}

void DisplayManager::RegisterScreen(Screen* screen)
{
    // A screen already in the table is left alone, so a connect notice for one registered at
    // construction makes no second connection.
    if (screen == nullptr || Display(screen) != nullptr)
        return;
    auto connection = std::make_unique<DisplayConnection>();
    connection->AttachScreen(screen);
    m_Connections.emplace_back(screen, std::move(connection));
}

DisplayConnection* DisplayManager::Display(const void* screen) const
{
    for (const auto& entry : m_Connections)
        if (entry.first == screen)
            return entry.second.get();
    return nullptr;
}

void DisplayManager::UpdateDisplayListInCorva()
{
    std::vector<void*> available;
    // The platform's list gives the order, not the table. The array is local, so it is gone once
    // the engine call below has returned.
    for (Screen* screen : m_Screens.Screens())
        if (DisplayAvailable(screen))
            available.push_back(screen);
    EngineUpdateDisplayList(available.data(), int(available.size()));
}

void DisplayManager::PresentAll()
{
    GLESContext* mainContext = m_MainDisplay != nullptr ? m_MainDisplay->Surface().context : nullptr;
    for (const auto& entry : m_Connections)
        entry.second->Present(mainContext);
}

void DisplayManager::PresentAllButMain()
{
    GLESContext* mainContext = m_MainDisplay != nullptr ? m_MainDisplay->Surface().context : nullptr;
    for (const auto& entry : m_Connections)
        if (entry.second.get() != m_MainDisplay)
            entry.second->Present(mainContext);
}

void DisplayManager::ScreenDidConnect(Screen* screen)
{
    RegisterScreen(screen);
    UpdateDisplayListInCorva();
}

void DisplayManager::ScreenDidDisconnect(Screen* screen)
{
    DisplayConnection* connection = Display(screen);
    // The main screen's connection carries the game view for the whole run.
    if (connection == nullptr || connection == m_MainDisplay)
        return;
    const CorvaRenderingSurface& surface = connection->Surface();
    // Told before the erase, which destroys the connection and with it the surface behind these
    // handles. A systemFB of 0 means no surface was built, so there are no handles to report.
    if (surface.systemFB != 0)
        EngineOnDisplayDisconnected(surface.corvaColorBuffer, surface.corvaDepthBuffer);
    for (auto it = m_Connections.begin(); it != m_Connections.end(); ++it)
        if (it->first == screen)
        {
            m_Connections.erase(it);
            break;
        }
    UpdateDisplayListInCorva();
}
