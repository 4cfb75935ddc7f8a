// The simplest concrete sprite: it always shows one rectangle of its texture, given in texels,
// and has no frame animation.
using CorvaEngine;

public class PixelRegionSprite : SpriteRoot, IPixelRegionSprite
{
    // The region's lower-left texel, x from the left edge and y (its row) from the top edge.
    public Vector2 regionCorner;
    public Vector2 regionSize;
    public bool cameraUnsetAtInit;

    public Vector2 RegionCorner { get { return regionCorner; } }
    public Vector2 RegionSize { get { return regionSize; } }

    public static PixelRegionSprite CreateInScene(string name, Vector3 position)
    {
        return RegionSprites.CreateInScene<PixelRegionSprite>(name, position, Quaternion.identity, false);
    }

    public static PixelRegionSprite CreateInScene(string name, Vector3 position, Quaternion rotation)
    {
        return RegionSprites.CreateInScene<PixelRegionSprite>(name, position, rotation, true);
    }

    public void Configure(float w, float h, Vector2 corner, Vector2 size, Material material)
    {
        regionCorner = corner;
        regionSize = size;
        RegionSprites.Configure(this, w, h, material);
    }

    public void Configure(float w, float h, Vector2 corner, Vector2 size)
    {
        Configure(w, h, corner, size, quad != null ? quad.Material : null);
    }

    public void SetRegionCorner(Vector2 corner)
    {
        regionCorner = corner;
        InitUVRect();
        SetBleed(bleedPixels.x, bleedPixels.y);
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public void SetRegionCorner(int x, int y) { SetRegionCorner(new Vector2(x, y)); }

    // Only the stored rectangles change; the texture coordinates follow at the next operation
    // that writes them.
    public void SetRegionSize(Vector2 size)
    {
        regionSize = size;
        Vector2 d = PixelSpaceToUVSpace(regionSize);
        uvRect.width = (uvRect.x + d.x) - uvRect.x;
        uvRect.height = (uvRect.y + d.y) - uvRect.y;
        frame.texRect = uvRect;
        if (autoResize || pixelPerfect)
            CalcSize();
    }

    public void SetRegionSize(int x, int y) { SetRegionSize(new Vector2(x, y)); }

    public override void WatchForEdits()
    {
        if (SpriteKitPlayMode.IsPlaying)
            return;
        if (screenSize.x == 0f || screenSize.y == 0f)
            base.Start();
        if (snapshot == null)
        {
            snapshot = new PixelRegionSnapshot();
            snapshot.Capture(this);
        }
        snapshot.Validate(this);
        if (snapshot.ApplyChanges(this))
        {
            InitQuad();
            snapshot.Capture(this);
        }
    }

    public override void PlayAnimByIndex(int index) { }

    public override int GetAnimIndex(string animName) { return -1; }

    public override Vector2 GetDefaultPixelSize(PathFromGUIDDelegate guidToPath, LoadAssetDelegate loader) { return regionSize; }

    // The region's corner goes through the texel-to-coordinate conversion of the base, so that
    // the rectangle starts on the edge of its texel and not up to a texel beside it.
    public override void InitUVRect()
    {
        uvRect = RegionSprites.RegionRect(this, regionCorner, regionSize);
        frame.texRect = uvRect;
    }

    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        PixelRegionSprite other = s as PixelRegionSprite;
        if (other == null)
            return;
        regionCorner = other.regionCorner;
        regionSize = other.regionSize;
        InitUVRect();
        SetBleed(other.bleedPixels.x, other.bleedPixels.y);
        if (autoResize || pixelPerfect)
            CalcSize();
        else
            SetSize(other.width, other.height);
    }

    public override void Clear() { base.Clear(); }

    public override void InitQuad()
    {
        cameraUnsetAtInit = renderCamera == null;
        base.InitQuad();
    }

    public override void Start()
    {
        base.Start();
        if (!UIManager.Exists || !cameraUnsetAtInit)
            return;
        UICameraEntry[] entries = UIManager.Instance.cameraEntries;
        if (entries != null && entries.Length > 0)
            UseCamera(entries[0].entryCamera);
    }

    public override void Awake()
    {
        base.Awake();
        InitQuad();
    }
}
