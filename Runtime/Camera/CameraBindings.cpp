// CorvaEngine.Camera: the planes, sizes, masks, rectangles, matrices and conversions scripts read
// and set, and the camera lists of the render manager.
#include <mono/metadata/object.h>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/GameObjectQueries.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/ScriptBindings/BuiltinBindings.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"

namespace
{
// Turns the managed camera into its native object for every instance call below. The result is
// dereferenced unchecked, so these calls rely on the helper raising a managed exception instead of
// handing back null.
Camera& Self(MonoObject* self)
{
    return *ScriptingObjectToObjectOrRaise<Camera>(self);
}

float Camera_get_nearClipPlane(MonoObject* self) { return Self(self).GetNear(); }
void Camera_set_nearClipPlane(MonoObject* self, float value) { Self(self).SetNear(value); }
float Camera_get_farClipPlane(MonoObject* self) { return Self(self).GetFar(); }
void Camera_set_farClipPlane(MonoObject* self, float value) { Self(self).SetFar(value); }
float Camera_get_orthographicSize(MonoObject* self) { return Self(self).GetOrthographicSize(); }
void Camera_set_orthographicSize(MonoObject* self, float value) { Self(self).SetOrthographicSize(value); }
// The managed bool arrives as one byte, and any non-zero value counts as true.
void Camera_set_orthographic(MonoObject* self, unsigned char value) { Self(self).SetOrthographic(value != 0); }
// The cast keeps all 32 bits, so the default mask 0xFFFFFFFF reaches scripts as -1. Test single
// layers by bit, not by comparing sizes.
int Camera_get_cullingMask(MonoObject* self) { return (int)Self(self).GetCullingMask(); }
int Camera_get_eventMask(MonoObject* self) { return (int)Self(self).GetEventMask(); }
// Passing true leaves the window origin out of the rectangle, unlike the render manager's
// override, which passes false. Width and height below use the same argument so that the three
// agree.
void Camera_INTERNAL_get_pixelRect(MonoObject* self, Rectf* out) { *out = Self(self).GetScreenViewportRect(true); }
// Floats as the rectangle holds them: half of an odd-sized target is a fractional width.
float Camera_get_pixelWidth(MonoObject* self) { return Self(self).GetScreenViewportRect(true).width; }
float Camera_get_pixelHeight(MonoObject* self) { return Self(self).GetScreenViewportRect(true).height; }
MonoObject* Camera_get_targetTexture(MonoObject* self) { return ScriptingWrapperFor(Self(self).GetTargetTexture()); }
// The getter returns a reference to the camera's cached matrix and may refresh it first, so a read
// can change camera state. The assignment gives the script its own copy, which later camera moves
// don't alter.
void Camera_INTERNAL_get_worldToCameraMatrix(MonoObject* self, Matrix4x4f* out) { *out = Self(self).GetWorldToCameraMatrix(); }
void Camera_INTERNAL_CALL_ResetWorldToCameraMatrix(MonoObject* self) { Self(self).ResetWorldToCameraMatrix(); }
void Camera_INTERNAL_get_projectionMatrix(MonoObject* self, Matrix4x4f* out) { *out = Self(self).GetProjectionMatrix(); }
// An explicit matrix takes the place of the one derived from the field of view, planes and aspect,
// which is refreshed only while the projection is implicit.
void Camera_INTERNAL_set_projectionMatrix(MonoObject* self, const Matrix4x4f* value) { Self(self).SetProjectionMatrix(*value); }
void Camera_INTERNAL_CALL_ResetProjectionMatrix(MonoObject* self) { Self(self).ResetProjectionMatrix(); }
void Camera_INTERNAL_CALL_ResetAspect(MonoObject* self) { Self(self).ResetAspect(); }
// The values are consecutive choices, not bits to combine: 3 means depth only, not skybox (1) plus
// solid colour (2).
int Camera_get_clearFlags(MonoObject* self) { return (int)Self(self).GetClearFlags(); }

// Uses the overload that returns the point, so a script isn't told when the matrices don't allow
// the conversion. The bool overload would report it.
void Camera_INTERNAL_CALL_WorldToScreenPoint(MonoObject* self, const Vector3f* point, Vector3f* out)
{
    *out = Self(self).WorldToScreenPoint(*point);
}

void Camera_INTERNAL_CALL_ViewportToWorldPoint(MonoObject* self, const Vector3f* point, Vector3f* out)
{
    *out = Self(self).ViewportToWorldPoint(*point);
}

void Camera_INTERNAL_CALL_ScreenToWorldPoint(MonoObject* self, const Vector3f* point, Vector3f* out)
{
    *out = Self(self).ScreenToWorldPoint(*point);
}

// Writes origin and then direction, six floats in a row, straight into the caller's struct. The
// managed ray must keep the same layout.
void Camera_INTERNAL_CALL_ScreenPointToRay(MonoObject* self, const Vector3f* point, Ray* out)
{
    *out = Self(self).ScreenPointToRay(*point);
}

// A static property in scripts, hence no self parameter and no call to Self.
MonoObject* Camera_get_main()
{
    return ScriptingWrapperFor(FindMainCamera());
}

int Camera_get_allCamerasCount()
{
    return GetAllCamerasCount();
}

// On-screen cameras first; the array must hold every one of them. A missing array is a null
// reference, a short one a bad argument.
int Camera_GetAllCameras(MonoArray* cameras)
{
    // Must come before the length check, since mono_array_length reads the array object itself.
    if (cameras == nullptr)
        RaiseNullReferenceException("(null)");
    // Read once, so the size check and the loop's bound use the same number. With 3 cameras, an
    // array of 5 is accepted: slots 0 to 2 are filled, and slots 3 and 4 keep what they held.
    const int count = GetAllCamerasCount();
    if ((int)mono_array_length(cameras) < count)
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. Use "
                               "Camera.allCamerasCount to get the needed size.");
    RenderManager* manager = GetRenderManagerPtr();
    if (manager == nullptr)
        return 0;
    // Runs on across both lists: with 2 on-screen cameras and 1 off-screen, the off-screen one
    // lands in slot 2.
    int written = 0;
    for (const dynamic_array<int32_t>* list : {&manager->GetOnscreenCameraIDs(), &manager->GetOffscreenCameraIDs()})
        for (int32_t id : *list)
        {
            // Keeps writes within the length checked above, even if the lists hold more entries
            // than were counted. The break leaves only the inner loop, but the second list then
            // stops at its first entry.
            if (written >= count)
                break;
            // The lists hold instance IDs, not pointers, so each wrapper is looked up by ID.
            // Storing through mono_array_setref lets the garbage collector see the new reference,
            // which a plain memory write would not.
            mono_array_setref(cameras, written, ScriptingWrapperForPPtr(id));
            ++written;
        }
    return written;
}

