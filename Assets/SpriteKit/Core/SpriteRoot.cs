// The root of every sprite of the kit: the geometry of one textured quad (size, anchor, plane,
// offset, winding), the texture rectangle shown on it, its colour, hiding, truncation and clipping
// against a rectangle in space, and sizes in screen pixels through the render camera. It writes
// four vertices, four texture coordinates and a colour into its quad, which draws them.
using System;
using CorvaEngine;

public abstract class SpriteRoot : MonoBehaviour, ILinkedItem, IRenderCameraUser
{
    public enum QUAD_ANCHOR
    {
        UPPER_LEFT = 0, UPPER_CENTER = 1, UPPER_RIGHT = 2, MIDDLE_LEFT = 3, MIDDLE_CENTER = 4, MIDDLE_RIGHT = 5,
        BOTTOM_LEFT = 6, BOTTOM_CENTER = 7, BOTTOM_RIGHT = 8, FROM_FRAME = 9
    }

    public enum QUAD_PLANE { XY = 0, XZ = 1, ZY = 2 }

    public enum VERTEX_WINDING { CCW = 0, CW = 1 }

    // The asset-lookup callbacks editing tools hand to GetDefaultPixelSize.
    public delegate string PathFromGUIDDelegate(string guid);
    public delegate CorvaEngine.Object LoadAssetDelegate(string path, Type type);

    // Objects the engine made as copies of another carry this at the end of their name.
    public const string kCopySuffix = "(Clone)";

    public SpriteBatcher manager;
    public ISpriteQuad quad;
    public ILinkedItem prevItem;
    public ILinkedItem nextItem;
    public Camera renderCamera;
    public SpriteResizedDelegate resizedDelegate;
    public ScreenAnchor screenAnchor;
    public SpriteRootSnapshot snapshot;
    public Mesh filterMesh;
    public SpriteBatcher savedManager;
    public bool managed;
    public bool addedToBatcher;
    public int drawLayer;
    public bool persistent;
    public QUAD_PLANE plane = QUAD_PLANE.XY;
    public VERTEX_WINDING winding = VERTEX_WINDING.CW;
    public float width;
    public float height;
    public Vector2 bleedPixels = Vector2.zero;
    public QUAD_ANCHOR anchor = QUAD_ANCHOR.FROM_FRAME;
    public bool pixelPerfect;
    public bool autoResize;
    public Vector2 bleedUV = Vector2.zero;
    public Vector2 bleedUVSize = Vector2.zero;
    public SPRITE_FRAME frame = new SPRITE_FRAME(0f);
    public Rect uvRect;
    public Vector2 frameScale = new Vector2(0.5f, 0.5f);
    public Vector2 frameTopLeft = new Vector2(-1f, 1f);
    public Vector2 frameBottomRight = new Vector2(1f, -1f);
    public Vector3 topLeft;
    public Vector3 bottomRight;
    public Vector3 unclippedTopLeft;
    public Vector3 unclippedBottomRight;
    public Vector2 truncTopLeft = new Vector2(1f, 1f);
    public Vector2 truncBottomRight = new Vector2(1f, 1f);
    public bool truncated;
    public Rect3D clippingRect;
    public Rect localClipRect;
    public float clipLeft = 1f;
    public float clipRight = 1f;
    public float clipTop = 1f;
    public float clipBottom = 1f;
    public bool clipped;
    public bool isCopy;
    public bool uvRectInitialized;
    public bool started;
    public bool destroyed;
    public Vector3 offset = Vector3.zero;
    public Color color = new Color(1f, 1f, 1f, 1f);
    public Vector2 screenSize;
    public Vector2 sizePerUV;
    public Vector2 textureSize;
    public float worldUnitsPerPixel;
    public bool hideAtStart;
    public bool hidden;
    public bool ignoreClipping;

    // Whether the quad is collapsed because a size, offset, bleed or colour is not finite; the
    // error is logged once per such spell, not once per frame.
    bool collapsed;

    // ---- virtual operations, in slot order ----

    public virtual ILinkedItem PrevItem { get { return prevItem; } set { prevItem = value; } }
    public virtual ILinkedItem NextItem { get { return nextItem; } set { nextItem = value; } }

    public void RefreshCamera() { UseCamera(renderCamera); }

