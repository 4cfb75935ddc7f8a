// The kinds that leave the transform alone: free values handed to the caller's step message,
// colours of GUI elements, materials and lights, the volume and pitch of an audio source, and a
// clip played once.
using CorvaEngine;

public partial class Tweener
{
    T ValueAt<T>(string key)
    {
        object value = argTable[key];
        if (value == null)
            throw Missing(key);
        if (!(value is T))
            throw WrongType(key, value, typeof(T).Name);
        return (T)value;
    }

    public void SetupFeedNumber()
    {
        numberSlots = new float[3];
        numberSlots[0] = ValueAt<float>("origin");
        numberSlots[1] = ValueAt<float>("goal");
        ApplyPace(Mathf.Abs(numberSlots[1] - numberSlots[0]));
    }

    public void SetupFeedPair()
    {
        pairSlots = new Vector2[3];
        pairSlots[0] = ValueAt<Vector2>("origin");
        pairSlots[1] = ValueAt<Vector2>("goal");
        ApplyPace(Vector3.Distance(new Vector3(pairSlots[0].x, pairSlots[0].y, 0f), new Vector3(pairSlots[1].x, pairSlots[1].y, 0f)));
    }

    public void SetupFeedTriple()
    {
        vectorSlots = new Vector3[3];
        vectorSlots[0] = ValueAt<Vector3>("origin");
        vectorSlots[1] = ValueAt<Vector3>("goal");
        ApplyPace(Vector3.Distance(vectorSlots[0], vectorSlots[1]));
    }

    public void SetupFeedTint()
    {
        colorSlots = new Color[1, 3];
        colorSlots[0, 0] = ValueAt<Color>("origin");
        colorSlots[0, 1] = ValueAt<Color>("goal");
    }

    public void SetupFeedArea()
    {
        areaSlots = new Rect[3];
        areaSlots[0] = ValueAt<Rect>("origin");
        areaSlots[1] = ValueAt<Rect>("goal");
    }

    public void ApplyFeedNumber()
    {
        numberSlots[2] = easeFunction(numberSlots[0], numberSlots[1], progress);
        argTable["onsteppayload"] = progress == 1f ? numberSlots[1] : numberSlots[2];
    }

    public void ApplyFeedPair()
    {
        pairSlots[2] = new Vector2(easeFunction(pairSlots[0].x, pairSlots[1].x, progress), easeFunction(pairSlots[0].y, pairSlots[1].y, progress));
        argTable["onsteppayload"] = progress == 1f ? pairSlots[1] : pairSlots[2];
    }

    public void ApplyFeedTriple()
    {
        vectorSlots[2] = new Vector3(easeFunction(vectorSlots[0].x, vectorSlots[1].x, progress),
                                     easeFunction(vectorSlots[0].y, vectorSlots[1].y, progress),
                                     easeFunction(vectorSlots[0].z, vectorSlots[1].z, progress));
        argTable["onsteppayload"] = progress == 1f ? vectorSlots[1] : vectorSlots[2];
    }

    Color EaseColor(Color a, Color b)
    {
        return new Color(easeFunction(a.r, b.r, progress), easeFunction(a.g, b.g, progress), easeFunction(a.b, b.b, progress),
                         easeFunction(a.a, b.a, progress));
    }

    public void ApplyFeedTint()
    {
        colorSlots[0, 2] = EaseColor(colorSlots[0, 0], colorSlots[0, 1]);
        argTable["onsteppayload"] = progress == 1f ? colorSlots[0, 1] : colorSlots[0, 2];
    }

    public void ApplyFeedArea()
    {
        Rect a = areaSlots[0], b = areaSlots[1];
        areaSlots[2] = new Rect(easeFunction(a.x, b.x, progress), easeFunction(a.y, b.y, progress),
                                easeFunction(a.width, b.width, progress), easeFunction(a.height, b.height, progress));
        argTable["onsteppayload"] = progress == 1f ? areaSlots[1] : areaSlots[2];
    }

    // Where a colour tween's colour lives, in order of preference.
    enum ColourSource { GuiTexture, GuiText, Renderer, Light, None }

    ColourSource FindColourSource()
    {
        if (GetComponent(typeof(GUITexture)) != null)
            return ColourSource.GuiTexture;
        if (GetComponent(typeof(GUIText)) != null)
            return ColourSource.GuiText;
        if (GetComponent(typeof(Renderer)) != null)
            return ColourSource.Renderer;
        if (GetComponent(typeof(Light)) != null)
            return ColourSource.Light;
        return ColourSource.None;
    }

    // The colour of the object as the colour operations and the tint set-up read it.
    public static Color CurrentColour(GameObject target, ColorProperty property)
    {
        GUITexture texture = (GUITexture)target.GetComponent(typeof(GUITexture));
        if (texture != null)
            return texture.color;
        GUIText text = (GUIText)target.GetComponent(typeof(GUIText));
        if (text != null)
            return text.material.color;
        Renderer renderer = (Renderer)target.GetComponent(typeof(Renderer));
        if (renderer != null)
            return renderer.material.GetColor(property.ToString());
        Light light = (Light)target.GetComponent(typeof(Light));
        if (light != null)
            return light.color;
        return new Color(0f, 0f, 0f, 0f);
    }

    // Sets the object's colour on the same source as CurrentColour reads it.
    public static void SetColour(GameObject target, ColorProperty property, Color colour)
    {
        GUITexture texture = (GUITexture)target.GetComponent(typeof(GUITexture));
        if (texture != null)
        {
            texture.color = colour;
            return;
        }
        GUIText text = (GUIText)target.GetComponent(typeof(GUIText));
        if (text != null)
        {
            text.material.color = colour;
            return;
        }
        Renderer renderer = (Renderer)target.GetComponent(typeof(Renderer));
        if (renderer != null)
        {
            renderer.material.SetColor(property.ToString(), colour);
            return;
        }
        Light light = (Light)target.GetComponent(typeof(Light));
        if (light != null)
            light.color = colour;
    }

