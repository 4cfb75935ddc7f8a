#pragma once
// What a texture knows of the shader-side environments bound to it: each stores the texture and its
// place in the texture's list, and takes the texture's UV scale and mip bias when they change. The
// shader runtime's texture environment implements it; the texture layer never sees that class.

class Texture;

class TextureEnvironmentUser
{
public:
    virtual void SetUVScale(float x, float y) = 0;
    virtual void SetMipBias(float bias) = 0;

    Texture* GetBoundTexture() const { return m_BoundTexture; }
    int GetUserIndex() const { return m_UserIndex; }

protected:
    TextureEnvironmentUser() = default;
    ~TextureEnvironmentUser() = default;
    TextureEnvironmentUser(const TextureEnvironmentUser&) = default;
    TextureEnvironmentUser& operator=(const TextureEnvironmentUser&) = default;

private:
    friend class Texture;
    Texture* m_BoundTexture = nullptr;
    int m_UserIndex = 0;
};
