// The text-editing look of a skin: word and line selection on double and triple click, the
// cursor's colour and blink period, and the selection colour.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    [Serializable]
    public sealed class GUISettings
    {
        [SerializeField] bool m_SelectWordOnDoubleClick = true;
        [SerializeField] bool m_SelectLineOnTripleClick = true;
        [SerializeField] Color m_CursorColor = Color.white;
        [SerializeField] float m_CursorFlashSpeed = -1f;
        [SerializeField] Color m_SelectionColor = new Color(0.5f, 0.5f, 1f, 1f);

        public bool selectWordOnDoubleClick { get { return m_SelectWordOnDoubleClick; } set { m_SelectWordOnDoubleClick = value; } }
        public bool selectLineOnTripleClick { get { return m_SelectLineOnTripleClick; } set { m_SelectLineOnTripleClick = value; } }
        public Color cursorColor { get { return m_CursorColor; } set { m_CursorColor = value; } }
        public Color selectionColor { get { return m_SelectionColor; } set { m_SelectionColor = value; } }

        // Seconds per blink cycle; a negative stored value means the platform's.
        public float cursorFlashSpeed
        {
            get { return m_CursorFlashSpeed >= 0f ? m_CursorFlashSpeed : Internal_GetCursorFlashSpeed(); }
            set { m_CursorFlashSpeed = value; }
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern float Internal_GetCursorFlashSpeed();
    }
}
