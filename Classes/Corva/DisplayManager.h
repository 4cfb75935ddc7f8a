#pragma once
// One display connection per platform screen, keyed by the screen's address: the main screen's
// carries the game view, the others get a plain GL view on first use. Screens that connect or
// disconnect are registered or released and the engine is sent the new list of screens.

#include <memory>
#include <utility>
#include <vector>

class DisplayConnection;
class ScreenList;
struct Screen;

class DisplayManager
{
public:
    // Creates the process's manager over the platform's screens (not owned); a second call is an
    // assertion failure that ends the process.
    static DisplayManager& Initialize(ScreenList& screens);
    // Null before Initialize.
    static DisplayManager* Instance();
    // Ends the process's manager (tests; the application keeps it to the end).
    static void Destroy();
    ~DisplayManager();
    DisplayManager(const DisplayManager&) = delete;
    DisplayManager& operator=(const DisplayManager&) = delete;

    void RegisterScreen(Screen* screen);
    int DisplayCount() const { return int(m_Connections.size()); }
    DisplayConnection* MainDisplay() const { return m_MainDisplay; }
    // The screen's connection, found by its address alone (a pointer back from managed code is never
    // dereferenced); null when it has none.
    DisplayConnection* Display(const void* screen) const;
    bool DisplayAvailable(const void* screen) const { return Display(screen) != nullptr; }
    void UpdateDisplayListInCorva();
    void PresentAll();
    // Every connection but the main one, in registration order.
    void PresentAllButMain();
    void ScreenDidConnect(Screen* screen);
    void ScreenDidDisconnect(Screen* screen);

private:
    explicit DisplayManager(ScreenList& screens);

    ScreenList& m_Screens;
    std::vector<std::pair<const void*, std::unique_ptr<DisplayConnection>>> m_Connections;
    DisplayConnection* m_MainDisplay = nullptr;
    int m_ConnectToken = 0;
    int m_DisconnectToken = 0;
};
