// One camera through which the UI is hit, with the layers and the length of its rays.
using System;
using CorvaEngine;

[Serializable]
public class UICameraEntry
{
    public Camera entryCamera;
    public int hitLayers = -1;
    public float rayLength = float.PositiveInfinity;
}
