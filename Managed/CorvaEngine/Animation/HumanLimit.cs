// The muscle range of a humanoid bone: 44 bytes handed to native code with the bone, read by the
// avatar builder.
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    // The avatar builder fills and reads the fields; nothing here assigns them.
#pragma warning disable 649
    [StructLayout(LayoutKind.Sequential)]
    public struct HumanLimit
    {
        Vector3 m_Min;
        Vector3 m_Max;
        Vector3 m_Center;
        float m_AxisLength;
        int m_UseDefaultValues;
    }
#pragma warning restore 649
}
