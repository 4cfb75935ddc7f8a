#pragma once
// The one Box2D world every 2D component lives in, with the static ground body that owns the
// colliders without a Rigidbody2D, and the module object the player loop reaches it through. The
// settings' class start creates them and its class end destroys them; before and after, every
// accessor answers null.

class b2Body;
class b2World;
class Physics2DManager;

void CreatePhysics2DWorld();
void DestroyPhysics2DWorld();

b2World* GetPhysics2DWorld();
b2Body* GetPhysics2DGroundBody();
Physics2DManager* GetPhysics2DManager();
