// A menu host that receives the player message: the host session starts with that player.
using CorvaEngine;

public class SessionPlayerMenuScreen : MenuScreen
{
    public void SetSessionPlayer(int index)
    {
        EmuGameBase session = host as EmuGameBase;
        if (session != null)
            session.playerIndex = index;
    }
}
