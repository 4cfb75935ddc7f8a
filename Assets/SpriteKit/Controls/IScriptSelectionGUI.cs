// The editing tool's choice of a script and one of its methods, which a control hands its
// invocation target to while its transitions are edited. The running program never has one.
using CorvaEngine;

public interface IScriptSelectionGUI
{
    // Answers the chosen script (the one given when nothing changed); may change the method name.
    MonoBehaviour SelectScriptMethod(MonoBehaviour target, ref string method);
}
