// The managed handle of a native text layout. A text laid out with some settings stays cached
// while the same text comes again with equal settings (a failed layout too, until the input
// changes or Invalidate); each result list is copied from native memory, in one bulk call into its
// array, the first time it is read after a layout.
using System;
using System.Runtime.CompilerServices;
using System.Runtime.InteropServices;

namespace CorvaEngine
{
    [StructLayout(LayoutKind.Sequential)]
    public sealed class TextGenerator : IDisposable
    {
        internal IntPtr m_Ptr;
        string m_LastString;
        TextGenerationSettings m_LastSettings;
        bool m_HasGenerated;
        readonly BufferList<UIVertex> m_Verts;
        readonly BufferList<UICharInfo> m_Characters;
        readonly BufferList<UILineInfo> m_Lines;
        bool m_CachedVerts;
        bool m_CachedCharacters;
        bool m_CachedLines;

        public TextGenerator() : this(50) { }

        public TextGenerator(int initialCapacity)
        {
            m_Verts = new BufferList<UIVertex>((initialCapacity + 1) * 4);
            m_Characters = new BufferList<UICharInfo>(initialCapacity + 1);
            m_Lines = new BufferList<UILineInfo>(20);
            Init();
        }

        // A generator whose constructor failed has nothing to release.
        ~TextGenerator()
        {
            if (m_Ptr != IntPtr.Zero)
                Dispose();
        }

        [MethodImpl(MethodImplOptions.InternalCall)] extern void Init();

        // Releases the native layout once; a second call does nothing.
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void Dispose();

        public void Invalidate() { m_HasGenerated = false; }

        public bool Populate(string str, TextGenerationSettings settings)
        {
            if (m_HasGenerated && string.Equals(str, m_LastString) && settings.Equals(m_LastSettings))
                return false;
            m_LastString = str;
            m_HasGenerated = true;
            m_CachedVerts = m_CachedCharacters = m_CachedLines = false;
            m_LastSettings = settings;
            TextGenerationSettings s = ValidatedSettings(settings);
            return Populate_Internal(str, s.font, s.color, s.fontSize, (int)s.fontStyle, s.richText, s.layoutMode, (int)s.textAnchor, s.extents, s.pivot);
        }

        // What a font that is not dynamic can honour: its own size and style, no best fit.
        static TextGenerationSettings ValidatedSettings(TextGenerationSettings settings)
        {
            if (settings.font != null && settings.font.dynamic)
                return settings;
            if (settings.fontSize != 0 || settings.fontStyle != FontStyle.Normal)
            {
                Debug.LogWarning("Font size and style can be changed only for dynamic fonts; the text is laid out with the font's own.");
                settings.fontSize = 0;
                settings.fontStyle = FontStyle.Normal;
            }
            if (settings.layoutMode >= 2 && settings.layoutMode <= 4)
            {
                Debug.LogWarning("A font size fitted to the extents needs a dynamic font; the text is laid out unfitted.");
                settings.layoutMode = 0;
            }
            return settings;
        }

        bool Populate_Internal(string str, Font font, Color color, int fontSize, int fontStyle, bool richText, int layoutMode, int textAnchor, Vector2 extents, Vector2 pivot)
        {
            return INTERNAL_CALL_Populate_Internal(this, str, font, ref color, fontSize, fontStyle, richText, layoutMode, textAnchor, ref extents, ref pivot);
        }

        [MethodImpl(MethodImplOptions.InternalCall)]
        static extern bool INTERNAL_CALL_Populate_Internal(TextGenerator self, string str, Font font, ref Color color, int fontSize, int fontStyle,
            bool richText, int layoutMode, int textAnchor, ref Vector2 extents, ref Vector2 pivot);

        public BufferList<UIVertex> verts
        {
            get
            {
                if (!m_CachedVerts)
                {
                    m_Verts.Resize(vertexCount);
                    GetVerts(m_Verts.Buffer);
                    m_CachedVerts = true;
                }
                return m_Verts;
            }
        }

        public BufferList<UICharInfo> characters
        {
            get
            {
                if (!m_CachedCharacters)
                {
                    m_Characters.Resize(characterCount);
                    GetCharacters(m_Characters.Buffer);
                    m_CachedCharacters = true;
                }
                return m_Characters;
            }
        }

        public BufferList<UILineInfo> lines
        {
            get
            {
                if (!m_CachedLines)
                {
                    m_Lines.Resize(lineCount);
                    GetLines(m_Lines.Buffer);
                    m_CachedLines = true;
                }
                return m_Lines;
            }
        }

        public Vector2 generatedExtents
        {
            get
            {
                Rect r = rectExtents;
                return new Vector2(r.width, r.height);
            }
        }

        extern Rect rectExtents { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int vertexCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int characterCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int lineCount { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)] extern int GetVerts(UIVertex[] vertices);
        [MethodImpl(MethodImplOptions.InternalCall)] extern int GetCharacters(UICharInfo[] characters);
        [MethodImpl(MethodImplOptions.InternalCall)] extern int GetLines(UILineInfo[] lines);
    }
}
