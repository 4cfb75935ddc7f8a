// Plays a list of textures on the object's material as frames, in step with the game's clock: all
// flipbooks of one rate and frame count show the same frame, and one enabled again goes on where
// the clock is.
using System.Collections.Generic;
using CorvaEngine;

public class TextureFlipbook : MonoBehaviour
{
    public const string kMainTextureProperty = "_MainTex";

    public List<Texture> frames = new List<Texture>();
    public string textureProperty = kMainTextureProperty;
    public float framesPerSecond = 15f;
    public int currentFrame;

    Material m_Material;

    void Start()
    {
        if (frames == null || frames.Count == 0)
        {
            Debug.LogWarning("TextureFlipbook on " + gameObject.name + " has no frames; it stops.", this);
            enabled = false;
            return;
        }
        Renderer own = GetComponent<Renderer>();
        m_Material = own != null ? own.material : null;
        if (m_Material == null || !m_Material.HasProperty(textureProperty))
        {
            Debug.LogWarning("TextureFlipbook on " + gameObject.name + ": its material has no property " + textureProperty + "; it stops.", this);
            enabled = false;
            return;
        }
        m_Material.mainTexture = frames[0];
    }

    void Update()
    {
        int index = FrameAt(Time.time, framesPerSecond, frames.Count);
        if (index == currentFrame)
            return;
        m_Material.SetTexture(textureProperty, frames[index]);
        currentFrame = index;
    }

    // The rate is scene data: a product past the integers saturates, and a negative one still
    // lands on a frame.
    public static int FrameAt(float time, float rate, int count)
    {
        int index = Mathf.FloorToInt(time * rate) % count;
        return index < 0 ? index + count : index;
    }
}
