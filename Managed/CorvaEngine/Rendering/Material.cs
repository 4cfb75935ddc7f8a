// The shader properties of a material, by name. A name is turned into its property ID once, here,
// and the ID goes to native code; the texture offset and scale setters and SetColor by name (called
// every frame, where one transition into native code instead of two counts) pass the name, which
// native code converts. The main colour and main texture are the properties the built-in shaders
// use for them, so a shader without them answers as for any absent property.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public class Material : Object
    {
        const string kMainColor = "_Color";
        const string kMainTexture = "_MainTex";

        public Material(Material source) { Internal_CreateWithMaterial(this, source); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CreateWithMaterial(Material mono, Material source);

        public extern Shader shader { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }

        public Color color { get { return GetColor(kMainColor); } set { SetColor(kMainColor, value); } }
        public Texture mainTexture { get { return GetTexture(kMainTexture); } set { SetTexture(kMainTexture, value); } }
        public Vector2 mainTextureScale { set { SetTextureScale(kMainTexture, value); } }

        // One internal call that looks the name up itself: the same ID as Shader.PropertyToID, one
        // transition into native code instead of two.
        public void SetColor(string propertyName, Color color) { INTERNAL_CALL_SetColorByName(this, propertyName, ref color); }
        public void SetColor(int nameID, Color color) { INTERNAL_CALL_SetColor(this, nameID, ref color); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetColor(Material self, int nameID, ref Color color);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetColorByName(Material self, string propertyName, ref Color color);

        public Color GetColor(string propertyName) { return GetColor(Shader.PropertyToID(propertyName)); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern Color GetColor(int nameID);

        public void SetTexture(string propertyName, Texture texture) { SetTexture(Shader.PropertyToID(propertyName), texture); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern void SetTexture(int nameID, Texture texture);

        public Texture GetTexture(string propertyName) { return GetTexture(Shader.PropertyToID(propertyName)); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern Texture GetTexture(int nameID);

        public void SetTextureOffset(string propertyName, Vector2 offset) { INTERNAL_CALL_SetTextureOffset(this, propertyName, ref offset); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetTextureOffset(Material self, string propertyName, ref Vector2 offset);

        public void SetTextureScale(string propertyName, Vector2 scale) { INTERNAL_CALL_SetTextureScale(this, propertyName, ref scale); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_SetTextureScale(Material self, string propertyName, ref Vector2 scale);

        public bool HasProperty(string propertyName) { return HasProperty(Shader.PropertyToID(propertyName)); }
        [MethodImpl(MethodImplOptions.InternalCall)] extern bool HasProperty(int nameID);
    }
}
