// A question put to the player before something that cannot be undone: attached to a scene object
// with what to do on a yes, it asks through the device's two-button alert (the first button keeps
// things as they are, the second confirms) and goes with its object once answered.
using System;
using CorvaEngine;

public class ConfirmationPrompt : MonoBehaviour
{
    public const string ObjectName = "ConfirmationPrompt";
    public const string Title = "Are you sure?";
    public const string Message = "This ends the game in progress.";
    public const string KeepButton = "Stay";
    public const string ConfirmButton = "Leave";

    Action m_OnConfirm;

    public static ConfirmationPrompt Attach(GameObject host, Action onConfirm)
    {
        ConfirmationPrompt prompt = host.AddComponent<ConfirmationPrompt>();
        prompt.m_OnConfirm = onConfirm;
        return prompt;
    }

    void Start()
    {
        DeviceUtilityBinding.ShowAlertWithButtonsAndCallbacks(Title, Message, KeepButton, ConfirmButton, Kept, Confirmed);
    }

    public void Confirmed()
    {
        Action confirmed = m_OnConfirm;
        m_OnConfirm = null;
        Destroy(gameObject);
        if (confirmed != null)
            confirmed();
    }

    public void Kept()
    {
        m_OnConfirm = null;
        Destroy(gameObject);
    }
}