// Each name must match the managed class and method exactly. The cast to a plain pointer drops the
// function's type, so the compiler can't notice a parameter list that differs from the managed
// declaration; change both sides together.
const InternalCallEntry kCameraCalls[] = {
    {"CorvaEngine.Camera::get_nearClipPlane", (const void*)&Camera_get_nearClipPlane},
    {"CorvaEngine.Camera::set_nearClipPlane", (const void*)&Camera_set_nearClipPlane},
    {"CorvaEngine.Camera::get_farClipPlane", (const void*)&Camera_get_farClipPlane},
    {"CorvaEngine.Camera::set_farClipPlane", (const void*)&Camera_set_farClipPlane},
    {"CorvaEngine.Camera::get_orthographicSize", (const void*)&Camera_get_orthographicSize},
    {"CorvaEngine.Camera::set_orthographicSize", (const void*)&Camera_set_orthographicSize},
    {"CorvaEngine.Camera::set_orthographic", (const void*)&Camera_set_orthographic},
    {"CorvaEngine.Camera::get_cullingMask", (const void*)&Camera_get_cullingMask},
    {"CorvaEngine.Camera::get_eventMask", (const void*)&Camera_get_eventMask},
    {"CorvaEngine.Camera::INTERNAL_get_pixelRect", (const void*)&Camera_INTERNAL_get_pixelRect},
    {"CorvaEngine.Camera::get_pixelWidth", (const void*)&Camera_get_pixelWidth},
    {"CorvaEngine.Camera::get_pixelHeight", (const void*)&Camera_get_pixelHeight},
    {"CorvaEngine.Camera::get_targetTexture", (const void*)&Camera_get_targetTexture},
    {"CorvaEngine.Camera::INTERNAL_get_worldToCameraMatrix", (const void*)&Camera_INTERNAL_get_worldToCameraMatrix},
    {"CorvaEngine.Camera::INTERNAL_CALL_ResetWorldToCameraMatrix",
     (const void*)&Camera_INTERNAL_CALL_ResetWorldToCameraMatrix},
    {"CorvaEngine.Camera::INTERNAL_get_projectionMatrix", (const void*)&Camera_INTERNAL_get_projectionMatrix},
    {"CorvaEngine.Camera::INTERNAL_set_projectionMatrix", (const void*)&Camera_INTERNAL_set_projectionMatrix},
    {"CorvaEngine.Camera::INTERNAL_CALL_ResetProjectionMatrix", (const void*)&Camera_INTERNAL_CALL_ResetProjectionMatrix},
    {"CorvaEngine.Camera::INTERNAL_CALL_ResetAspect", (const void*)&Camera_INTERNAL_CALL_ResetAspect},
    {"CorvaEngine.Camera::get_clearFlags", (const void*)&Camera_get_clearFlags},
    {"CorvaEngine.Camera::INTERNAL_CALL_WorldToScreenPoint", (const void*)&Camera_INTERNAL_CALL_WorldToScreenPoint},
    {"CorvaEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint", (const void*)&Camera_INTERNAL_CALL_ViewportToWorldPoint},
    {"CorvaEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint", (const void*)&Camera_INTERNAL_CALL_ScreenToWorldPoint},
    {"CorvaEngine.Camera::INTERNAL_CALL_ScreenPointToRay", (const void*)&Camera_INTERNAL_CALL_ScreenPointToRay},
    {"CorvaEngine.Camera::get_main", (const void*)&Camera_get_main},
    {"CorvaEngine.Camera::get_allCamerasCount", (const void*)&Camera_get_allCamerasCount},
    {"CorvaEngine.Camera::GetAllCameras", (const void*)&Camera_GetAllCameras},
};
} // namespace

// The functions above have internal linkage, so scripts reach them only through this registration,
// which must run before the first managed call to any of them.
void AddCameraBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kCameraCalls));
}
