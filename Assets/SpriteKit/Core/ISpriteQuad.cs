// The quad a sprite writes its four vertices, texture coordinates and colour into: its own mesh
// (SpriteQuadMesh) or a slot of a batching manager's shared mesh.
using CorvaEngine;

public interface ISpriteQuad
{
    SpriteRoot OwnerSprite { get; set; }
    Texture Texture { get; }
    Material Material { get; }
    Vector3[] Vertices { get; }
    Vector2[] TexCoords { get; }
    Vector2[] TexCoords2 { get; }
    bool UseTexCoords2 { get; set; }
    void Init();
    void UpdateVertices();
    void UpdateTexCoords();
    void SetColor(Color c);
    void Hide(bool hide);
    bool IsHidden();
}
