// A string drawn with a bitmap font as a mesh of its own, one textured quad per character: the
// text of the sprite controls and of the labels scripts change at run time. It is not a sprite and
// is never batched. This part holds its settings, its start-up and tear-down, and the setters
// through which other code changes it; the layout, the mesh and the sizing and caret queries live
// in the other parts of this class.
using System;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;

public partial class SpriteText : MonoBehaviour, IRenderCameraUser
{
    public enum Anchor
    {
        UPPER_LEFT = 0, UPPER_CENTER = 1, UPPER_RIGHT = 2, MIDDLE_LEFT = 3, MIDDLE_CENTER = 4, MIDDLE_RIGHT = 5,
        LOWER_LEFT = 6, LOWER_CENTER = 7, LOWER_RIGHT = 8
    }

    public enum Alignment { LEFT = 0, CENTER = 1, RIGHT = 2 }

    // One line break that wrapping made: where, in the plain text, and whether a newline was
    // inserted (1) or a whitespace character replaced (0).
    public struct NewlineInsertInfo
    {
        public int index;
        public int count;

        public NewlineInsertInfo(int index, int count)
        {
            this.index = index;
            this.count = count;
        }
    }

    public const string kDefaultText = "Text";
    public const string kDefaultMask = "*";
    public const string kEllipsis = "...";
    // Objects the engine made as copies of another carry this at the end of their name.
    public const string kCopySuffix = "(Clone)";
    public const string kFontTextureProperty = "_MainTex";
    // More spaces a tab than any layout needs; a larger setting is held to this.
    public const int kMaxTabSize = 64;

    // The openers of the component form "[(r,g,b,a)" and the hex form "[#RRGGBB]" or
    // "[#RRGGBBAA]", then the closers of the two; all are characters every font's filter keeps.
    public static string[] colorTagOpeners;
    public static char[] newlineSeparator;
    public static char[] commaSeparator;

    static SpriteText()
    {
        colorTagOpeners = new string[] { "[(", "[#", ")", "]" };
        newlineSeparator = new char[] { '\n' };
        commaSeparator = new char[] { ',' };
    }

    public string text = kDefaultText;
    public string tabSpaces = "    ";
    public TextAsset fontAsset;
    public string maskingCharacter = kDefaultMask;
    public ScreenAnchor screenAnchor;
    public object owner;
    public Color[] charColors = new Color[0];
    public Camera renderCamera;
    public string previousDisplayText = "";
    public string plainText = "";
    public string displayText = "";
    public List<NewlineInsertInfo> newlineInserts = new List<NewlineInsertInfo>();
    public BitmapFont font;
    public SpriteTextMirror mirror;
    public Mesh previousMesh;
    public Mesh mesh;
    public MeshRenderer meshRenderer;
    public MeshFilter meshFilter;
    public Texture texture;
    public Vector3[] vertices;
    public int[] triangles;
    public Vector2[] uvs;
    public Color[] colors;
    public StringBuilder displayBuilder = new StringBuilder();
    public StringBuilder plainBuilder = new StringBuilder();
    public List<int> colorStarts = new List<int>();
    public List<int> tagPositions = new List<int>();
    public List<Color> tagColors = new List<Color>();
    public string[] lines;
    public float offsetZ;
    public float characterSize = 1f;
    public float characterSpacing = 1f;
    public float lineSpacing = 1.1f;
    public float lineSpan;
    public Anchor anchor = Anchor.UPPER_LEFT;
    public Alignment alignment = Alignment.LEFT;
    public int tabSize = 4;
    public Color color = new Color(1f, 1f, 1f, 1f);
    public bool pixelPerfect;
    public float maxWidth;
    public bool maxWidthInPixels;
    public bool multiline = true;
    public bool keepFlag;
    public bool removeUnsupportedCharacters = true;
    public bool parseColorTags = true;
    public bool password;
    public bool clipped;
    public bool clippingChanged;
    public Rect3D clippingRect;
    public Rect localClipRect;
    public Vector3 topLeft;
    public Vector3 bottomRight;
    public Vector3 unclippedTopLeft;
    public Vector3 unclippedBottomRight;
    public bool forceRebuild;
    public bool isCopy;
    public bool awakeDone;
    public bool startDone;
    public bool layoutChanged = true;
    public Vector2 screenSize;
    public Vector2 texturePixelSize;
    public float worldUnitsPerScreenPixel;
    public float worldUnitsPerFontPixel;
    public Vector2 textureWorldSize;
    public bool hideAtStart;
    public bool hidden;
    public bool persistent;
    public bool ignoreClipping;
    public int capacity;
    public float totalWidth;

