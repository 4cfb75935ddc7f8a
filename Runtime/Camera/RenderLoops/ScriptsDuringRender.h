#pragma once
// Scripts that a camera runs while its cull results are in use: "OnPreRender", after the cull and before
// the loop lists the visible renderers, and the image filters after the opaque queue, before the
// transparent one draws from the same lists. Such a script may destroy or switch off a renderer the
// results hold; unlocked, the scene would drop its node at once and the loop would reach the renderer
// through the results afterwards. For the length of one such step the culling scene stays locked, so the
// node waits for removal in place (until the scene next processes its removals, unlocked, after the
// camera), and the results forget the renderer as the step ends. The lock covers the script steps alone,
// not the loop between them: a renderer that would join the scene meanwhile (a script's own
// Camera.Render() updates the renderers first) is refused and waits for the next update.

struct CullResults;
class CullingScene;

class ScriptsDuringRender
{
public:
    explicit ScriptsDuringRender(CullResults& results);
    ~ScriptsDuringRender();
    ScriptsDuringRender(const ScriptsDuringRender&) = delete;
    ScriptsDuringRender& operator=(const ScriptsDuringRender&) = delete;

private:
    CullResults& m_Results;
    CullingScene* m_Scene;
};
