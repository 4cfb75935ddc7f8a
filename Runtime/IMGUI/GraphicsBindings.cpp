// CorvaEngine.Graphics::DrawTexture: the script's record read in place and drawn as a textured GUI
// quad. The record comes from scripts: its references are only read (a destroyed texture or material
// reads as none), and a rectangle that is not finite draws nothing rather than handing the device
// vertices it cannot place.
#include <cmath>

#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/DrawTextureArguments.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/ScriptBindings/InternalCallRegistration.h"
#include "Runtime/ScriptBindings/ScriptingConversions.h"
#include "Runtime/Shaders/Material.h"

namespace
{
DrawTextureObserver g_DrawTextureObserver = nullptr;

bool Finite(const Rectf& r)
{
    return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height);
}

void Graphics_DrawTexture(const DrawTextureArguments* arguments)
{
    if (arguments && g_DrawTextureObserver)
        g_DrawTextureObserver(*arguments);
    if (!arguments || !Finite(arguments->screenRect) || !Finite(arguments->sourceRect))
        return;
    Texture* texture = ScriptingObjectToObject<Texture>(arguments->texture);
    Corva::Material* material = ScriptingObjectToObject<Corva::Material>(arguments->material);
    DrawGUITexture(arguments->screenRect, texture, arguments->sourceRect, arguments->leftBorder,
                   arguments->rightBorder, arguments->topBorder, arguments->bottomBorder, arguments->color, material);
}

const InternalCallEntry kGraphicsCalls[] = {
    {"CorvaEngine.Graphics::DrawTexture", (const void*)&Graphics_DrawTexture},
};
} // namespace

void SetDrawTextureObserver(DrawTextureObserver observer)
{
    g_DrawTextureObserver = observer;
}

void AddGUIGraphicsBindings()
{
    AddInternalCallTable(MakeInternalCallTable(kGraphicsCalls));
}
