// Scripts on a camera's game object whose OnRenderImage the camera runs, one for each pair of the
// two image-filter attributes: each notes the instance IDs and sizes of the two textures it is handed
// in the trace, read through the render texture's own calls, and hands them to the test's native
// filter.
using System.Runtime.CompilerServices;
using CorvaEngine;

public class ImageFilterScript : MonoBehaviour
{
    [MethodImpl(MethodImplOptions.InternalCall)] static extern void FilterImage(RenderTexture source, RenderTexture destination);

    public static void Filter(RenderTexture source, RenderTexture destination)
    {
        LifeTrace.log += "image:" + Describe(source) + ">" + Describe(destination) + ";";
        FilterImage(source, destination);
    }

    static string Describe(RenderTexture texture)
    {
        if (texture == null)
            return "null";
        return texture.GetInstanceID() + "@" + texture.width + "x" + texture.height;
    }

    void OnRenderImage(RenderTexture source, RenderTexture destination) { Filter(source, destination); }
}

public class OpaqueImageFilterScript : MonoBehaviour
{
    [ImageEffectOpaque]
    void OnRenderImage(RenderTexture source, RenderTexture destination) { ImageFilterScript.Filter(source, destination); }
}

public class ToLDRImageFilterScript : MonoBehaviour
{
    [ImageEffectTransformsToLDR]
    void OnRenderImage(RenderTexture source, RenderTexture destination) { ImageFilterScript.Filter(source, destination); }
}

public class OpaqueToLDRImageFilterScript : MonoBehaviour
{
    [ImageEffectOpaque]
    [ImageEffectTransformsToLDR]
    void OnRenderImage(RenderTexture source, RenderTexture destination) { ImageFilterScript.Filter(source, destination); }
}
