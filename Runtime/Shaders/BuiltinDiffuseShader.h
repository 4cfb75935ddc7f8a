#pragma once
// The "Diffuse" shader built into the engine, for when the game's data brings none.

class Shader;

// Made once from the text built into the engine (hide flags 13) and made again if destroyed; null when
// the shader classes cannot produce it.
Shader* GetBuiltinDiffuseShader();
