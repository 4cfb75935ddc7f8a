// Which groups of settings a control's CopyFrom takes from another control: a bit set. The bits
// not named here (0x2 and 0x200 upward) are the concrete controls' own.
public static class ControlCopyParts
{
    public const int Visuals = 0x1;
    public const int Label = 0x4;
    public const int Payload = 0x8;
    public const int Status = 0x10;
    public const int TransitionSets = 0x20;
    public const int Listeners = 0x40;
    public const int ReleaseFlag = 0x80;
    public const int DragSettings = 0x100;
    public const int Everything = 0xFFFF;
}
