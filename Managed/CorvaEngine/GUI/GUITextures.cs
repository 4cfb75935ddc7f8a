// Textures drawn by the GUI on repaint: stretched, cropped or fitted to a rectangle at the image's
// aspect, tinted with GUI.color, blended or copied. A rectangle or image without area draws
// nothing, so no aspect divides by zero.
using System;

namespace CorvaEngine
{
    public partial class GUI
    {
        public static void DrawTexture(Rect position, Texture image) { DrawTexture(position, image, ScaleMode.StretchToFill, true, 0f); }
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode) { DrawTexture(position, image, scaleMode, true, 0f); }
        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend) { DrawTexture(position, image, scaleMode, alphaBlend, 0f); }

        public static void DrawTexture(Rect position, Texture image, ScaleMode scaleMode, bool alphaBlend, float imageAspect)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            if (image == null)
            {
                Debug.LogWarning("GUI.DrawTexture was given no texture to draw.");
                return;
            }
            if (imageAspect == 0f)
            {
                int w = image.width, h = image.height;
                if (w <= 0 || h <= 0)
                    return;
                imageAspect = (float)w / h;
            }
            DrawTextureArguments arguments = Record(image, alphaBlend);
            if (!CalculateScaledTextureRects(position, scaleMode, imageAspect, out arguments.screenRect, out arguments.sourceRect))
                return;
            Graphics.DrawTexture(ref arguments);
        }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords) { DrawTextureWithTexCoords(position, image, texCoords, true); }

        public static void DrawTextureWithTexCoords(Rect position, Texture image, Rect texCoords, bool alphaBlend)
        {
            if (Event.current.type != EventType.Repaint)
                return;
            DrawTextureArguments arguments = Record(image, alphaBlend);
            arguments.screenRect = position;
            arguments.sourceRect = texCoords;
            Graphics.DrawTexture(ref arguments);
        }

        static DrawTextureArguments Record(Texture image, bool alphaBlend)
        {
            DrawTextureArguments arguments = new DrawTextureArguments();
            arguments.texture = image;
            arguments.color = color;
            arguments.material = alphaBlend ? blendMaterial : blitMaterial;
            return arguments;
        }

        // False for an unknown mode, and (drawing nothing) for a rectangle without area or an
        // aspect that is not a positive number; the outputs are then zero rectangles.
        internal static bool CalculateScaledTextureRects(Rect position, ScaleMode scaleMode, float imageAspect, out Rect screenRect, out Rect sourceRect)
        {
            screenRect = new Rect();
            sourceRect = new Rect();
            if (!(position.width > 0f && position.height > 0f))
                return false;
            float textureAspect = position.width / position.height;
            switch (scaleMode)
            {
                case ScaleMode.StretchToFill:
                    screenRect = position;
                    sourceRect = new Rect(0f, 0f, 1f, 1f);
                    return true;
                case ScaleMode.ScaleAndCrop:
                case ScaleMode.ScaleToFit:
                    break;
                default:
                    return false;
            }
            if (!(imageAspect > 0f) || float.IsInfinity(imageAspect) || float.IsInfinity(textureAspect))
                return false;
            if (scaleMode == ScaleMode.ScaleAndCrop)
            {
                screenRect = position;
                if (imageAspect < textureAspect)
                {
                    float s = imageAspect / textureAspect;
                    sourceRect = new Rect(0f, (1f - s) * 0.5f, 1f, s);
                }
                else
                {
                    float s = textureAspect / imageAspect;
                    sourceRect = new Rect(0.5f - s * 0.5f, 0f, s, 1f);
                }
                return true;
            }
            sourceRect = new Rect(0f, 0f, 1f, 1f);
            if (imageAspect < textureAspect)
            {
                float s = imageAspect / textureAspect;
                screenRect = new Rect(position.x + position.width * (1f - s) * 0.5f, position.y, s * position.width, position.height);
            }
            else
            {
                float s = textureAspect / imageAspect;
                screenRect = new Rect(position.x, position.y + position.height * (1f - s) * 0.5f, position.width, s * position.height);
            }
            return true;
        }
    }
}
