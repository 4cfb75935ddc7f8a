#pragma once
// Smooth sphere collisions on triangle-mesh shapes (mesh flag 1), applied where the library adds
// a contact point. A sphere touching a triangle at an edge or corner gets a normal tilted by how
// far its centre lies past that edge; where the edge is a seam inside the surface (the
// neighbouring triangle lies flat with it or folds up towards the sphere), that tilt is an
// artefact of cutting the surface into triangles and kicks a rolling sphere. There the contact
// takes the face normal of the triangle it came from, and its depth that face's plane: the
// sphere meets the surface as one smooth sheet. Across a convex edge the contact keeps the
// library's normal while it lies between the two faces' normals, and takes the neighbour's face
// normal past it.

class btCollisionObjectWrapper;
class btManifoldPoint;

namespace PhysicsKit
{
// Adjusts the point when one side is a sphere and the other a triangle of a smooth mesh shape;
// leaves every other contact alone.
void SmoothSphereContact(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0,
                         const btCollisionObjectWrapper* wrap1);
} // namespace PhysicsKit
