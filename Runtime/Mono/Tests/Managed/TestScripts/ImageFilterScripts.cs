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

// Filters that change the camera's filters from inside their own OnRenderImage, after filtering:
// each notes its name in the trace before its textures, so that the trace shows which filters ran.
public class SecondImageFilterScript : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        LifeTrace.log += "second ";
        ImageFilterScript.Filter(source, destination);
    }
}

public class ThirdImageFilterScript : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        LifeTrace.log += "third ";
        ImageFilterScript.Filter(source, destination);
    }
}

public class DisablingImageFilterScript : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        LifeTrace.log += "disabling ";
        ImageFilterScript.Filter(source, destination);
        GetComponent<SecondImageFilterScript>().enabled = false;
    }
}

public class DestroyingImageFilterScript : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        LifeTrace.log += "destroying ";
        ImageFilterScript.Filter(source, destination);
        SecondImageFilterScript second = GetComponent<SecondImageFilterScript>();
        if (second != null)
            DestroyImmediate(second);
    }
}

public class SelfDisablingImageFilterScript : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        LifeTrace.log += "self-disabling ";
        ImageFilterScript.Filter(source, destination);
        enabled = false;
    }
}

public class EnablingImageFilterScript : MonoBehaviour
{
    void OnRenderImage(RenderTexture source, RenderTexture destination)
    {
        LifeTrace.log += "enabling ";
        ImageFilterScript.Filter(source, destination);
        GetComponent<ThirdImageFilterScript>().enabled = true;
    }
}
