// A set of styles: one per standard control, any number of named custom styles, the default font
// and the text-editing settings; a script object, serialized in this field order. Styles are found
// by name without regard to case through a table built on demand.
using System;
using System.Collections;
using System.Collections.Generic;

namespace CorvaEngine
{
    [Serializable]
    public sealed class GUISkin : ScriptableObject, IEnumerable
    {
        // The names a slider's or scrollbar's parts are found under: the owner's name and one of these.
        internal const string ThumbSuffix = "thumb";
        internal const string LeftButtonSuffix = "leftbutton";
        internal const string RightButtonSuffix = "rightbutton";
        internal const string UpButtonSuffix = "upbutton";
        internal const string DownButtonSuffix = "downbutton";

        const string HorizontalSliderName = "horizontalslider";
        const string VerticalSliderName = "verticalslider";
        const string HorizontalScrollbarName = "horizontalscrollbar";
        const string VerticalScrollbarName = "verticalscrollbar";

        [SerializeField] Font m_Font;
        [SerializeField] GUIStyle m_Box;
        [SerializeField] GUIStyle m_Button;
        [SerializeField] GUIStyle m_Toggle;
        [SerializeField] GUIStyle m_Label;
        [SerializeField] GUIStyle m_TextField;
        [SerializeField] GUIStyle m_TextArea;
        [SerializeField] GUIStyle m_Window;
        [SerializeField] GUIStyle m_HorizontalSlider;
        [SerializeField] GUIStyle m_HorizontalSliderThumb;
        [SerializeField] GUIStyle m_VerticalSlider;
        [SerializeField] GUIStyle m_VerticalSliderThumb;
        [SerializeField] GUIStyle m_HorizontalScrollbar;
        [SerializeField] GUIStyle m_HorizontalScrollbarThumb;
        [SerializeField] GUIStyle m_HorizontalScrollbarLeftButton;
        [SerializeField] GUIStyle m_HorizontalScrollbarRightButton;
        [SerializeField] GUIStyle m_VerticalScrollbar;
        [SerializeField] GUIStyle m_VerticalScrollbarThumb;
        [SerializeField] GUIStyle m_VerticalScrollbarUpButton;
        [SerializeField] GUIStyle m_VerticalScrollbarDownButton;
        [SerializeField] GUIStyle m_ScrollView;
        // Files of older versions name it "customStyles" (the serializer's rename table).
        [SerializeField] internal GUIStyle[] m_CustomStyles;
        [SerializeField] GUISettings m_Settings = new GUISettings();

        Dictionary<string, GUIStyle> m_Styles;

        internal static GUISkin current;
        static GUIStyle s_Error;

        public delegate void SkinChangeHandler();
        internal static SkinChangeHandler skinChanged;

        public GUISkin() { m_CustomStyles = new GUIStyle[1]; }

        void OnEnable() { Apply(); }

        public Font font
        {
            get { return m_Font; }
            set
            {
                if (current == this)
                    GUIStyle.SetDefaultFont(value);
                m_Font = value;
                Apply();
            }
        }

