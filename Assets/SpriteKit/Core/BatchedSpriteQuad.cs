// The quad of a sprite drawn in a slot of a batcher's shared mesh: it writes its sprite's four
// vertices, texture coordinates and colours into the batcher's arrays and raises the batcher's
// change flags; the batcher uploads once per frame. Its links chain it in the batcher's lists.
using CorvaEngine;

public class BatchedSpriteQuad : ILinkedItem, IListItem<BatchedSpriteQuad>, ISpriteQuad
{
    protected SpriteRoot sprite;
    protected SpriteBatcher batcher;
    protected ILinkedItem nextItem;
    protected ILinkedItem prevItem;
    protected Vector3[] vertices;
    protected Vector2[] texCoords;
    protected Vector2[] texCoords2;
    protected Material material;
    protected Texture texture;
    protected Vector3[] sharedVertices;
    protected Vector2[] sharedTexCoords;
    protected Vector2[] sharedTexCoords2;
    protected Color[] sharedColors;
    protected bool hidden;
    public int slotIndex;
    public object managerRef;
    protected bool useTexCoords2;
    public int[] vertexIndices = new int[4];
    public int[] texCoordIndices = new int[4];
    public int[] colorIndices = new int[4];
    // The slot's place in the batcher's draw order, by which the batcher sorts it.
    public int drawLayer;

    public BatchedSpriteQuad()
    {
        vertices = new Vector3[4];
        texCoords = new Vector2[4];
        texCoords2 = new Vector2[4];
    }

    public virtual ILinkedItem PrevItem { get { return prevItem; } set { prevItem = value; } }
    public virtual ILinkedItem NextItem { get { return nextItem; } set { nextItem = value; } }

    BatchedSpriteQuad IListItem<BatchedSpriteQuad>.Prev { get { return prevItem as BatchedSpriteQuad; } set { prevItem = value; } }
    BatchedSpriteQuad IListItem<BatchedSpriteQuad>.Next { get { return nextItem as BatchedSpriteQuad; } set { nextItem = value; } }

    public void SetSharedArrays(Vector3[] vertices, Vector2[] texCoords, Vector2[] texCoords2, Color[] colors)
    {
        sharedVertices = vertices;
        sharedTexCoords = texCoords;
        sharedTexCoords2 = texCoords2;
        sharedColors = colors;
    }

    public void AttachToBatcher(SpriteBatcher manager)
    {
        batcher = manager;
        Renderer renderer = manager.GetComponent(typeof(Renderer)) as Renderer;
        material = renderer != null ? renderer.sharedMaterial : null;
        if (material != null)
            texture = material.GetTexture(SpriteQuadMesh.kMainTexture);
    }

    public SpriteBatcher Batcher { get { return batcher; } }

    public void ClearHidden() { hidden = false; }

    public virtual SpriteRoot OwnerSprite
    {
        get { return sprite; }
        set
        {
            sprite = value;
            if (!ReferenceEquals(sprite, null))
                SetColor(sprite.color);
        }
    }

    public virtual Texture Texture { get { return texture; } }
    public virtual Material Material { get { return material; } }
    public virtual Vector3[] Vertices { get { return vertices; } }
    public virtual Vector2[] TexCoords { get { return texCoords; } }
    public virtual Vector2[] TexCoords2 { get { return texCoords2; } }
    public virtual bool UseTexCoords2 { get { return useTexCoords2; } set { useTexCoords2 = value; } }

    public virtual void Init()
    {
        if (!sprite.started)
            sprite.Start();
        if (!sprite.uvRectInitialized)
        {
            sprite.InitUVRect();
            sprite.uvRectInitialized = true;
        }
        sprite.SetBleed(sprite.bleedPixels.x, sprite.bleedPixels.y);
        if (sprite.pixelPerfect)
        {
            if (texture != null)
                sprite.TakeTextureSize(texture);
            sprite.UseCamera(sprite.renderCamera != null ? sprite.renderCamera : Camera.main);
        }
        else if (!sprite.hideAtStart)
            sprite.SetSize(sprite.width, sprite.height);
        sprite.SetColor(sprite.color);
    }

    public virtual void UpdateVertices()
    {
        if (hidden)
            return;
        Vector3[] shared = sharedVertices;
        int[] at = vertexIndices;
        shared[at[0]] = vertices[0];
        shared[at[1]] = vertices[1];
        shared[at[2]] = vertices[2];
        shared[at[3]] = vertices[3];
        batcher.positionsDirty = true;
    }

    public virtual void UpdateTexCoords()
    {
        for (int k = 0; k < 4; ++k)
        {
            sharedTexCoords[texCoordIndices[k]] = texCoords[k];
            // The batcher keeps no second set: there is nowhere to write one.
            if (useTexCoords2 && sharedTexCoords2 != null)
                sharedTexCoords2[texCoordIndices[k]] = texCoords2[k];
        }
        batcher.texCoordsDirty = true;
    }

    public virtual void SetColor(Color c)
    {
        for (int k = 0; k < 4; ++k)
            sharedColors[colorIndices[k]] = c;
        batcher.colorsDirty = true;
    }

    public virtual void Hide(bool hide)
    {
        if (hide)
        {
            vertices[0] = vertices[1] = vertices[2] = vertices[3] = Vector3.zero;
            UpdateVertices();
            hidden = true;
            return;
        }
        hidden = false;
        if (sprite.pixelPerfect)
            sprite.CalcSize();
        else
            sprite.SetSize(sprite.width, sprite.height);
    }

    public virtual bool IsHidden() { return hidden; }
}
