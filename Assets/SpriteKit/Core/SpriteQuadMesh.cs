// A sprite's own quad: a mesh on the sprite's game object, drawn by the object's mesh renderer.
// The arrays are the sprite's to fill and are reused for every update.
using CorvaEngine;

public class SpriteQuadMesh : IMeshedSpriteQuad
{
    // The material property that holds the sprite's texture.
    public const string kMainTexture = "_MainTex";

    protected SpriteRoot sprite;
    protected MeshFilter meshFilter;
    protected MeshRenderer meshRenderer;
    protected Mesh mesh;
    protected Texture texture;
    protected Vector3[] vertices;
    protected Color[] colors;
    protected Vector2[] texCoords;
    protected Vector2[] texCoords2;
    protected int[] triangles;
    protected bool useTexCoords2;

    public SpriteQuadMesh()
    {
        vertices = new Vector3[4];
        colors = new Color[4];
        texCoords = new Vector2[4];
        texCoords2 = new Vector2[4];
        triangles = new int[6];
    }

    public virtual SpriteRoot OwnerSprite
    {
        get { return sprite; }
        set
        {
            sprite = value;
            if (sprite == null)
                return;
            if (sprite.Quad != this)
                sprite.Quad = this;
            GameObject owner = sprite.gameObject;
            meshFilter = owner.GetComponent(typeof(MeshFilter)) as MeshFilter;
            if (meshFilter == null)
                meshFilter = owner.AddComponent(typeof(MeshFilter)) as MeshFilter;
            meshRenderer = owner.GetComponent(typeof(MeshRenderer)) as MeshRenderer;
            if (meshRenderer == null)
                meshRenderer = owner.AddComponent(typeof(MeshRenderer)) as MeshRenderer;
            mesh = meshFilter != null ? meshFilter.sharedMesh : null;
            Material shared = meshRenderer != null ? meshRenderer.sharedMaterial : null;
            if (shared != null)
                texture = shared.GetTexture(kMainTexture);
        }
    }

    public virtual Texture Texture { get { return texture; } }

    public virtual Material Material { get { return meshRenderer != null ? meshRenderer.sharedMaterial : null; } }

    Material IMeshedSpriteQuad.Material
    {
        get { return Material; }
        set { SetMaterial(value); }
    }

    public void SetMaterial(Material material)
    {
        if (meshRenderer == null)
            return;
        meshRenderer.sharedMaterial = material;
        Material shared = meshRenderer.sharedMaterial;
        texture = shared != null ? shared.mainTexture : null;
        if (sprite != null && texture != null)
            sprite.TakeTextureSize(texture);
    }

    public Mesh Mesh
    {
        get
        {
            if (mesh == null)
                CreateMesh();
            return mesh;
        }
        set { mesh = value; }
    }

    // The mesh when there is one, without making it.
    public Mesh MeshIfAny { get { return mesh; } }

    public virtual Vector3[] Vertices { get { return vertices; } }
    public virtual Vector2[] TexCoords { get { return texCoords; } }
    public virtual Vector2[] TexCoords2 { get { return texCoords2; } }
    public virtual bool UseTexCoords2 { get { return useTexCoords2; } set { useTexCoords2 = value; } }

    public void CreateMesh()
    {
        if (meshFilter == null)
            return;
        meshFilter.sharedMesh = new Mesh();
        mesh = meshFilter.sharedMesh;
        if (mesh == null)
            return;
        mesh.MarkDynamic();
        if (sprite != null && sprite.persistent)
            Object.DontDestroyOnLoad(mesh);
    }

    public void KeepMeshAcrossScenes()
    {
        if (mesh != null)
            Object.DontDestroyOnLoad(mesh);
    }

    public virtual void Init()
    {
        if (mesh == null)
            CreateMesh();
        if (mesh != null)
        {
            mesh.Clear();
            mesh.vertices = vertices;
            mesh.uv = texCoords;
            mesh.colors = colors;
            mesh.triangles = triangles;
        }
        SetWindingOrder(sprite.winding);
        if (!sprite.uvRectInitialized)
        {
            sprite.InitUVRect();
            sprite.uvRectInitialized = true;
        }
        sprite.SetBleed(sprite.bleedPixels.x, sprite.bleedPixels.y);
        if (sprite.pixelPerfect)
        {
            if (texture == null && meshRenderer != null && meshRenderer.sharedMaterial != null)
                texture = meshRenderer.sharedMaterial.GetTexture(kMainTexture);
            if (texture != null)
                sprite.TakeTextureSize(texture);
            sprite.UseCamera(sprite.renderCamera != null ? sprite.renderCamera : Camera.main);
        }
        else if (!sprite.hideAtStart)
            sprite.SetSize(sprite.width, sprite.height);
        if (mesh != null)
            mesh.RecalculateNormals();
        sprite.SetColor(sprite.color);
    }

    // The per-frame updates test the reference alone: the engine's comparison of a mesh with
    // null is a call into the engine, and the quad's mesh goes only with the quad's own sprite
    // (which clears the reference) or its scene.
    public virtual void UpdateVertices()
    {
        if (ReferenceEquals(mesh, null))
            CreateMesh();
        if (ReferenceEquals(mesh, null))
            return;
        mesh.vertices = vertices;
        mesh.RecalculateBounds();
    }

    public virtual void UpdateTexCoords()
    {
        if (ReferenceEquals(mesh, null))
            return;
        mesh.uv = texCoords;
        if (useTexCoords2)
            mesh.uv2 = texCoords2;
    }

    public virtual void SetColor(Color c)
    {
        colors[0] = colors[1] = colors[2] = colors[3] = c;
        if (!ReferenceEquals(mesh, null))
            mesh.colors = colors;
    }

    public virtual void Hide(bool hide)
    {
        if (meshRenderer != null)
            meshRenderer.enabled = !hide;
    }

    public virtual bool IsHidden()
    {
        return meshRenderer == null || !meshRenderer.enabled;
    }

    // The list is the same for either winding: CCW takes effect through the mirrored vertex
    // positions the sprite writes.
    public virtual void SetWindingOrder(SpriteRoot.VERTEX_WINDING winding)
    {
        triangles[0] = 0; triangles[1] = 3; triangles[2] = 1;
        triangles[3] = 3; triangles[4] = 2; triangles[5] = 1;
        if (mesh != null)
            mesh.triangles = triangles;
    }
}