    // ---- virtual operations, in slot order ----

    public virtual void RefreshCamera() { UseCamera(renderCamera); }

    // Measures the camera at the text's depth and sizes the text for it (see the sizing part).
    public virtual void UseCamera(Camera c)
    {
        if (c == null || !startDone)
            return;
        screenSize = new Vector2(c.pixelWidth, c.pixelHeight);
        if (!SpriteKitPlayMode.IsPlaying && screenSize.x == 0f)
            return;
        renderCamera = c;
        if (screenAnchor != null)
            screenAnchor.UseCamera(c);
        worldUnitsPerScreenPixel = ScreenPixelScale.WorldUnitsPerScreenPixel(c, transform.position);
        if (SpriteKitPlayMode.IsPlaying || !hideAtStart)
            UpdateSize();
    }

    public virtual Camera ViewCamera
    {
        get { return renderCamera; }
        set
        {
            renderCamera = value;
            UseCamera(value);
        }
    }

    // Gizmo-drawing messages of editing tools; the player never sends them.
    public virtual void OnDrawGizmos() { DoMirror(); }
    public virtual void OnDrawGizmosSelected() { DoMirror(); }

    // Settings changed directly in the fields outside play mode are laid out and built again.
    public virtual void DoMirror()
    {
        if (SpriteKitPlayMode.IsPlaying)
            return;
        if (screenSize.x == 0f || screenSize.y == 0f)
            Start();
        if (mirror == null)
        {
            mirror = new SpriteTextMirror();
            mirror.Mirror(this);
        }
        mirror.Validate(this);
        if (mirror.DidChange(this))
        {
            layoutChanged = true;
            Init();
            previousDisplayText = "";
            LayoutText(text);
            UpdateSize();
            mirror.Mirror(this);
        }
    }

    public virtual void Hide(bool hide)
    {
        hidden = hide;
        if (meshRenderer == null)
            meshRenderer = GetComponent(typeof(MeshRenderer)) as MeshRenderer;
        if (meshRenderer != null)
            meshRenderer.enabled = !hide;
    }

    public virtual void Copy(SpriteText other)
    {
        if (other == null)
            return;
        offsetZ = other.offsetZ;
        characterSize = other.characterSize;
        lineSpacing = other.lineSpacing;
        lineSpan = other.lineSpan;
        anchor = other.anchor;
        alignment = other.alignment;
        tabSize = other.tabSize;
        // The tab string follows the copied size; left as it was, the copy would lay tabs out at
        // its old width.
        tabSpaces = TabSpaces();
        multiline = other.multiline;
        maxWidth = other.maxWidth;
        removeUnsupportedCharacters = other.removeUnsupportedCharacters;
        parseColorTags = other.parseColorTags;
        password = other.password;
        maskingCharacter = other.maskingCharacter;
        ignoreClipping = other.ignoreClipping;
        texture = other.texture;
        SetPixelToUV(texture);
        fontAsset = other.fontAsset;
        font = BitmapFontCache.GetFont(fontAsset);
        RecomputeLineSpan();
        color = other.color;
        text = other.text;
        pixelPerfect = other.pixelPerfect;
        keepFlag = other.keepFlag;
        UseCamera(other.renderCamera);
        SetText(text);
        hideAtStart = other.hideAtStart;
        hidden = other.hidden;
        Hide(hidden);
    }

    public virtual void OnDestroy() { DeleteMesh(); }

