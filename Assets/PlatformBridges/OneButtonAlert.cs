// What a one-button alert runs when its button is tapped.
using System;

public sealed class OneButtonAlert
{
    public string buttonTitle;
    public Action onButton;

    public OneButtonAlert(string buttonTitle, Action onButton)
    {
        this.buttonTitle = buttonTitle;
        this.onButton = onButton;
    }

    // The tapped title is compared exactly; a null title runs nothing.
    public void Tapped(string title)
    {
        if (title == null)
            return;
        if (string.Equals(title, buttonTitle, StringComparison.Ordinal) && onButton != null)
            onButton();
    }
}