    public void SetupTint()
    {
        string name = colorProperty.ToString();
        switch (FindColourSource())
        {
            case ColourSource.GuiTexture:
                colorSlots = new Color[1, 3];
                colorSlots[0, 0] = colorSlots[0, 1] = ((GUITexture)GetComponent(typeof(GUITexture))).color;
                break;
            case ColourSource.GuiText:
                colorSlots = new Color[1, 3];
                colorSlots[0, 0] = colorSlots[0, 1] = ((GUIText)GetComponent(typeof(GUIText))).material.color;
                break;
            case ColourSource.Renderer:
                Material[] materials = ((Renderer)GetComponent(typeof(Renderer))).materials;
                colorSlots = new Color[materials.Length, 3];
                for (int i = 0; i < materials.Length; ++i)
                    colorSlots[i, 0] = colorSlots[i, 1] = materials[i].GetColor(name);
                break;
            case ColourSource.Light:
                colorSlots = new Color[1, 3];
                colorSlots[0, 0] = colorSlots[0, 1] = ((Light)GetComponent(typeof(Light))).color;
                break;
            default:
                colorSlots = new Color[1, 3];
                break;
        }
        int rows = colorSlots.GetLength(0);
        for (int i = 0; i < rows; ++i)
        {
            Color end = colorSlots[i, 1];
            if (argTable.ContainsKey("tint"))
            {
                end = ValueAt<Color>("tint");
            }
            else
            {
                if (argTable.ContainsKey("redpart")) end.r = GetFloat("redpart");
                if (argTable.ContainsKey("greenpart")) end.g = GetFloat("greenpart");
                if (argTable.ContainsKey("bluepart")) end.b = GetFloat("bluepart");
                if (argTable.ContainsKey("alphapart")) end.a = GetFloat("alphapart");
            }
            if (argTable.ContainsKey("extent"))
                end.a = GetFloat("extent");
            else if (argTable.ContainsKey("opacity"))
                end.a = GetFloat("opacity");
            colorSlots[i, 1] = end;
        }
    }

    void WriteColours(int column)
    {
        switch (FindColourSource())
        {
            case ColourSource.GuiTexture:
                ((GUITexture)GetComponent(typeof(GUITexture))).color = colorSlots[0, column];
                break;
            case ColourSource.GuiText:
                ((GUIText)GetComponent(typeof(GUIText))).material.color = colorSlots[0, column];
                break;
            case ColourSource.Renderer:
                Material[] materials = ((Renderer)GetComponent(typeof(Renderer))).materials;
                string name = colorProperty.ToString();
                for (int i = 0; i < materials.Length && i < colorSlots.GetLength(0); ++i)
                    materials[i].SetColor(name, colorSlots[i, column]);
                break;
            case ColourSource.Light:
                ((Light)GetComponent(typeof(Light))).color = colorSlots[0, column];
                break;
        }
    }

    public void ApplyTint()
    {
        int rows = colorSlots.GetLength(0);
        for (int i = 0; i < rows; ++i)
            colorSlots[i, 2] = EaseColor(colorSlots[i, 0], colorSlots[i, 1]);
        WriteColours(2);
        if (progress == 1f)
            WriteColours(1);
    }

    public bool SetupSound()
    {
        pairSlots = new Vector2[3];
        if (argTable.ContainsKey("speaker"))
        {
            soundSource = argTable["speaker"] as AudioSource;
            if (soundSource == null)
                throw new System.NullReferenceException("the value under \"speaker\" is no existing audio source");
        }
        else
        {
            soundSource = (AudioSource)GetComponent(typeof(AudioSource));
        }
        if (soundSource == null)
        {
            Debug.LogError("Tweener: " + Describe() + " needs an audio source (on the object or under \"speaker\"); the tween is disposed");
            Dispose();
            return false;
        }
        pairSlots[0] = pairSlots[1] = new Vector2(soundSource.volume, soundSource.pitch);
        if (argTable.ContainsKey("loudness"))
            pairSlots[1].x = GetFloat("loudness");
        if (argTable.ContainsKey("tone"))
            pairSlots[1].y = GetFloat("tone");
        return true;
    }

    public void ApplySound()
    {
        pairSlots[2] = new Vector2(easeFunction(pairSlots[0].x, pairSlots[1].x, progress), easeFunction(pairSlots[0].y, pairSlots[1].y, progress));
        soundSource.volume = pairSlots[2].x;
        soundSource.pitch = pairSlots[2].y;
        if (progress == 1f)
        {
            soundSource.volume = pairSlots[1].x;
            soundSource.pitch = pairSlots[1].y;
        }
    }

    public void SetupCue()
    {
        if (argTable.ContainsKey("speaker"))
        {
            soundSource = argTable["speaker"] as AudioSource;
            if (soundSource == null)
                throw new System.NullReferenceException("the value under \"speaker\" is no existing audio source");
        }
        else
        {
            soundSource = (AudioSource)GetComponent(typeof(AudioSource));
            if (soundSource == null)
            {
                soundSource = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
                soundSource.playOnAwake = false;
            }
        }
        AudioClip clip = ValueAt<AudioClip>("soundclip");
        soundSource.clip = clip;
        if (argTable.ContainsKey("tone"))
            soundSource.pitch = GetFloat("tone");
        if (argTable.ContainsKey("loudness"))
            soundSource.volume = GetFloat("loudness");
        duration = clip.length / soundSource.pitch;
    }
}