    public virtual void OnDisable()
    {
        if (!SpriteKitPlayMode.IsPlaying || !QuibAnimationPump.Exists)
            return;
        QuibAnimationPump pump = QuibAnimationPump.Instance;
        pump.StopAnimationsOf(gameObject);
        pump.StopAnimationsOf(this);
    }

    public virtual void Init()
    {
        screenAnchor = GetComponent(typeof(ScreenAnchor)) as ScreenAnchor;
        if (screenAnchor != null)
            screenAnchor.UseCamera(renderCamera);
        if (fontAsset == null && UIManager.Exists)
            fontAsset = UIManager.Instance.fallbackFontDefinition;
        if (meshRenderer != null && meshRenderer.sharedMaterial == null && UIManager.Exists)
            meshRenderer.sharedMaterial = UIManager.Instance.fallbackFontMaterial;
        if (meshRenderer != null && meshRenderer.sharedMaterial != null)
            texture = meshRenderer.sharedMaterial.mainTexture;
        if (texture == null && SpriteKitPlayMode.IsPlaying)
            Debug.LogWarning("The sprite text \"" + name + "\" has no font texture in its material; it is drawn without pixel sizing.");
        if (fontAsset != null)
        {
            font = BitmapFontCache.GetFont(fontAsset);
            if (font == null)
                Debug.LogWarning("The sprite text \"" + name + "\" could not read its font definition \"" + fontAsset.name + "\"; it shows no text.");
        }
        else if (SpriteKitPlayMode.IsPlaying)
            Debug.LogWarning("The sprite text \"" + name + "\" has no font definition; it shows no text.");
        if (mesh == null)
            CreateMesh();
        if (persistent)
            MakePersistent(true);
        if (texture != null)
            SetPixelToUV(texture);
        tabSpaces = TabSpaces();
    }

    public virtual void Start()
    {
        if (startDone)
            return;
        startDone = true;
        if (!isCopy && SpriteKitPlayMode.IsPlaying && previousMesh != null)
        {
            Destroy(previousMesh);
            previousMesh = null;
        }
        if (renderCamera == null)
        {
            if (UIManager.Exists && UIManager.Instance.cameraEntries != null && UIManager.Instance.cameraEntries.Length > 0)
                renderCamera = UIManager.Instance.cameraEntries[0].entryCamera;
            if (renderCamera == null)
                renderCamera = Camera.main;
        }
        UseCamera(renderCamera);
        LayoutText(text);
        forceRebuild = true;
        BuildMesh();
    }

    public virtual void Awake()
    {
        if (awakeDone)
            return;
        awakeDone = true;
        if (name.EndsWith(kCopySuffix, StringComparison.Ordinal))
            isCopy = true;
        meshFilter = GetComponent(typeof(MeshFilter)) as MeshFilter;
        meshRenderer = GetComponent(typeof(MeshRenderer)) as MeshRenderer;
        if (meshFilter != null)
        {
            previousMesh = meshFilter.sharedMesh;
            meshFilter.sharedMesh = null;
        }
        Init();
    }

    // ---- set-up and tear-down ----

    public void CreateMesh()
    {
        Awake();
        if (meshFilter == null)
            return;
        meshFilter.sharedMesh = new Mesh();
        mesh = meshFilter.sharedMesh;
        if (mesh == null)
            return;
        mesh.MarkDynamic();
        if (persistent)
            DontDestroyOnLoad(mesh);
    }

    public void OnEnable()
    {
        SpriteControlBase control = owner as SpriteControlBase;
        if (control != null)
            Hide(control.IsHidden());
    }

    public void DeleteMesh()
    {
        if (!SpriteKitPlayMode.IsPlaying || mesh == null)
            return;
        Destroy(mesh);
        mesh = null;
    }

    // tabSize spaces, none for 0 or less; a size past kMaxTabSize is held to it.
    string TabSpaces()
    {
        int spaces = tabSize;
        if (spaces > kMaxTabSize)
        {
            Debug.LogWarning("The sprite text \"" + name + "\" has a tab size of " + tabSize + "; tabs are " + kMaxTabSize + " spaces wide.");
            spaces = kMaxTabSize;
        }
        return spaces > 0 ? new string(' ', spaces) : "";
    }

