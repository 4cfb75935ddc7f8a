#pragma once
// The 3D physics kit: our own small interface shaped after what the engine's physics calls (an SDK
// with numbered parameters, scenes, actors, shapes, materials and queries), backed by the rigid-body
// library. No header outside this folder includes the library's headers.
//
// Decisions the kit makes for the library:
// - One step is stepSimulation(dt, 0): a single internal step of exactly dt, semi-implicit Euler
//   (v += (g + F/m) dt, then x += v dt). A step of 0 runs collision detection without
//   integrating. The library's damping stays 0; the kit applies v <- v max(0, 1 - d dt) itself
//   before each step and clamps the angular speed to parameter 7.
// - Sleeping: thresholds are the square roots of parameters 2 and 3; a body below both for 0.4 s
//   sleeps. The bounce threshold (parameter 4, stored negative) is the solver's restitution
//   velocity threshold, the skin width (parameter 1) its allowed penetration, and the solver runs
//   the largest iteration count of any actor for the whole world.
// - Layers: a 32 x 32 group table used by an overlap filter; a body with shapes on several groups
//   is the union of them in the broad phase, and the library's compound child-pair tests skip child
//   pairs whose groups do not collide (its per-pair callbacks, set once for the SDK).
// - An actor's pose is the body frame; the library's centre-of-mass frame stays inside. Mass from
//   shapes shares the total mass among the solid shapes by volume. Frozen axes are the linear and
//   angular factors. A kinematic target is reached in the next step.
// - Materials: each contact's friction and restitution come from the contact-added callback with
//   both shapes' materials (0 average, 1 minimum, 2 multiply, 3 maximum; the higher mode wins);
//   friction is the dynamic friction. Static friction and anisotropy are stored, not simulated.
// - Triggers on a body are no-response objects that follow the actor; world bounds are exact.
//   Rays: the broad phase finds candidates and each box, sphere and capsule is crossed in closed
//   form; all-hits answers by increasing distance. Height fields: the kit keeps its own copy of
//   the samples, every cell splits from (row, column) to (row + 1, column + 1) (the library's
//   flipped quad edges; other diagonals are refused), rays walk the cells under them and cross
//   the two triangles of each in closed form; they belong to static actors and make no holes. Capsule sweeps use the library's convex sweep.
//   Objects keep their creation order, so that runs repeat.
// - Continuous collision: shapes carry closed-mesh skeletons; the library's swept sphere and motion
//   threshold are the largest sphere about the centre inside the skeleton (the smallest of a body's
//   shapes). The inactive scene is a world that is never stepped.
// - Every block the library allocates goes through the Allocator given to CreatePhysicsSDK; errors
//   go to its OutputStream.

#include "Platform/Physics/Actor.h"
#include "Platform/Physics/CCDSkeleton.h"
#include "Platform/Physics/Cloth.h"
#include "Platform/Physics/CollisionMesh.h"
#include "Platform/Physics/Controller.h"
#include "Platform/Physics/HeightField.h"
#include "Platform/Physics/Joint.h"
#include "Platform/Physics/Material.h"
#include "Platform/Physics/PhysicsKitTypes.h"
#include "Platform/Physics/Scene.h"
#include "Platform/Physics/SDK.h"
#include "Platform/Physics/Shape.h"