    public virtual void UseCamera(Camera c)
    {
        if (c == null || !started)
            return;
        if (!SpriteKitPlayMode.IsPlaying)
        {
            screenSize = new Vector2(c.pixelWidth, c.pixelHeight);
            if (screenSize.x == 0f)
                return;
        }
        renderCamera = c;
        screenSize = new Vector2(c.pixelWidth, c.pixelHeight);
        if (screenAnchor != null)
            screenAnchor.UseCamera(renderCamera);
        worldUnitsPerPixel = ScreenPixelScale.WorldUnitsPerScreenPixel(c, transform.position);
        if (SpriteKitPlayMode.IsPlaying || !hideAtStart)
            CalcSize();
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

    // Gizmo-drawing messages of editing tools; the player never sends them. Both run the
    // edit-watch hook, which kinds of sprite extend with what they outline.
    public virtual void OnDrawGizmos() { EditWatchHook(); }
    public virtual void OnDrawGizmosSelected() { EditWatchHook(); }
    public virtual void EditWatchHook() { WatchForEdits(); }

    // Settings changed directly in the fields outside play mode are applied through the
    // operations that keep the quad in step.
    public virtual void WatchForEdits()
    {
        if (SpriteKitPlayMode.IsPlaying)
            return;
        if (screenSize.x == 0f || screenSize.y == 0f)
            Start();
        if (snapshot == null)
        {
            snapshot = new SpriteRootSnapshot();
            snapshot.Capture(this);
        }
        snapshot.Validate(this);
        if (snapshot.ApplyChanges(this))
        {
            InitQuad();
            snapshot.Capture(this);
        }
    }

    public abstract void PlayAnimByIndex(int index);
    public abstract int GetAnimIndex(string animName);
    public abstract Vector2 GetDefaultPixelSize(PathFromGUIDDelegate guidToPath, LoadAssetDelegate loader);

    public virtual bool Clipped
    {
        get { return clipped; }
        set
        {
            if (ignoreClipping)
                return;
            if (value && !clipped)
            {
                clipped = true;
                CalcSize();
            }
            else if (!value && clipped)
                Unclip();
        }
    }

    public virtual void SetClippingRect(Rect3D r)
    {
        if (ignoreClipping)
            return;
        clippingRect = r;
        localClipRect = Rect3D.TransformAxisAligned(r, transform.worldToLocalMatrix).GetRect();
        clipped = true;
        CalcSize();
        UpdateUVs();
        if (clipLeft == 1f && clipRight == 1f && clipTop == 1f && clipBottom == 1f)
            clipped = false;
    }

    public virtual Rect3D ClippingRect { get { return clippingRect; } }

    public virtual void Hide(bool tf)
    {
        if (quad != null)
            quad.Hide(tf);
        hidden = tf;
    }

    public virtual void SetColor(Color c)
    {
        color = c;
        if (!Finite(c.r) || !Finite(c.g) || !Finite(c.b) || !Finite(c.a))
        {
            Collapse("colour " + c);
            return;
        }
        if (quad != null)
            quad.SetColor(c);
        if (collapsed)
            SetSize(width, height);
    }

    public virtual void UpdateUVs()
    {
        Rect u = frame.texRect;
        frameScale = frame.sizeScale;
        frameTopLeft = frame.topLeftCorner;
        frameBottomRight = frame.bottomRightCorner;
        // Every edge moves in by one bleed, as SetBleed moves them, so that a clip or truncation
        // that cuts nothing shows exactly the unclipped rectangle.
        if (truncated)
        {
            uvRect.x = u.xMax + bleedUV.x - u.width * truncTopLeft.x * clipLeft;
            uvRect.y = u.yMax + bleedUV.y - u.height * truncBottomRight.y * clipBottom;
            uvRect.width = (u.x - bleedUV.x + u.width * truncBottomRight.x * clipRight) - uvRect.x;
            uvRect.height = (u.y - bleedUV.y + u.height * truncTopLeft.y * clipTop) - uvRect.y;
        }
        else if (clipped)
        {
            float rx = u.x + bleedUV.x, ry = u.y + bleedUV.y;
            float rxMax = u.xMax - bleedUV.x, ryMax = u.yMax - bleedUV.y;
            uvRect.x = Mathf.Lerp(rxMax, rx, clipLeft);
            uvRect.y = Mathf.Lerp(ryMax, ry, clipBottom);
            uvRect.width = Mathf.Lerp(rx, rxMax, clipRight) - uvRect.x;
            uvRect.height = Mathf.Lerp(ry, ryMax, clipTop) - uvRect.y;
        }
        if (quad == null)
            return;
        Rect shown = uvRect;
        if ((shown.x - shown.x) + (shown.y - shown.y) + (shown.width - shown.width) + (shown.height - shown.height) != 0f)
        {
            Collapse("texture rectangle " + uvRect + " (bleed " + bleedPixels + ")");
            return;
        }
        Vector2[] uvs = quad.TexCoords;
        float x = uvRect.x, y = uvRect.y, xMax = uvRect.xMax, yMax = uvRect.yMax;
        uvs[0].x = x; uvs[0].y = yMax;
        uvs[1].x = x; uvs[1].y = y;
        uvs[2].x = xMax; uvs[2].y = y;
        uvs[3].x = xMax; uvs[3].y = yMax;
        quad.UpdateTexCoords();
    }

    public virtual void Unclip()
    {
        clipLeft = clipRight = clipTop = clipBottom = 1f;
        clipped = false;
        uvRect = frame.texRect;
        ApplyBleed();
        CalcSize();
    }

    public virtual void Untruncate()
    {
        truncTopLeft = new Vector2(1f, 1f);
        truncBottomRight = new Vector2(1f, 1f);
        truncated = false;
        uvRect = frame.texRect;
        ApplyBleed();
        CalcSize();
    }

    public virtual void TruncateBottom(float pct)
    {
        truncTopLeft.y = 1f;
        truncBottomRight.y = Mathf.Clamp01(pct);
        ApplyTruncation();
    }

    public virtual void TruncateTop(float pct)
    {
        truncTopLeft.y = Mathf.Clamp01(pct);
        truncBottomRight.y = 1f;
        ApplyTruncation();
    }

    public virtual void TruncateLeft(float pct)
    {
        truncTopLeft.x = Mathf.Clamp01(pct);
        truncBottomRight.x = 1f;
        ApplyTruncation();
    }

    public virtual void TruncateRight(float pct)
    {
        truncTopLeft.x = 1f;
        truncBottomRight.x = Mathf.Clamp01(pct);
        ApplyTruncation();
    }

    void ApplyTruncation()
    {
        if (truncTopLeft.x < 1f || truncTopLeft.y < 1f || truncBottomRight.x < 1f || truncBottomRight.y < 1f)
        {
            truncated = true;
            UpdateUVs();
            CalcSize();
        }
        else
            Untruncate();
    }

    public virtual void SetSize(float w, float h)
    {
        if (quad == null)
            return;
        width = w;
        height = h;
        UpdateSizePerUV();
        switch (plane)
        {
            case QUAD_PLANE.XY: BuildVerticesXY(); break;
            case QUAD_PLANE.XZ: BuildVerticesXZ(); break;
            case QUAD_PLANE.ZY: BuildVerticesZY(); break;
        }
        if (resizedDelegate != null)
            resizedDelegate(width, height, this);
    }

    public virtual void Delete() { OnDestroy(); }

    // A batched sprite leaves its batcher while disabled and comes back, with its frame, when
    // enabled again.
    public virtual void OnDisable()
    {
        if (managed && manager != null)
        {
            savedManager = manager;
            manager.RemoveSprite(this);
        }
    }

    public virtual void OnEnable()
    {
        if (managed && manager != null && started)
        {
            SPRITE_FRAME kept = frame;
            manager.AddSprite(this);
            frame = kept;
            uvRect = frame.texRect;
            ApplyBleed();
        }
        else if (savedManager != null)
            savedManager.AddSprite(this);
    }

    public virtual void OnDestroy()
    {
        destroyed = true;
        if (managed || !SpriteKitPlayMode.IsPlaying)
            return;
        SpriteQuadMesh own = quad as SpriteQuadMesh;
        if (own != null && own.MeshIfAny != null)
        {
            Destroy(own.MeshIfAny);
            own.Mesh = null;
        }
    }

    public virtual void InitUVRect() { uvRect = frame.texRect; }

    public virtual void Copy(SpriteRoot s)
    {
        if (!managed)
        {
            IMeshedSpriteQuad own = quad as IMeshedSpriteQuad;
            if (quad != null && s.quad != null)
            {
                if (own != null)
                    own.Material = s.quad.Material;
            }
            else if (!s.managed)
            {
                Renderer mine = GetComponent(typeof(Renderer)) as Renderer;
                Renderer theirs = s.GetComponent(typeof(Renderer)) as Renderer;
                if (mine != null && theirs != null)
                    mine.sharedMaterial = theirs.sharedMaterial;
            }
        }
        drawLayer = s.drawLayer;
        if (s.renderCamera != null)
            UseCamera(s.renderCamera);
        if (renderCamera == null)
            renderCamera = Camera.main;
        if (quad != null)
        {
            if (quad.Texture != null)
                TakeTextureSize(quad.Texture);
            else if (!managed)
            {
                IMeshedSpriteQuad own = quad as IMeshedSpriteQuad;
                Renderer mine = GetComponent(typeof(Renderer)) as Renderer;
                if (own != null && mine != null)
                {
                    own.Material = mine.sharedMaterial;
                    TakeTextureSize(quad.Texture);
                }
            }
        }
        plane = s.plane;
        winding = s.winding;
        offset = s.offset;
        anchor = s.anchor;
        bleedPixels = s.bleedPixels;
        autoResize = s.autoResize;
        pixelPerfect = s.pixelPerfect;
        ignoreClipping = s.ignoreClipping;
        uvRect = s.uvRect;
        frameScale = s.frameScale;
        frameTopLeft = s.frameTopLeft;
        frameBottomRight = s.frameBottomRight;
        width = s.width;
        height = s.height;
        SetColor(s.color);
    }

    public virtual void Clear()
    {
        SetColor(new Color(1f, 1f, 1f, 1f));
        offset = Vector3.zero;
    }

    public virtual void InitQuad()
    {
        screenAnchor = GetComponent(typeof(ScreenAnchor)) as ScreenAnchor;
        if (screenAnchor != null)
            screenAnchor.UseCamera(renderCamera);
        if (quad != null)
        {
            SpriteQuadMesh own = quad as SpriteQuadMesh;
            if (persistent && !managed && own != null)
                DontDestroyOnLoad(own.Mesh);
            if (quad.Texture != null)
                TakeTextureSize(quad.Texture);
            quad.Init();
        }
        if (!SpriteKitPlayMode.IsPlaying)
            UpdateSizePerUV();
    }

    public virtual void Start()
    {
        started = true;
        if (!managed)
        {
            if (SpriteKitPlayMode.IsPlaying)
            {
                if (!isCopy && filterMesh != null)
                    Destroy(filterMesh);
                filterMesh = null;
            }
        }
        else if (quad != null)
            InitQuad();
        if (persistent)
        {
            DontDestroyOnLoad(gameObject);
            SpriteQuadMesh own = quad as SpriteQuadMesh;
            if (own != null)
                own.KeepMeshAcrossScenes();
        }
        if (quad == null && !managed)
            CreateOwnQuad();
        UpdateSizePerUV();
        if (quad != null && quad.Texture != null)
            TakeTextureSize(quad.Texture);
        if (renderCamera == null)
            renderCamera = Camera.main;
        UseCamera(renderCamera);
        if (clipped)
            UpdateUVs();
        if (hideAtStart)
            Hide(true);
    }

    public virtual void Awake()
    {
        screenSize = Vector2.zero;
        isCopy = gameObject.name.EndsWith(kCopySuffix, StringComparison.Ordinal);
        if (!managed)
        {
            MeshFilter filter = GetComponent(typeof(MeshFilter)) as MeshFilter;
            if (filter != null)
            {
                filterMesh = filter.sharedMesh;
                filter.sharedMesh = null;
            }
            CreateOwnQuad();
        }
        else if (manager != null)
            manager.AddSprite(this);
        else
            Debug.LogError("The sprite \"" + name + "\" is set to be drawn by a sprite batcher but names none; it draws nothing.");
    }

    // ---- non-virtual operations ----

    public void ComputeCorners()
    {
        float w = width, h = height;
        switch (anchor)
        {
            case QUAD_ANCHOR.UPPER_LEFT: SetCorners(0f, 0f, w, -h); break;
            case QUAD_ANCHOR.UPPER_CENTER: SetCorners(w * -0.5f, 0f, w * 0.5f, -h); break;
            case QUAD_ANCHOR.UPPER_RIGHT: SetCorners(-w, 0f, 0f, -h); break;
            case QUAD_ANCHOR.MIDDLE_LEFT: SetCorners(0f, h * 0.5f, w, h * -0.5f); break;
            case QUAD_ANCHOR.MIDDLE_CENTER: SetCorners(w * -0.5f, h * 0.5f, w * 0.5f, h * -0.5f); break;
            case QUAD_ANCHOR.MIDDLE_RIGHT: SetCorners(-w, h * 0.5f, 0f, h * -0.5f); break;
            case QUAD_ANCHOR.BOTTOM_LEFT: SetCorners(0f, h, w, 0f); break;
            case QUAD_ANCHOR.BOTTOM_CENTER: SetCorners(w * -0.5f, h, w * 0.5f, 0f); break;
            case QUAD_ANCHOR.BOTTOM_RIGHT: SetCorners(-w, h, 0f, 0f); break;
            case QUAD_ANCHOR.FROM_FRAME:
                SetCorners(w * frameScale.x * frameTopLeft.x, h * frameScale.y * frameTopLeft.y,
                           w * frameScale.x * frameBottomRight.x, h * frameScale.y * frameBottomRight.y);
                break;
            default:
                return;
        }
        unclippedTopLeft.x = topLeft.x + offset.x;
        unclippedTopLeft.y = topLeft.y + offset.y;
        unclippedTopLeft.z = offset.z;
        unclippedBottomRight.x = bottomRight.x + offset.x;
        unclippedBottomRight.y = bottomRight.y + offset.y;
        unclippedBottomRight.z = offset.z;
        if (truncated)
        {
            topLeft.x = bottomRight.x - (bottomRight.x - topLeft.x) * truncTopLeft.x;
            topLeft.y = bottomRight.y - (bottomRight.y - topLeft.y) * truncTopLeft.y;
            bottomRight.x = topLeft.x - (topLeft.x - bottomRight.x) * truncBottomRight.x;
            bottomRight.y = topLeft.y - (topLeft.y - bottomRight.y) * truncBottomRight.y;
        }
        if (clipped && bottomRight.x - topLeft.x != 0f && topLeft.y - bottomRight.y != 0f)
        {
            Vector3 t0 = topLeft, b0 = bottomRight;
            float cx = localClipRect.x - offset.x, cy = localClipRect.y - offset.y;
            float cw = localClipRect.width, ch = localClipRect.height;
            // A mirrored quad is clipped against the mirrored rectangle, so that once mirrored the
            // part drawn lies inside the real one.
            if (winding == VERTEX_WINDING.CCW)
                cx = -(cx + cw);
            if (topLeft.x < cx)
            {
                clipLeft = 1f - (cx - t0.x) / (b0.x - t0.x);
                topLeft.x = Mathf.Clamp(cx, t0.x, b0.x);
                if (clipLeft <= 0f)
                    topLeft.x = bottomRight.x = cx;
            }
            else
                clipLeft = 1f;
            if (bottomRight.x > cx + cw)
            {
                clipRight = (cx + cw - t0.x) / (b0.x - t0.x);
                bottomRight.x = Mathf.Clamp(cx + cw, t0.x, b0.x);
                if (clipRight <= 0f)
                    topLeft.x = bottomRight.x = cx + cw;
            }
            else
                clipRight = 1f;
            if (topLeft.y > cy + ch)
            {
                clipTop = (cy + ch - b0.y) / (t0.y - b0.y);
                topLeft.y = Mathf.Clamp(cy + ch, b0.y, t0.y);
                if (clipTop <= 0f)
                    topLeft.y = bottomRight.y = cy + ch;
            }
            else
                clipTop = 1f;
            if (bottomRight.y < cy)
            {
                clipBottom = 1f - (cy - b0.y) / (t0.y - b0.y);
                bottomRight.y = Mathf.Clamp(cy, b0.y, t0.y);
                if (clipBottom <= 0f)
                    topLeft.y = bottomRight.y = cy;
            }
            else
                clipBottom = 1f;
        }
        if (winding == VERTEX_WINDING.CCW)
        {
            topLeft.x = -topLeft.x;
            bottomRight.x = -bottomRight.x;
        }
    }

    void SetCorners(float left, float top, float right, float bottom)
    {
        topLeft.x = left;
        topLeft.y = top;
        topLeft.z = 0f;
        bottomRight.x = right;
        bottomRight.y = bottom;
        bottomRight.z = 0f;
    }

    public void CalcSize()
    {
        if (uvRect.width == 0f)
            uvRect.width = 1e-7f;
        if (uvRect.height == 0f)
            uvRect.height = 1e-7f;
        if (pixelPerfect)
        {
            width = worldUnitsPerPixel * frame.texRect.width * textureSize.x;
            height = worldUnitsPerPixel * frame.texRect.height * textureSize.y;
        }
        else if (autoResize && sizePerUV.x != 0f && sizePerUV.y != 0f)
        {
            width = frame.texRect.width * sizePerUV.x;
            height = frame.texRect.height * sizePerUV.y;
        }
        SetSize(width, height);
    }

    public void UpdateSizePerUV()
    {
        float w = frame.texRect.width, h = frame.texRect.height;
        if (w != 0f && h != 0f && !(frame.texRect.x == 1f && frame.texRect.y == 1f))
        {
            sizePerUV.x = width / w;
            sizePerUV.y = height / h;
        }
        else
            sizePerUV.x = sizePerUV.y = 0f;
    }

    public void BuildVerticesXY()
    {
        ComputeCorners();
        if (!GeometryIsFinite())
            return;
        Vector3[] v = quad.Vertices;
        float l = offset.x + topLeft.x, r = offset.x + bottomRight.x, t = offset.y + topLeft.y, b = offset.y + bottomRight.y, z = offset.z;
        v[0].x = l; v[0].y = t; v[0].z = z;
        v[1].x = l; v[1].y = b; v[1].z = z;
        v[2].x = r; v[2].y = b; v[2].z = z;
        v[3].x = r; v[3].y = t; v[3].z = z;
        VerticesWritten();
    }

    public void BuildVerticesXZ()
    {
        ComputeCorners();
        if (!GeometryIsFinite())
            return;
        Vector3[] v = quad.Vertices;
        float l = offset.x + topLeft.x, r = offset.x + bottomRight.x, t = offset.z + topLeft.y, b = offset.z + bottomRight.y, y = offset.y;
        v[0].x = l; v[0].y = y; v[0].z = t;
        v[1].x = l; v[1].y = y; v[1].z = b;
        v[2].x = r; v[2].y = y; v[2].z = b;
        v[3].x = r; v[3].y = y; v[3].z = t;
        VerticesWritten();
    }

    public void BuildVerticesZY()
    {
        ComputeCorners();
        if (!GeometryIsFinite())
            return;
        Vector3[] v = quad.Vertices;
        float l = offset.z + topLeft.x, r = offset.z + bottomRight.x, t = offset.y + topLeft.y, b = offset.y + bottomRight.y, x = offset.x;
        v[0].x = x; v[0].y = t; v[0].z = l;
        v[1].x = x; v[1].y = b; v[1].z = l;
        v[2].x = x; v[2].y = b; v[2].z = r;
        v[3].x = x; v[3].y = t; v[3].z = r;
        VerticesWritten();
    }

    // Settings come from scenes and prefabs: a size, offset, bleed or colour that is not finite
    // never reaches the mesh, which stays collapsed until the settings are sound again. A value
    // less itself is 0 exactly when it is finite, so one sum tests them all.
    bool GeometryIsFinite()
    {
        float sum = (topLeft.x - topLeft.x) + (topLeft.y - topLeft.y) + (bottomRight.x - bottomRight.x) + (bottomRight.y - bottomRight.y) +
                    (offset.x - offset.x) + (offset.y - offset.y) + (offset.z - offset.z) +
                    (bleedPixels.x - bleedPixels.x) + (bleedPixels.y - bleedPixels.y) +
                    (color.r - color.r) + (color.g - color.g) + (color.b - color.b) + (color.a - color.a);
        Rect r = uvRect;
        sum += (r.x - r.x) + (r.y - r.y) + (r.width - r.width) + (r.height - r.height);
        if (sum == 0f)
            return true;
        Collapse("size " + width + " x " + height + ", offset " + offset + ", bleed " + bleedPixels + ", texture rectangle " + uvRect +
                 " or colour " + color);
        return false;
    }

    void VerticesWritten()
    {
        quad.UpdateVertices();
        if (collapsed)
        {
            collapsed = false;
            UpdateUVs();
            quad.SetColor(color);
        }
    }

    void Collapse(string what)
    {
        if (!collapsed)
            Debug.LogError("The sprite \"" + name + "\" has a " + what + " that is not a finite number; its quad is collapsed until it is.");
        collapsed = true;
        if (quad == null)
            return;
        Vector3[] vertices = quad.Vertices;
        vertices[0] = vertices[1] = vertices[2] = vertices[3] = Vector3.zero;
        quad.UpdateVertices();
    }

    // A finite value less itself is exactly zero; NaN and the infinities give NaN (one subtraction
    // where the library tests are two calls: every colour write asks four times).
    static bool Finite(float value) { return value - value == 0f; }

    public Color Color
    {
        get { return color; }
        set { SetColor(value); }
    }

    public void SetTexturePixelSize(int w, int h)
    {
        Vector2 old = textureSize;
        textureSize = new Vector2(w, h);
        Rect u = frame.texRect;
        if (u.width != 0f && u.height != 0f && old.x != 0f && old.y != 0f)
        {
            sizePerUV.x = width / (u.width * old.x) * w;
            sizePerUV.y = height / (u.height * old.y) * h;
        }
    }

    public void TakeTextureSize(Texture tex)
    {
        if (tex == null)
            return;
        SetTexturePixelSize(tex.width, tex.height);
    }

    public Texture GetTexture()
    {
        if (managed)
        {
            Material shared = quad != null ? quad.Material : null;
            return shared != null ? shared.mainTexture : null;
        }
        Renderer own = GetComponent(typeof(Renderer)) as Renderer;
        Material material = own != null ? own.sharedMaterial : null;
        return material != null ? material.mainTexture : null;
    }

    public void SetTexture(Texture tex)
    {
        Renderer own = managed ? null : GetComponent(typeof(Renderer)) as Renderer;
        if (own == null)
            return;
        own.material.mainTexture = tex;
        TakeTextureSize(tex);
        RefreshCamera();
    }

    public void SetMaterial(Material mat)
    {
        Renderer own = managed ? null : GetComponent(typeof(Renderer)) as Renderer;
        if (own == null)
            return;
        own.sharedMaterial = mat;
        TakeTextureSize(mat != null ? mat.mainTexture : null);
        RefreshCamera();
    }

    public Vector2 GetScreenSize() { return new Vector2(width / worldUnitsPerPixel, height / worldUnitsPerPixel); }

    public Vector2 GetFramePixelSize() { return new Vector2(uvRect.width * textureSize.x, uvRect.height * textureSize.y); }

    public bool Managed
    {
        get { return managed; }
        set
        {
            if (value)
            {
                if (!managed)
                    DestroyOwnMesh();
                managed = true;
            }
            else
            {
                if (managed)
                {
                    if (manager != null)
                        manager.RemoveSprite(this);
                    manager = null;
                }
                managed = false;
                if (quad == null || !(quad is SpriteQuadMesh))
                    CreateOwnQuad();
            }
        }
    }

    public bool Started { get { return started; } }

    public bool IsHidden() { return hidden; }

    public void DestroyOwnMesh()
    {
        if (quad != null)
            quad.OwnerSprite = null;
        quad = null;
        Component own = GetComponent(typeof(Renderer));
        if (own != null)
            DestroyComponent(own);
        Component filter = GetComponent(typeof(MeshFilter));
        if (filter != null)
            DestroyComponent(filter);
    }

    static void DestroyComponent(Component component)
    {
        if (SpriteKitPlayMode.IsPlaying)
            Destroy(component);
        else
            DestroyImmediate(component);
    }

    public void CreateOwnQuad()
    {
        SpriteQuadMesh own = new SpriteQuadMesh();
        quad = own;
        own.OwnerSprite = this;
    }

    // PixelSpaceToUVSpace worked out in place: this runs whenever a frame or region changes.
    public void SetBleed(float x, float y)
    {
        bleedPixels.x = x;
        bleedPixels.y = y;
        float bx = 0f, by = 0f;
        if (textureSize.x != 0f && textureSize.y != 0f)
        {
            bx = x / textureSize.x;
            by = y / textureSize.y;
        }
        bleedUV.x = bx;
        bleedUV.y = by;
        bleedUVSize.x = bx * -2f;
        bleedUVSize.y = by * -2f;
        Rect r = uvRect;
        uvRect = new Rect(r.x + bx, r.y + by, r.width + bleedUVSize.x, r.height + bleedUVSize.y);
        UpdateUVs();
    }

    public void ApplyBleed() { SetBleed(bleedPixels.x, bleedPixels.y); }

    public void SetPlane(int value)
    {
        plane = (QUAD_PLANE)value;
        SetSize(width, height);
    }

    public void SetWinding(int value)
    {
        winding = (VERTEX_WINDING)value;
        SpriteQuadMesh own = quad as SpriteQuadMesh;
        if (!managed && own != null)
            own.SetWindingOrder(winding);
    }

    public void SetAnchor(int value)
    {
        anchor = (QUAD_ANCHOR)value;
        SetSize(width, height);
    }

    public void SetOffset(Vector3 value)
    {
        offset = value;
        SetSize(width, height);
    }

    public QUAD_ANCHOR Anchor { get { return anchor; } }

    public void SetDrawLayer(int value)
    {
        if (!managed)
            return;
        drawLayer = value;
        BatchedSpriteQuad batched = quad as BatchedSpriteQuad;
        if (batched != null)
            batched.drawLayer = value;
        if (manager != null)
            manager.SortByDrawLayer();
    }

    public void SetFrame(SPRITE_FRAME f)
    {
        frame = f;
        uvRect = f.texRect;
        ApplyBleed();
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public void SetUVs(Rect r)
    {
        frame.texRect = r;
        uvRect = r;
        ApplyBleed();
        if (!SpriteKitPlayMode.IsPlaying)
            UpdateSizePerUV();
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public void SetUVsFromPixelCoords(Rect p)
    {
        Vector2 a = PixelCoordToUVCoord(p.x, p.y);
        Vector2 b = PixelCoordToUVCoord(p.x + p.width, p.y + p.height);
        uvRect = new Rect(a.x, a.y, b.x - a.x, b.y - a.y);
        frame.texRect = uvRect;
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public Rect GetUVRect() { return uvRect; }

    public Vector3[] GetVertices()
    {
        if (managed)
            return quad != null ? quad.Vertices : null;
        SpriteQuadMesh own = quad as SpriteQuadMesh;
        return own != null ? own.Mesh.vertices : null;
    }

    public Vector3 GetCenterPoint()
    {
        if (quad == null)
            return Vector3.zero;
        Vector3 a = quad.Vertices[0], c = quad.Vertices[2];
        switch (plane)
        {
            case QUAD_PLANE.XZ:
                return new Vector3(a.x + 0.5f * (c.x - a.x), offset.y, a.z - 0.5f * (a.z - c.z));
            case QUAD_PLANE.ZY:
                return new Vector3(offset.x, a.y - 0.5f * (a.y - c.y), a.z + 0.5f * (c.z - a.z));
            default:
                return new Vector3(a.x + 0.5f * (c.x - a.x), a.y - 0.5f * (a.y - c.y), offset.z);
        }
    }

    public Vector3 GetUnclippedTopLeft()
    {
        if (!started)
            Start();
        return unclippedTopLeft;
    }

    public Vector3 GetUnclippedBottomRight()
    {
        if (!started)
            Start();
        return unclippedBottomRight;
    }

    public Vector3 GetVertexTopLeft() { return quad != null ? quad.Vertices[0] : Vector3.zero; }
    public Vector3 GetVertexBottomRight() { return quad != null ? quad.Vertices[2] : Vector3.zero; }

    public ISpriteQuad Quad
    {
        get { return quad; }
        set
        {
            quad = value;
            if (quad != null && !ReferenceEquals(quad.OwnerSprite, this))
                quad.OwnerSprite = this;
            BatchedSpriteQuad batched = quad as BatchedSpriteQuad;
            if (managed && batched != null)
                manager = batched.Batcher;
        }
    }

    public bool AddedToBatcher { get { return addedToBatcher; } set { addedToBatcher = value; } }

    public Vector2 PixelSpaceToUVSpace(Vector2 xy)
    {
        if (textureSize.x == 0f || textureSize.y == 0f)
            return Vector2.zero;
        return new Vector2(xy.x / textureSize.x, xy.y / textureSize.y);
    }

    public Vector2 PixelSpaceToUVSpace(int x, int y) { return PixelSpaceToUVSpace(new Vector2(x, y)); }

    public Vector2 PixelCoordToUVCoord(Vector2 xy)
    {
        if (textureSize.x == 0f || textureSize.y == 0f)
            return Vector2.zero;
        return new Vector2(xy.x / textureSize.x, (textureSize.y - xy.y - 1f) / textureSize.y);
    }

    public Vector2 PixelCoordToUVCoord(int x, int y) { return PixelCoordToUVCoord(new Vector2(x, y)); }

    Vector2 PixelCoordToUVCoord(float x, float y) { return PixelCoordToUVCoord(new Vector2(x, y)); }
}
