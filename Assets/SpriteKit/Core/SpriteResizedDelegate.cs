// Called after every size change of a sprite, with its new width and height.
public delegate void SpriteResizedDelegate(float width, float height, SpriteRoot sprite);
