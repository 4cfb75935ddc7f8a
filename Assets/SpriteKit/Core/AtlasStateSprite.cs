// A state sprite whose static frame and state animations come from one texture atlas: it keeps the
// static frame's source texture (by path and by id) and its frame record, shows the static frame
// whenever no animation plays, and can start its start animation at Start.
using System.Collections.Generic;
using CorvaEngine;

public class AtlasStateSprite : StateSpriteBase
{
    public string staticTexturePath = "";
    public string staticTextureGuid = "";
    public SpriteFrameHolder staticFrameSource = new SpriteFrameHolder();
    public StateSpriteAnim[] states;
    public SPRITE_FRAME staticFrame = new SPRITE_FRAME(0f);

    public static AtlasStateSprite CreateInScene(string name, Vector3 position)
    {
        return RegionSprites.CreateInScene<AtlasStateSprite>(name, position, Quaternion.identity, false);
    }

    public static AtlasStateSprite CreateInScene(string name, Vector3 position, Quaternion rotation)
    {
        return RegionSprites.CreateInScene<AtlasStateSprite>(name, position, rotation, true);
    }

    public override StateSpriteAnim[] States { get { return states; } set { states = value; } }

    public override SpriteFrameHolder DefaultFrameHolder { get { return staticFrameSource; } }

    public override StateSpriteAnim DefaultStateAnim
    {
        get
        {
            if (states == null || states.Length == 0 || defaultAnim < 0 || defaultAnim >= states.Length)
                return null;
            return states[defaultAnim];
        }
    }

    public void AddRuntimeAnimation(FrameAnimation anim)
    {
        FrameAnimation[] old = stateAnimations ?? new FrameAnimation[0];
        FrameAnimation[] grown = new FrameAnimation[old.Length + 1];
        old.CopyTo(grown, 0);
        grown[old.Length] = anim;
        stateAnimations = grown;
    }

    public void PlayStartAnimation()
    {
        if (playAnimOnStart && stateAnimations != null && defaultAnim < stateAnimations.Length && SpriteKitPlayMode.IsPlaying)
            PlayAnim(defaultAnim);
    }

    public override void Awake()
    {
        if (states == null)
            states = new StateSpriteAnim[0];
        staticFrame = (staticFrameSource ?? new SpriteFrameHolder()).ToSpriteFrame();
        base.Awake();
        InitQuad();
    }

    public override void Start()
    {
        base.Start();
        PlayStartAnimation();
    }

    public override void InitUVRect()
    {
        frame = staticFrame;
        uvRect = staticFrame.texRect;
    }

    public override void Copy(SpriteRoot s)
    {
        base.Copy(s);
        AtlasStateSprite other = s as AtlasStateSprite;
        if (other == null)
            return;
        staticFrame = other.started || other.staticFrameSource == null ? other.staticFrame : other.staticFrameSource.ToSpriteFrame();
        if (currentAnimation != null)
        {
            if (currentAnimation.listIndex == -1)
                PlayAnim(currentAnimation);
            else
                PlayAnim(currentAnimation.listIndex);
        }
        else
        {
            frame = staticFrame;
            uvRect = staticFrame.texRect;
            if (autoResize || pixelPerfect)
                CalcSize();
            else
                SetSize(other.width, other.height);
        }
        ApplyBleed();
    }

    public override Vector2 GetDefaultPixelSize(PathFromGUIDDelegate guidToPath, LoadAssetDelegate loader)
    {
        if (string.IsNullOrEmpty(staticTextureGuid))
            return Vector2.zero;
        Texture2D texture = LoadTexture(guidToPath, loader, guidToPath == null ? null : guidToPath(staticTextureGuid));
        if (texture == null)
            return Vector2.zero;
        Vector2 f = staticFrameSource.sizeScale;
        return new Vector2(texture.width * 1f / (2f * f.x), texture.height * 1f / (2f * f.y));
    }

    protected override bool SkipsEmptySourcePaths { get { return true; } }

    protected override void AppendExtraSources(List<Texture2D> textures, List<SpriteFrameHolder> records,
                                               PathFromGUIDDelegate guidToPath, LoadAssetDelegate loader,
                                               GUIDFromPathDelegate pathToGuid)
    {
        // The static frame last. Its texture is named by id where one is set, else by the older path.
        if (staticTextureGuid == null || staticTextureGuid.Length < 2)
            staticTextureGuid = pathToGuid != null ? pathToGuid(staticTexturePath) : staticTextureGuid;
        else if (guidToPath != null)
            staticTexturePath = guidToPath(staticTextureGuid);
        textures.Add(LoadTexture(guidToPath, loader, staticTexturePath));
        records.Add(staticFrameSource);
    }
}
