#pragma once
// The device's four maps from a render-state description to the one state object made for it. An
// object lives in its map node, so its address holds until the device (and with it the maps) goes.

#include <cstring>
#include <map>

#include "Runtime/GfxDevice/GfxRenderStates.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceAllocator.h"

template <class Desc>
struct BytewiseLess
{
    bool operator()(const Desc& a, const Desc& b) const { return std::memcmp(&a, &b, sizeof(Desc)) < 0; }
};

template <class Desc, class State>
using RenderStateMap = std::map<Desc, State, BytewiseLess<Desc>, GfxDeviceAllocator<std::pair<const Desc, State>>>;

class RenderStateObjectsGLES20
{
public:
    RenderStateObjectsGLES20() = default;
    ~RenderStateObjectsGLES20();
    RenderStateObjectsGLES20(const RenderStateObjectsGLES20&) = delete;
    RenderStateObjectsGLES20& operator=(const RenderStateObjectsGLES20&) = delete;

    const GfxBlendState* CreateBlendState(const GfxBlendStateDesc& desc);
    const GfxDepthState* CreateDepthState(const GfxDepthStateDesc& desc);
    const GfxStencilState* CreateStencilState(const GfxStencilStateDesc& desc);
    const GfxRasterState* CreateRasterState(const GfxRasterStateDesc& desc);

private:
    RenderStateMap<GfxBlendStateDesc, GfxBlendState> m_Blend;
    RenderStateMap<GfxDepthStateDesc, GfxDepthState> m_Depth;
    RenderStateMap<GfxStencilStateDesc, GfxStencilState> m_Stencil;
    RenderStateMap<GfxRasterStateDesc, GfxRasterState> m_Raster;
};
