// The base of quick test screens: a screen derived from it calls BeginGui and EndGui around its
// own buttons in its GUI pass and gets two laid-out button columns, buttons along the bottom edge,
// two-state toggle buttons keyed by their first label, and a log window over the whole screen,
// opened and closed by a double tap, showing every engine log message.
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
        const float kEdge = 10f;
        const int kLogWindowId = 1;
        const string kLogWindowTitle = "Log";
        const string kClearLogLabel = "Clear";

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
        // Made once, so that a frame with the window shown allocates no delegate.
        readonly GUI.WindowFunction m_LogWindowFunction;

        public DebugConsoleBase()
        {
            m_DoubleTapWindow = 0.15f;
            m_SpareValue = -1f;
            m_LogWindowFunction = LogWindow;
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

        // Opens the left column: the button style of the current skin made for the screen's buttons,
        // then the column's area (a zero-size one while the log window covers the screen, so the
        // screen's own buttons neither show nor take presses) and its vertical group.
        public void BeginGui()
        {
            UpdateLayout();
            GUIStyle button = GUI.skin.button;
            RectOffset padding = button.padding;
            padding.left = 0;
            padding.right = 0;
            padding.top = 10;
            padding.bottom = 0;
            button.stretchWidth = true;
            button.fixedHeight = m_ButtonHeight;
            button.wordWrap = false;
            if (m_ShowLogWindow)
                GUILayout.BeginArea(new Rect(0f, 0f, 0f, 0f));
            else
                GUILayout.BeginArea(new Rect(kEdge, kEdge, m_ColumnWidth, Screen.height));
            GUILayout.BeginVertical();
        }

        public void EndGui()
        {
            EndGui(false);
        }

        // Closes the open column, draws the log window when it is on, and opens the right column when
        // asked (the caller closes that one with another EndGui).
        public void EndGui(bool reopen)
        {
            GUILayout.EndVertical();
            GUILayout.EndArea();
            if (m_ShowLogWindow)
                GUILayout.Window(kLogWindowId, new Rect(0f, 0f, Screen.width, Screen.height), m_LogWindowFunction, kLogWindowTitle);
            if (reopen)
                BeginRightColumn();
        }

        public void BeginRightColumn()
        {
            if (m_ShowLogWindow)
                GUILayout.BeginArea(new Rect(0f, 0f, 0f, 0f));
            else
                GUILayout.BeginArea(new Rect(Screen.width - m_ColumnWidth - kEdge, kEdge, m_ColumnWidth, Screen.height));
            GUILayout.BeginVertical();
        }

        public bool BottomRightButton(string label, float width)
        {
            return GUI.Button(new Rect(Screen.width - width - kEdge, BottomRowY(), width, m_ButtonHeight), label);
        }

        public bool BottomLeftButton(string label, float width)
        {
            return GUI.Button(new Rect(kEdge, BottomRowY(), width, m_ButtonHeight), label);
        }

        public bool BottomCentreButton(string label, float width)
        {
            return GUI.Button(new Rect(Screen.width / 2 - width / 2f, BottomRowY(), width, m_ButtonHeight), label);
        }

        float BottomRowY()
        {
            return Screen.height - m_ButtonHeight - kEdge;
        }

        // A button in the open column showing the on label in bold red while its state is on, the
        // off label in bold italic yellow while off; a click flips the state. The style and the
        // content colour are back to plain text and white afterwards.
        public bool ToggleButton(string onLabel, string offLabel)
        {
            bool state = GetToggleState(onLabel);
            string shown = state ? onLabel : offLabel;
            GUIStyle button = GUI.skin.button;
            button.fontStyle = state ? FontStyle.Bold : FontStyle.BoldAndItalic;
            GUI.contentColor = state ? Color.red : Color.yellow;
            if (GUILayout.Button(shown))
                m_ToggleStates[onLabel] = shown != onLabel;
            button.fontStyle = FontStyle.Normal;
            GUI.contentColor = Color.white;
            return m_ToggleStates[onLabel];
        }

        void LogWindow(int id)
        {
            GUI.skin.label.alignment = TextAnchor.UpperLeft;
            m_ScrollPosition = GUILayout.BeginScrollView(m_ScrollPosition);
            if (GUILayout.Button(kClearLogLabel))
                ClearLog();
            GUILayout.Label(m_LogText.ToString());
            GUILayout.EndScrollView();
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