    // ---- text and appearance ----

    public void SetText(string s)
    {
        if (!awakeDone)
            Awake();
        if (font == null)
            return;
        if (!startDone)
            Start();
        layoutChanged = true;
        LayoutText(removeUnsupportedCharacters ? font.FilterText(s) : s);
        BuildMesh();
    }

    public string Text { get { return text; } }
    public string PlainText { get { return plainText; } }
    public string DisplayString { get { return displayText; } }

    public void SetColor(Color c)
    {
        color = c;
        forceRebuild = true;
        SetText(text);
    }

    public Color Color
    {
        get { return color; }
        set { SetColor(value); }
    }

    public void SetCharacterSize(float size)
    {
        if (font == null)
            return;
        pixelPerfect = false;
        characterSize = size;
        SetPixelToUV(texture);
        RecomputeLineSpan();
        UpdateText();
    }

    public void SetLineSpacing(float spacing)
    {
        lineSpacing = spacing;
        RecomputeLineSpan();
        UpdateText();
    }

    public void SetMaxWidth(float width)
    {
        maxWidth = width;
        SetText(text);
    }

    public Anchor TextAnchor
    {
        get { return anchor; }
        set { SetAnchor(value); }
    }

    public void SetAnchor(Anchor a)
    {
        anchor = a;
        UpdateText();
    }

    public Alignment TextAlignment
    {
        get { return alignment; }
        set
        {
            alignment = value;
            UpdateText();
        }
    }

    public float CharacterSpacing
    {
        get { return characterSpacing; }
        set
        {
            characterSpacing = value;
            UpdateText();
        }
    }

    public bool Password { get { return password; } }

    public void SetPassword(bool on)
    {
        password = on;
        SetText(text);
    }

    public object Parent
    {
        get { return owner; }
        set { owner = value; }
    }

    public void UpdateText()
    {
        layoutChanged = true;
        LayoutText(text);
        BuildMesh();
    }

    public void SetFont(TextAsset asset, Material material)
    {
        fontAsset = asset;
        SetFont(BitmapFontCache.GetFont(asset), material);
    }

    public void SetFont(BitmapFont definition, Material material)
    {
        fontAsset = definition != null ? definition.textAsset : null;
        font = definition;
        if (meshRenderer == null)
            meshRenderer = GetComponent(typeof(MeshRenderer)) as MeshRenderer;
        if (meshRenderer != null)
            meshRenderer.sharedMaterial = material;
        texture = material != null ? material.GetTexture(kFontTextureProperty) : null;
        SetPixelToUV(texture);
        RecomputeLineSpan();
        UpdateSize();
        UpdateText();
    }

    public bool IsHidden { get { return hidden; } }
    public bool Persistent { get { return persistent; } }

    // Keeps the text's object and mesh across scene loads; there is no way back.
    public void MakePersistent(bool keep)
    {
        if (!keep)
            return;
        DontDestroyOnLoad(gameObject);
        if (mesh != null)
            DontDestroyOnLoad(mesh);
        persistent = true;
    }

    void RecomputeLineSpan()
    {
        if (font != null)
            lineSpan = lineSpacing * font.lineHeight * worldUnitsPerFontPixel;
    }

    // ---- clipping (lists and scroll panels) ----

    public void SetClippingRect(Rect3D rect)
    {
        if (ignoreClipping)
            return;
        clippingRect = rect;
        clipped = true;
        clippingChanged = true;
        BuildMesh();
    }

    public Rect3D ClippingRect { get { return clippingRect; } }

    public bool Clipped
    {
        get { return clipped; }
        set
        {
            if (ignoreClipping)
                return;
            if (value && !clipped)
            {
                clipped = true;
                clippingChanged = true;
                BuildMesh();
            }
            else if (!value && clipped)
                Unclip();
        }
    }

    public void Unclip()
    {
        if (ignoreClipping)
            return;
        clipped = false;
        clippingChanged = true;
        BuildMesh();
    }
}