        public GUIStyle box { get { return m_Box; } set { m_Box = value; Apply(); } }
        public GUIStyle button { get { return m_Button; } set { m_Button = value; Apply(); } }
        public GUIStyle toggle { get { return m_Toggle; } set { m_Toggle = value; Apply(); } }
        public GUIStyle label { get { return m_Label; } set { m_Label = value; Apply(); } }
        public GUIStyle textField { get { return m_TextField; } set { m_TextField = value; Apply(); } }
        public GUIStyle textArea { get { return m_TextArea; } set { m_TextArea = value; Apply(); } }
        public GUIStyle window { get { return m_Window; } set { m_Window = value; Apply(); } }
        public GUIStyle horizontalSlider { get { return m_HorizontalSlider; } set { m_HorizontalSlider = value; Apply(); } }
        public GUIStyle horizontalSliderThumb { get { return m_HorizontalSliderThumb; } set { m_HorizontalSliderThumb = value; Apply(); } }
        public GUIStyle verticalSlider { get { return m_VerticalSlider; } set { m_VerticalSlider = value; Apply(); } }
        public GUIStyle verticalSliderThumb { get { return m_VerticalSliderThumb; } set { m_VerticalSliderThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbar { get { return m_HorizontalScrollbar; } set { m_HorizontalScrollbar = value; Apply(); } }
        public GUIStyle horizontalScrollbarThumb { get { return m_HorizontalScrollbarThumb; } set { m_HorizontalScrollbarThumb = value; Apply(); } }
        public GUIStyle horizontalScrollbarLeftButton { get { return m_HorizontalScrollbarLeftButton; } set { m_HorizontalScrollbarLeftButton = value; Apply(); } }
        public GUIStyle horizontalScrollbarRightButton { get { return m_HorizontalScrollbarRightButton; } set { m_HorizontalScrollbarRightButton = value; Apply(); } }
        public GUIStyle verticalScrollbar { get { return m_VerticalScrollbar; } set { m_VerticalScrollbar = value; Apply(); } }
        public GUIStyle verticalScrollbarThumb { get { return m_VerticalScrollbarThumb; } set { m_VerticalScrollbarThumb = value; Apply(); } }
        public GUIStyle verticalScrollbarUpButton { get { return m_VerticalScrollbarUpButton; } set { m_VerticalScrollbarUpButton = value; Apply(); } }
        public GUIStyle verticalScrollbarDownButton { get { return m_VerticalScrollbarDownButton; } set { m_VerticalScrollbarDownButton = value; Apply(); } }
        public GUIStyle scrollView { get { return m_ScrollView; } set { m_ScrollView = value; Apply(); } }
        public GUIStyle[] customStyles { get { return m_CustomStyles; } set { m_CustomStyles = value; Apply(); } }
        public GUISettings settings { get { return m_Settings; } }

        // What a name no table holds gets: it stretches and shows red text, so that it is seen.
        internal static GUIStyle error
        {
            get
            {
                if (s_Error == null)
                    s_Error = new GUIStyle();
                return s_Error;
            }
        }

        internal void Apply()
        {
            if (m_CustomStyles == null)
                Debug.Log("The skin's custom styles are null.");
            BuildStyleTable();
        }

        static GUIStyle Made(GUIStyle style) { return style ?? new GUIStyle(); }

        void Enter(string name, GUIStyle style)
        {
            if (m_Styles.ContainsKey(name))
            {
                Debug.LogWarning(TextFormatting.Format("The skin \"{0}\" has two styles named \"{1}\"; the first one is kept.", this.name, name));
                return;
            }
            m_Styles.Add(name, style);
        }

        void EnterBuiltin(string name, GUIStyle style)
        {
            style.name = name;
            Enter(name, style);
        }

        internal void BuildStyleTable()
        {
            m_Box = Made(m_Box);
            m_Button = Made(m_Button);
            m_Toggle = Made(m_Toggle);
            m_Label = Made(m_Label);
            m_Window = Made(m_Window);
            m_TextField = Made(m_TextField);
            m_TextArea = Made(m_TextArea);
            m_HorizontalSlider = Made(m_HorizontalSlider);
            m_HorizontalSliderThumb = Made(m_HorizontalSliderThumb);
            m_VerticalSlider = Made(m_VerticalSlider);
            m_VerticalSliderThumb = Made(m_VerticalSliderThumb);
            m_HorizontalScrollbar = Made(m_HorizontalScrollbar);
            m_HorizontalScrollbarThumb = Made(m_HorizontalScrollbarThumb);
            m_HorizontalScrollbarLeftButton = Made(m_HorizontalScrollbarLeftButton);
            m_HorizontalScrollbarRightButton = Made(m_HorizontalScrollbarRightButton);
            m_VerticalScrollbar = Made(m_VerticalScrollbar);
            m_VerticalScrollbarThumb = Made(m_VerticalScrollbarThumb);
            m_VerticalScrollbarUpButton = Made(m_VerticalScrollbarUpButton);
            m_VerticalScrollbarDownButton = Made(m_VerticalScrollbarDownButton);
            m_ScrollView = Made(m_ScrollView);

            m_Styles = new Dictionary<string, GUIStyle>(StringComparer.OrdinalIgnoreCase);
            EnterBuiltin("box", m_Box);
            EnterBuiltin("button", m_Button);
            EnterBuiltin("toggle", m_Toggle);
            EnterBuiltin("label", m_Label);
            EnterBuiltin("window", m_Window);
            EnterBuiltin("textfield", m_TextField);
            EnterBuiltin("textarea", m_TextArea);
            EnterBuiltin(HorizontalSliderName, m_HorizontalSlider);
            EnterBuiltin(HorizontalSliderName + ThumbSuffix, m_HorizontalSliderThumb);
            EnterBuiltin(VerticalSliderName, m_VerticalSlider);
            EnterBuiltin(VerticalSliderName + ThumbSuffix, m_VerticalSliderThumb);
            EnterBuiltin(HorizontalScrollbarName, m_HorizontalScrollbar);
            EnterBuiltin(HorizontalScrollbarName + ThumbSuffix, m_HorizontalScrollbarThumb);
            EnterBuiltin(HorizontalScrollbarName + LeftButtonSuffix, m_HorizontalScrollbarLeftButton);
            EnterBuiltin(HorizontalScrollbarName + RightButtonSuffix, m_HorizontalScrollbarRightButton);
            EnterBuiltin(VerticalScrollbarName, m_VerticalScrollbar);
            EnterBuiltin(VerticalScrollbarName + ThumbSuffix, m_VerticalScrollbarThumb);
            EnterBuiltin(VerticalScrollbarName + UpButtonSuffix, m_VerticalScrollbarUpButton);
            EnterBuiltin(VerticalScrollbarName + DownButtonSuffix, m_VerticalScrollbarDownButton);
            EnterBuiltin("scrollview", m_ScrollView);

            if (m_CustomStyles != null)
            {
                foreach (GUIStyle style in m_CustomStyles)
                {
                    if (style == null)
                        continue;
                    Enter(style.name ?? "", style);
                }
            }

            error.stretchHeight = true;
            error.normal.textColor = Color.red;
        }

        // The style of that name, or null; a destroyed skin holds none.
        public GUIStyle FindStyle(string styleName)
        {
            if (this == null)
            {
                Debug.LogError("A style was looked up in a skin that has been destroyed.");
                return null;
            }
            if (m_Styles == null)
                BuildStyleTable();
            GUIStyle style;
            if (styleName == null || !m_Styles.TryGetValue(styleName, out style))
                return null;
            return style;
        }

        // The style of that name, or the error style with a warning.
        public GUIStyle GetStyle(string styleName)
        {
            GUIStyle style = FindStyle(styleName);
            if (style != null)
                return style;
            Event evt = Event.current;
            Debug.LogWarning(TextFormatting.Format("The skin \"{0}\" has no style named \"{1}\" (event {2}).",
                                                   name, styleName, evt == null ? "none" : evt.type.ToString()));
            return error;
        }

        internal void MakeCurrent()
        {
            current = this;
            GUIStyle.SetDefaultFont(font);
            if (skinChanged != null)
                skinChanged();
        }

        public IEnumerator GetEnumerator()
        {
            if (m_Styles == null)
                BuildStyleTable();
            return m_Styles.Values.GetEnumerator();
        }
    }
}
