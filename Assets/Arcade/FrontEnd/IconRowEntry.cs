// One row of an icon list: its label, a tag the row keeps, and the icon drawn beside the label.
using System;
using CorvaEngine;

[Serializable]
public class IconRowEntry
{
    public string label = "";
    public int tag;
    public GameObject icon;
}
