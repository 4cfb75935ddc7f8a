#pragma once
// The FreeType faces a font has opened, by family name and style bits (bit 0 bold, bit 1 italic).
// A key whose file failed to open stays recorded with a null face, so it is never opened again.
// The cache owns its faces and closes them when it goes.

#include <map>
#include <string>
#include <utility>

typedef struct FT_FaceRec_* FT_Face;

struct FontFaceKey
{
    std::string name;
    int style = 0;

    FontFaceKey() = default;
    FontFaceKey(std::string faceName, int faceStyle) : name(std::move(faceName)), style(faceStyle) {}

    // By name (byte order), then by style.
    bool operator<(const FontFaceKey& other) const
    {
        const int order = name.compare(other.name);
        return order != 0 ? order < 0 : style < other.style;
    }
    bool operator==(const FontFaceKey& other) const { return style == other.style && name == other.name; }
};

class FontFaceCache
{
public:
    FontFaceCache() = default;
    FontFaceCache(const FontFaceCache&) = delete;
    FontFaceCache& operator=(const FontFaceCache&) = delete;
    ~FontFaceCache();

    // Whether the key is recorded at all, and its face (possibly null) when it is.
    bool Find(const FontFaceKey& key, FT_Face& face) const;
    // Records the face under the key; a face already there is closed first.
    void Store(const FontFaceKey& key, FT_Face face);

    size_t size() const { return m_Faces.size(); }
    const std::map<FontFaceKey, FT_Face>& GetFaces() const { return m_Faces; }

private:
    friend void DestroyFontFaceCache(FontFaceCache& cache);
    std::map<FontFaceKey, FT_Face> m_Faces;
};

// Closes every face of the cache and empties it.
void DestroyFontFaceCache(FontFaceCache& cache);

// FreeType's style flags (italic 1, bold 2) as the engine's style bits (bold 1, italic 2).
int StyleBitsFromFreeTypeStyleFlags(long styleFlags);
