// How the trace helpers draw: engine debug lines, or nothing but an error per line.
public enum TraceMethod
{
    Gizmo = 0,
    Unsupported = 1,
}
