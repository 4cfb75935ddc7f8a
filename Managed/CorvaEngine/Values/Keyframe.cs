// One key of an animation curve, 16 bytes in the order time, value, inSlope, outSlope: native code
// reads and writes key arrays in place as its Keyframe records.
namespace CorvaEngine
{
    public struct Keyframe
    {
        float m_Time;
        float m_Value;
        float m_InSlope;
        float m_OutSlope;

        public Keyframe(float time, float value, float inSlope, float outSlope)
        {
            m_Time = time;
            m_Value = value;
            m_InSlope = inSlope;
            m_OutSlope = outSlope;
        }

        public float time { get { return m_Time; } }
        public float value { get { return m_Value; } }
        public float inSlope { get { return m_InSlope; } }
        public float outSlope { get { return m_OutSlope; } }
    }
}
