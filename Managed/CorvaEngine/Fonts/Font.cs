// A font scripts create or query. The font system calls InvokeFontTextureRebuildCallback_Internal
// by name on the managed font after it rebuilt that font's glyph texture; the callback is the
// object's only managed state.
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public sealed class Font : Object
    {
        public delegate void FontTextureRebuildCallback();

        // A field-like event: add and remove combine on the field the property reads and writes.
        event FontTextureRebuildCallback m_FontTextureRebuildCallback;

        public Font() { Internal_CreateFont(this, null); }
        public Font(string name) { Internal_CreateFont(this, name); }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CreateFont(Font self, string name);

        public extern Material material
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern string[] fontNames
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern CharacterInfo[] characterInfo
        {
            [MethodImpl(MethodImplOptions.InternalCall)] get;
            [MethodImpl(MethodImplOptions.InternalCall)] set;
        }

        public extern bool dynamic { [MethodImpl(MethodImplOptions.InternalCall)] get; }

        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool HasCharacter(char c);

        public FontTextureRebuildCallback textureRebuildCallback
        {
            get { return m_FontTextureRebuildCallback; }
            set { m_FontTextureRebuildCallback = value; }
        }

        // Style 0 is the font's default style, size 0 its own size.
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void RequestCharactersInTexture(string characters, int size, int style);
        public void RequestCharactersInTexture(string characters, int size) { RequestCharactersInTexture(characters, size, 0); }
        public void RequestCharactersInTexture(string characters) { RequestCharactersInTexture(characters, 0, 0); }

        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool GetCharacterInfo(char ch, out CharacterInfo info, int size, int style);
        public bool GetCharacterInfo(char ch, out CharacterInfo info, int size) { return GetCharacterInfo(ch, out info, size, 0); }
        public bool GetCharacterInfo(char ch, out CharacterInfo info) { return GetCharacterInfo(ch, out info, 0, 0); }

        void InvokeFontTextureRebuildCallback_Internal()
        {
            if (m_FontTextureRebuildCallback != null)
                m_FontTextureRebuildCallback();
        }

        // Four vertices per character and four more; a null text raises before anything is counted.
        public static int GetMaxVertsForString(string str) { return str.Length * 4 + 4; }
    }
}
