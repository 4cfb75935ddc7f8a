// One unlockable cabinet of the room's showcase, filled in the scene data.
using System;
using CorvaEngine;

[Serializable]
public class UnlockListItemSpec
{
    public const string DefaultTitle = "Coming soon";
    public const string DefaultSubtitle = "A new cabinet";

    public string resourceName;
    public string title = DefaultTitle;
    public string subtitle = DefaultSubtitle;
    public Vector3 rotationOffset;
    public int price = 1000;
}
