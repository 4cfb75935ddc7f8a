// The session follows the game service's sign-in: a sign-in sets the high scores up again for the
// player now signed in, a sign-out stores the table under the player that leaves. Both are paired
// events of GameCenterManager; each handler catches and logs its own failure.
using System;
using CorvaEngine;

public partial class EmuGameBase
{
    bool m_ServiceSubscribed;

    public virtual void OnEnable()
    {
        if (!servicesEnabled || m_ServiceSubscribed)
            return;
        m_ServiceSubscribed = true;
        GameCenterManager.playerDidAuthenticatePairedEvent += OnServicePlayerAuthenticated;
        GameCenterManager.playerDidLogOutPairedEvent += OnServicePlayerLoggedOut;
    }

    public virtual void OnDisable()
    {
        if (!m_ServiceSubscribed)
            return;
        m_ServiceSubscribed = false;
        GameCenterManager.playerDidAuthenticatePairedEvent -= OnServicePlayerAuthenticated;
        GameCenterManager.playerDidLogOutPairedEvent -= OnServicePlayerLoggedOut;
    }

    // Before the machine is ready the start-up sets the high scores up itself.
    void OnServicePlayerAuthenticated()
    {
        try
        {
            if (machineReady && TicketTracker.instance != null)
                InitializeHighScores();
        }
        catch (Exception failure)
        {
            Debug.LogError("High scores of " + gameKey + ": the sign-in handler failed: " + failure);
        }
    }

    void OnServicePlayerLoggedOut()
    {
        try
        {
            if (TicketTracker.instance != null)
                UpdateHighScores();
        }
        catch (Exception failure)
        {
            Debug.LogError("High scores of " + gameKey + ": the sign-out handler failed: " + failure);
        }
    }
}
