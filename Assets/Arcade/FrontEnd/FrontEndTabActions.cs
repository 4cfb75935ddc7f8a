// The actions of a screen with tabs: each tab button sends the tab's number to the own object,
// where the screen's receiver (if any) shows that tab.
using CorvaEngine;

public class FrontEndTabActions : FrontEndActions
{
    public const string TabMessage = "OnTabSelected";

    public void SelectTab0() { SendMessage(TabMessage, 0, SendMessageOptions.DontRequireReceiver); }
    public void SelectTab1() { SendMessage(TabMessage, 1, SendMessageOptions.DontRequireReceiver); }
    public void SelectTab2() { SendMessage(TabMessage, 2, SendMessageOptions.DontRequireReceiver); }
    public void SelectTab3() { SendMessage(TabMessage, 3, SendMessageOptions.DontRequireReceiver); }
}
