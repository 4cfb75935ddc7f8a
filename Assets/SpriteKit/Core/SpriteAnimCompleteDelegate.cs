// Called when a sprite's frame animation ends.
public delegate void SpriteAnimCompleteDelegate(SpriteBase sprite);
