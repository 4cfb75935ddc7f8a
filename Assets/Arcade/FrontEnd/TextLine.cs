// One line of a text list: its text, character size and colour.
using System;
using CorvaEngine;

[Serializable]
public class TextLine
{
    public string text = "";
    public float characterSize = 1f;
    public Color colour = new Color(1f, 1f, 1f, 1f);
}
