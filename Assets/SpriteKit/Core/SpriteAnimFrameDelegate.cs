// Called when a sprite's frame animation reaches a given frame.
public delegate void SpriteAnimFrameDelegate(SpriteBase sprite, int frame);
