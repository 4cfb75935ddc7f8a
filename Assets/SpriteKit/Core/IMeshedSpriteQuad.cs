// A sprite quad with a mesh and material of its own.
using CorvaEngine;

public interface IMeshedSpriteQuad : ISpriteQuad
{
    new Material Material { get; set; }
    Mesh Mesh { get; set; }
}
