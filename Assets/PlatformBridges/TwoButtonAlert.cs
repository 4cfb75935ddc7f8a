// What a two-button alert runs for the tapped button: the first button wins when both have the
// tapped title.
using System;

public sealed class TwoButtonAlert
{
    public string firstButtonTitle;
    public Action onFirstButton;
    public string secondButtonTitle;
    public Action onSecondButton;

    public TwoButtonAlert(string firstButtonTitle, Action onFirstButton, string secondButtonTitle, Action onSecondButton)
    {
        this.firstButtonTitle = firstButtonTitle;
        this.onFirstButton = onFirstButton;
        this.secondButtonTitle = secondButtonTitle;
        this.onSecondButton = onSecondButton;
    }

    public void Tapped(string title)
    {
        if (title == null)
            return;
        if (string.Equals(title, firstButtonTitle, StringComparison.Ordinal))
        {
            if (onFirstButton != null)
                onFirstButton();
        }
        else if (string.Equals(title, secondButtonTitle, StringComparison.Ordinal))
        {
            if (onSecondButton != null)
                onSecondButton();
        }
    }
}
