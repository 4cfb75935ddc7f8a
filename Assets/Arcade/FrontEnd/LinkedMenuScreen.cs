// A menu host that makes itself its host's menu screen, so that the front end's actions on the
// same object open their menus here even where the scene holds several menu hosts.
using CorvaEngine;

public class LinkedMenuScreen : MenuScreen
{
    public override void OnMenuHostReady()
    {
        SetHostMenuLink();
    }

    public void SetHostMenuLink()
    {
        FrontEndActions actions = host as FrontEndActions;
        if (actions != null)
            actions.menuScreen = this;
    }
}
