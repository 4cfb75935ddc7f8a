// A menu host whose three player buttons tell its host which player to start with: each sends the
// player message with its number to the host's object, where a receiver is not required.
using CorvaEngine;

public class PlayerForwardMenuScreen : MenuScreen
{
    public const string PlayerMessage = "SetSessionPlayer";

    void Forward(int player)
    {
        if (host != null)
            host.SendMessage(PlayerMessage, player, SendMessageOptions.DontRequireReceiver);
    }

    public void ForwardPlayer0() { Forward(0); }
    public void ForwardPlayer1() { Forward(1); }
    public void ForwardPlayer2() { Forward(2); }
}
