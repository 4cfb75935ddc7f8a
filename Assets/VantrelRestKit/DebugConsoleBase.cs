// The base of quick test screens: toggles keyed by their first label, and a log window over the
// whole screen, opened and closed by a double tap, showing every engine log message. The GUI
// drawing (button columns, bottom buttons, toggle buttons and the log window itself) joins when
// the immediate-mode GUI exists; the state it draws is kept here.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using CorvaEngine;

namespace Vantrel
{
    public class DebugConsoleBase : MonoBehaviour
    {
        // A platform whose lower-cased name holds this gets the large layout.
        const string kLargeLayoutMarker = "pad";
        const string kLogLineFormat = "{0}\n";
        const int kLargeScreenSide = 960;
        const float kLargeButtonHeight = 70f;
        const float kSmallButtonHeight = 30f;
        const float kColumnMargin = 15f;

        readonly Dictionary<string, bool> m_ToggleStates = new Dictionary<string, bool>();
        readonly StringBuilder m_LogText = new StringBuilder();
        protected float m_ColumnWidth;
        protected float m_ButtonHeight;
        bool m_LogHookInstalled;
        protected Vector2 m_ScrollPosition;
        protected bool m_ShowLogWindow;
        readonly float m_DoubleTapWindow;
        float m_LastTapTime;
        protected float m_SpareValue;
        bool m_LargeLayoutForced;

        public DebugConsoleBase()
        {
            m_DoubleTapWindow = 0.15f;
            m_SpareValue = -1f;
        }

        public bool IsLargeScreen()
        {
            return m_LargeLayoutForced || Screen.width >= kLargeScreenSide || Screen.height >= kLargeScreenSide;
        }

        // What each begin of a GUI pass sets: half the screen less the margin, and the button height.
        protected void UpdateLayout()
        {
            m_ColumnWidth = Screen.width / 2 - kColumnMargin;
            m_ButtonHeight = IsLargeScreen() ? kLargeButtonHeight : kSmallButtonHeight;
        }

        public float ColumnWidth
        {
            get { return m_ColumnWidth; }
        }

        public float ButtonHeight
        {
            get { return m_ButtonHeight; }
        }

        public bool LogWindowShown
        {
            get { return m_ShowLogWindow; }
        }

        public string LogText
        {
            get { return m_LogText.ToString(); }
        }

        public void ClearLog()
        {
            m_LogText.Length = 0;
        }

        public bool GetToggleState(string label)
        {
            bool state;
            if (!m_ToggleStates.TryGetValue(label, out state))
            {
                state = true;
                m_ToggleStates[label] = state;
            }
            return state;
        }

        protected virtual void Update()
        {
            // Installed at the first frame after every enable, so a re-enabled screen logs again.
            if (!m_LogHookInstalled)
            {
                Application.RegisterLogCallback(HandleLog);
                m_LogHookInstalled = true;
                string platform = Application.platform.ToString(CultureInfo.InvariantCulture).ToLowerInvariant();
                m_LargeLayoutForced = platform.Contains(kLargeLayoutMarker);
            }
            if (Input.GetMouseButtonDown(0))
            {
                float now = Time.time;
                if (now - m_LastTapTime < m_DoubleTapWindow)
                    m_ShowLogWindow = !m_ShowLogWindow;
                else
                    m_LastTapTime = now;
            }
        }

        protected virtual void OnDisable()
        {
            Application.RegisterLogCallback(null);
            m_LogHookInstalled = false;
        }

        void HandleLog(string message, string stackTrace, int type)
        {
            m_LogText.AppendFormat(CultureInfo.InvariantCulture, kLogLineFormat, message);
        }
    }
}
