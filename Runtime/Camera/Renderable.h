#pragma once
// Something the render manager keeps by render queue that draws itself between the objects of a
// render loop pass (the halo manager is one). The loops invoke it through InvokeRenderables.

struct CullResults;

class Renderable
{
public:
    virtual void RenderRenderable(const CullResults& results) = 0;

protected:
    ~Renderable() = default;
};
