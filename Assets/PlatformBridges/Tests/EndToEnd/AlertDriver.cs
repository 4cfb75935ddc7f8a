// Shows alerts through the device utility binding as the front end does, and logs every callback
// with the frame it ran in, so that a run shows when each answer arrived: a two-button alert with
// callbacks and, while it is open, a plain one that waits its turn; then a one-button alert with a
// callback; last an alert nobody answers.
using CorvaEngine;

public class AlertDriver : MonoBehaviour
{
    public const int kFirstFrame = 5;
    public const int kThirdFrame = 12;
    public const int kLastFrame = 16;

    void Update()
    {
        int frame = Time.frameCount;
        if (frame == kFirstFrame)
        {
            Debug.Log("alerts: showing the first at frame " + frame);
            DeviceUtilityBinding.ShowAlertWithButtonsAndCallbacks("Leave the game?", "The page opens in the browser.",
                "Stay", "Leave", () => Answered("Stay"), () => Answered("Leave"));
            DeviceUtilityBinding.ShowAlertWithTitleMessageAndButton("Notice", "Shown while the first is open.", "OK");
        }
        else if (frame == kThirdFrame)
        {
            Debug.Log("alerts: showing the third at frame " + frame);
            DeviceUtilityBinding.ShowAlertWithCallback("Saved", "Your scores are kept.", "Fine", () => Answered("Fine"));
        }
        else if (frame == kLastFrame)
        {
            DeviceUtilityBinding.ShowAlertWithTitleMessageAndButtons("Nobody answers", "This one stays open.", "No", "Yes");
        }
    }

    static void Answered(string button)
    {
        Debug.Log("alerts: " + button + " at frame " + Time.frameCount);
    }
}
