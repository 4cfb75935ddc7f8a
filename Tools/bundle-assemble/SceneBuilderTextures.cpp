#include "Tools/bundle-assemble/SceneBuilder.h"

#include <cmath>

#include <sstream>

#include "Tools/bundle-assemble/DiscPicture.h"
#include "Tools/bundle-assemble/BitmapFontPicture.h"
#include "Tools/bundle-assemble/TextPicture.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/TextAsset.h"
#include "Runtime/Graphics/ImageDecoders.h"
#include "Runtime/Graphics/ImageEncoders.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/PngFile.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tools/bundle-assemble/SampleMeshes.h"

namespace SceneBuilding
{
namespace
{
UInt8 ColorByte(float value) { return UInt8(std::lround(std::fmin(std::fmax(value, 0.f), 255.f))); }
} // namespace

bool SceneBuilder::Textures(const json& root)
{
    return Entries(root, "textures", [&](const json& entry, const std::string& where) {
        // The kinds drawn from something other than cells, by the field that holds their drawing.
        static const std::pair<const char*, bool (SceneBuilder::*)(const json&, const std::string&)> kDrawn[] = {
            {"text", &SceneBuilder::TextTexture},
            {"disc", &SceneBuilder::DiscTexture},
            {"bitmapFont", &SceneBuilder::FontTexture},
            {"picture", &SceneBuilder::PictureFileTexture}};
        for (const auto& [field, read] : kDrawn)
            if (entry.is_object() && entry.contains(field))
                return (this->*read)(entry, where);
        std::string name;
        float size = 0, cell = 0, colors[8];
        if (!m_Description.Text(entry, "name", where, name) || !m_Description.Number(entry, "size", where, size) ||
            !m_Description.Number(entry, "cell", where, cell))
            return false;
        if (entry.contains("grid"))
            return Grid(entry, where, name, size, cell);
        if (!entry.contains("colors") || !entry["colors"].is_array() || entry["colors"].size() != 2 ||
            !m_Description.Floats(entry["colors"][0], where + ".colors[0]", 4, colors) ||
            !m_Description.Floats(entry["colors"][1], where + ".colors[1]", 4, colors + 4))
            return m_Description.Fail(where + ".colors", "must be two colours of four bytes");
        if (size < 1 || size > 1024 || cell < 1 || name.find('/') != std::string::npos || name.empty())
            return m_Description.Fail(where, "needs a plain name, a size of 1 to 1024 and a cell of 1 or more");
        if (!Checkerboard(where, name, int(size), int(cell), colors))
            return false;
        if (entry.contains("filter"))
        {
            const json& filter = entry["filter"];
            if (!filter.is_string() || (filter != "point" && filter != "bilinear"))
                return m_Description.Fail(where + ".filter", "must be \"point\" or \"bilinear\"");
            m_Textures[name]->SetFilterMode(filter == "point" ? 0 : 1);
        }
        return true;
    });
}

// A sprite atlas: square cells of one colour each, the grid's colours row by row from the top
// left, one for every cell.
bool SceneBuilder::Grid(const json& entry, const std::string& where, const std::string& name, float size, float cell)
{
    if (size < 1 || size > 1024 || cell < 1 || name.find('/') != std::string::npos || name.empty())
        return m_Description.Fail(where, "needs a plain name, a size of 1 to 1024 and a cell of 1 or more");
    const int side = int(size), step = int(cell);
    if (float(side) != size || float(step) != cell || side % step != 0)
        return m_Description.Fail(where, "a grid needs a whole size that its whole cell divides");
    const int across = side / step;
    const json& grid = entry["grid"];
    if (!grid.is_array() || grid.size() != size_t(across) * size_t(across))
        return m_Description.Fail(where + ".grid", "must be " + std::to_string(across * across) + " colours of four bytes, one a cell");
    std::vector<float> colors(grid.size() * 4);
    for (size_t i = 0; i < grid.size(); ++i)
        if (!m_Description.Floats(grid[i], where + ".grid[" + std::to_string(i) + "]", 4, &colors[i * 4]))
            return false;
    // The engine's image rows run from the bottom up: the grid's first row is the last.
    std::vector<UInt8> pixels(size_t(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const float* color = &colors[(size_t(across - 1 - y / step) * across + size_t(x / step)) * 4];
            for (int c = 0; c < 4; ++c)
                pixels[(size_t(y) * side + x) * 4 + c] = ColorByte(color[c]);
        }
    return PictureTexture(where, name, side, side, pixels);
}

bool SceneBuilder::Checkerboard(const std::string& where, const std::string& name, int size, int cell, const float colors[8])
{
    std::vector<UInt8> pixels(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float* color = colors + (((x / cell) + (y / cell)) % 2) * 4;
            for (int c = 0; c < 4; ++c)
                pixels[(size_t(y) * size + x) * 4 + c] = ColorByte(color[c]);
        }
    return PictureTexture(where, name, size, size, pixels);
}

// The two colours a drawn texture is made of, both required.
bool SceneBuilder::InkAndPaper(const json& entry, const std::string& where, float ink[4], float paper[4])
{
    if (!entry.contains("ink") || !entry.contains("paper"))
        return m_Description.Fail(where, "needs \"ink\" and \"paper\" colours");
    return m_Description.Floats(entry["ink"], where + ".ink", 4, ink) &&
           m_Description.Floats(entry["paper"], where + ".paper", 4, paper);
}

// {"name", "text", "width", "height", "fontSize", "ink": [r, g, b, a], "paper": [r, g, b, a]}: the
// line drawn centred in the built-in font's face. "faces": [{"text", "ink", "paper"}, ...] adds
// more faces of the same size below it (the text is the first one's where a face has none), so
// that a control's states can show different faces of one texture (its rows from the top, the
// first face at texture v 0 to 1 / (faces + 1)).
bool SceneBuilder::TextTexture(const json& entry, const std::string& where)
{
    std::vector<UInt8> pixels;
    int width = 0, height = 0;
    if (!TextFace(entry, where, nullptr, pixels, width, height))
        return false;
    if (!entry.contains("faces"))
        return PictureTexture(where, entry["name"].get<std::string>(), width, height, pixels);
    const json& faces = entry["faces"];
    if (!faces.is_array() || faces.empty() || faces.size() > 7)
        return m_Description.Fail(where + ".faces", "must be a list of 1 to 7 faces");
    for (size_t i = 0; i < faces.size(); ++i)
    {
        const std::string at = where + ".faces[" + std::to_string(i) + "]";
        if (!faces[i].is_object())
            return m_Description.Fail(at, "must be {\"text\", \"ink\", \"paper\"}");
        std::vector<UInt8> face;
        int w = 0, h = 0;
        if (!TextFace(faces[i], at, &entry, face, w, h))
            return false;
        pixels.insert(pixels.end(), face.begin(), face.end());
    }
    return PictureTexture(where, entry["name"].get<std::string>(), width, height * int(faces.size() + 1), pixels);
}

// One face of a text texture; a further face (`first` given) takes the name, the size and, when
// it has none, the text of the first.
bool SceneBuilder::TextFace(const json& entry, const std::string& where, const json* first, std::vector<UInt8>& pixels,
                            int& width, int& height)
{
    const json& sized = first ? *first : entry;
    std::string name;
    TextPictureRequest request;
    int fontSize = 0;
    float ink[4], paper[4];
    if (!m_Description.Text(sized, "name", where, name) ||
        !m_Description.Text(first && !entry.contains("text") ? *first : entry, "text", where, request.text) ||
        !WholeNumber(sized, "width", where, 1, 1024, width) || !WholeNumber(sized, "height", where, 1, 1024, height) ||
        !WholeNumber(sized, "fontSize", where, 1, 512, fontSize))
        return false;
    if (!InkAndPaper(entry, where, ink, paper))
        return false;
    if (name.empty() || name.find('/') != std::string::npos)
        return m_Description.Fail(where + ".name", "must be a plain name, got '" + name + "'");
    request.fontFile = CORVA_BUILTIN_FONT_FILE;
    request.width = width;
    request.height = height;
    request.pixelSize = fontSize;
    for (int c = 0; c < 4; ++c)
    {
        request.ink[c] = ColorByte(ink[c]);
        request.paper[c] = ColorByte(paper[c]);
    }
    std::string why;
    if (!DrawTextPicture(request, pixels, why))
        return m_Description.Fail(where, why);
    return true;
}

// {"name", "picture": "<PNG file of the source folder>"}: the picture as it shows, upright. The
// file's rows run from the top down and the engine's from the bottom up, so the file's first row
// is the texture's last: the flip a picture's upload into a texture makes.
bool SceneBuilder::PictureFileTexture(const json& entry, const std::string& where)
{
    std::string name, file;
    if (!m_Description.Text(entry, "name", where, name) || !m_Description.Text(entry, "picture", where, file))
        return false;
    if (name.empty() || name.find('/') != std::string::npos)
        return m_Description.Fail(where + ".name", "must be a plain name, got '" + name + "'");
    fs::path path;
    std::string bytes;
    if (!SourceFile(m_Source, file, path))
        return m_Description.Fail(where + ".picture", "must name a file inside the source folder, got '" + file + "'");
    if (!ReadText(path, bytes))
        return m_Description.Fail(where + ".picture", "names " + path.string() + ", which cannot be read");
    std::vector<uint8_t> rows;
    int width = 0, height = 0;
    std::string why;
    constexpr size_t kLargestPicture = 1024 * 1024;
    if (!ReadPngRGBA(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kLargestPicture, rows, width,
                     height, why))
        return m_Description.Fail(where + ".picture", "is no PNG picture the tool reads: " + path.string() + ": " + why);
    if (width > 1024 || height > 1024)
        return m_Description.Fail(where + ".picture", "is " + std::to_string(width) + " x " + std::to_string(height) +
                                                          ", more than 1024 a side: " + path.string());
    std::vector<UInt8> pixels(rows.size());
    const size_t stride = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&rows[size_t(height - 1 - y) * stride], stride, &pixels[size_t(y) * stride]);
    return PictureTexture(where, name, width, height, pixels);
}

// {"name", "disc": {"size", "inner", "outer"}, "ink": [r, g, b, a], "paper": [r, g, b, a]}: a disc
// (inner 0) or a ring in ink on the paper.
bool SceneBuilder::DiscTexture(const json& entry, const std::string& where)
{
    std::string name;
    DiscPictureRequest request;
    const json& disc = entry["disc"];
    float ink[4], paper[4];
    if (!m_Description.Text(entry, "name", where, name))
        return false;
    if (!disc.is_object())
        return m_Description.Fail(where + ".disc", "must be {\"size\", \"inner\", \"outer\"}");
    if (!WholeNumber(disc, "size", where + ".disc", 1, 1024, request.size) ||
        !m_Description.Number(disc, "inner", where + ".disc", request.inner) ||
        !m_Description.Number(disc, "outer", where + ".disc", request.outer))
        return false;
    if (!InkAndPaper(entry, where, ink, paper))
        return false;
    if (name.empty() || name.find('/') != std::string::npos)
        return m_Description.Fail(where + ".name", "must be a plain name, got '" + name + "'");
    for (int c = 0; c < 4; ++c)
    {
        request.ink[c] = ColorByte(ink[c]);
        request.paper[c] = ColorByte(paper[c]);
    }
    std::vector<UInt8> pixels;
    std::string why;
    if (!DrawDiscPicture(request, pixels, why))
        return m_Description.Fail(where + ".disc", why);
    return PictureTexture(where, name, request.size, request.size, pixels);
}

// {"name", "bitmapFont": {"characters", "pixelSize", "size"}, "inks": [[r, g, b, a], ...]}: a sprite
// text font of the built-in font file's glyphs, its atlas the texture and its definition kept for
// a resource ({"path", "fontOf": "<name>"}); one ink for all characters or one each. The
// definition is written beside the atlas's PNG, as "<name>.fnt".
bool SceneBuilder::FontTexture(const json& entry, const std::string& where)
{
    std::string name;
    BitmapFontRequest request;
    const json& font = entry["bitmapFont"];
    if (!m_Description.Text(entry, "name", where, name))
        return false;
    if (name.empty() || name.find('/') != std::string::npos)
        return m_Description.Fail(where + ".name", "must be a plain name, got '" + name + "'");
    if (!font.is_object())
        return m_Description.Fail(where + ".bitmapFont", "must be {\"characters\", \"pixelSize\", \"size\"}");
    if (!m_Description.Text(font, "characters", where + ".bitmapFont", request.characters) ||
        !WholeNumber(font, "pixelSize", where + ".bitmapFont", 1, 256, request.pixelSize) ||
        !WholeNumber(font, "size", where + ".bitmapFont", 8, 2048, request.atlasSize))
        return false;
    if (!entry.contains("inks") || !entry["inks"].is_array() || entry["inks"].empty())
        return m_Description.Fail(where + ".inks", "must be a list of colours");
    for (size_t i = 0; i < entry["inks"].size(); ++i)
    {
        float ink[4];
        if (!m_Description.Floats(entry["inks"][i], where + ".inks[" + std::to_string(i) + "]", 4, ink))
            return false;
        request.inks.push_back({ColorByte(ink[0]), ColorByte(ink[1]), ColorByte(ink[2]), ColorByte(ink[3])});
    }
    request.fontFile = CORVA_BUILTIN_FONT_FILE;
    request.face = name;
    request.pageFile = name + ".png";
    std::vector<UInt8> pixels;
    std::string definition, why;
    if (!DrawBitmapFont(request, pixels, definition, why))
        return m_Description.Fail(where + ".bitmapFont", why);
    // The definition counts rows from the atlas's top, which is the texture's last row (v 1).
    const size_t row = size_t(request.atlasSize) * 4;
    for (size_t top = 0, bottom = size_t(request.atlasSize) - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels.begin() + std::ptrdiff_t(top * row), pixels.begin() + std::ptrdiff_t((top + 1) * row),
                         pixels.begin() + std::ptrdiff_t(bottom * row));
    if (!PictureTexture(where, name, request.atlasSize, request.atlasSize, pixels))
        return false;
    const fs::path file = m_Bundle / "Textures" / (name + ".fnt");
    if (!WriteFileBytes(file.string(), std::vector<UInt8>(definition.begin(), definition.end())))
        return m_Description.Fail(where, "could not be written to " + file.string());
    m_FontDefinitions[name] = definition;
    // The definition is an asset of its own as well, named after the texture, so that the
    // prefabs of a scene that takes no main data (and so no resources) can name their font.
    auto* asset = Asset<TextAsset>(kMemBaseObject);
    asset->SetName(name.c_str());
    asset->AssignScript(definition);
    return true;
}

// The picture goes to a PNG file first; the texture is what the engine's decoder reads from it.
bool SceneBuilder::PictureTexture(const std::string& where, const std::string& name, int width, int height,
                                  const std::vector<UInt8>& pixels)
{
    const fs::path file = m_Bundle / "Textures" / (name + ".png");
    std::error_code failed;
    fs::create_directories(file.parent_path(), failed);
    const ImageReference image(width, height, width * 4, kTexFormatRGBA32, const_cast<UInt8*>(pixels.data()));
    if (failed || !EncodeImageToPNGFile(image, file.string()))
        return m_Description.Fail(where, "could not be written to " + file.string());
    std::string bytes;
    if (!ReadText(file, bytes))
        return m_Description.Fail(where, "could not be read back from " + file.string());
    auto* texture = Asset<Texture2D>(kMemTexture);
    texture->SetName(name.c_str());
    uint8_t* scratch = nullptr;
    const bool decoded = LoadPNGIntoTexture(*texture, bytes.data(), bytes.size(), false, &scratch);
    FreeImageScratch(scratch);
    if (!decoded)
        return m_Description.Fail(where, "was not read back as a picture from " + file.string());
    m_Textures[name] = texture;
    return true;
}

bool SceneBuilder::ShaderFor(const std::string& where, const std::string& file, Shader*& shader)
{
    auto found = m_Shaders.find(file);
    if (found != m_Shaders.end())
    {
        shader = found->second;
        return true;
    }
    fs::path path;
    std::string text;
    if (!SourceFile(m_Source, file, path))
        return m_Description.Fail(where, "must name a file inside the source folder, got '" + file + "'");
    if (!ReadText(path, text))
        return m_Description.Fail(where, "names " + path.string() + ", which cannot be read");
    // Stored as text: the application parses it when it loads the scene, and reports it there.
    shader = Asset<Shader>(kMemShader);
    shader->AssignScript(text);
    shader->SetName(fs::path(file).stem().string().c_str());
    m_Shaders[file] = shader;
    // The name the text declares on the line that opens it (Shader "NAME" {) is the one
    // scripts find it by.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, 8, "Shader \"") != 0)
            continue;
        const size_t close = line.find('"', start + 8);
        if (close != std::string::npos && close > start + 8)
            m_DeclaredShaderNames.push_back({shader, line.substr(start + 8, close - start - 8)});
        break;
    }
    return true;
}

bool SceneBuilder::Materials(const json& root)
{
    return Entries(root, "materials", [&](const json& entry, const std::string& where) {
        std::string name, shaderFile;
        Shader* shader = nullptr;
        if (!m_Description.Text(entry, "name", where, name) ||
            !m_Description.Text(entry, "shader", where, shaderFile) || !ShaderFor(where + ".shader", shaderFile, shader))
            return false;
        auto* material = Asset<Corva::Material>(kMemShader);
        material->SetName(name.c_str());
        material->SetShader(shader);
        Corva::CorvaPropertySheet& saved = material->GetSavedProperties();
        if (entry.contains("colors"))
            for (const auto& color : entry["colors"].items())
            {
                float rgba[4];
                if (!m_Description.Floats(color.value(), where + ".colors." + color.key(), 4, rgba))
                    return false;
                saved.m_Colors[PropertyID(color.key())] = ColorRGBAf(rgba[0], rgba[1], rgba[2], rgba[3]);
            }
        if (entry.contains("textures"))
            for (const auto& texture : entry["textures"].items())
            {
                auto found = texture.value().is_string() ? m_Textures.find(texture.value().get<std::string>())
                                                         : m_Textures.end();
                if (found == m_Textures.end())
                    return m_Description.Fail(where + ".textures." + texture.key(), "must name a texture of the description");
                saved.m_TexEnvs[PropertyID(texture.key())].m_Texture = PPtr<Texture>(found->second);
            }
        m_Materials[name] = material;
        return true;
    });
}

// {"name", "parts": [{"kind": "cube" | "sphere" | "quad" | "capsule", "position", "rotation", "scale"}]}:
// a mesh of the plain kinds placed together (SampleMeshes.h), which objects name as their "mesh".
bool SceneBuilder::Meshes(const json& root)
{
    return Entries(root, "meshes", [&](const json& entry, const std::string& where) {
        std::string name;
        if (!m_Description.Text(entry, "name", where, name))
            return false;
        for (const char* kind : {"cube", "sphere", "quad", "capsule", "none", "empty"})
            if (name == kind)
                return m_Description.Fail(where + ".name", "must not be a kind the tool builds itself, got \"" + name + "\"");
        if (name.empty() || m_Meshes.count(name) != 0)
            return m_Description.Fail(where + ".name", "must be a name no other mesh has, got '" + name + "'");
        if (!entry.contains("parts") || !entry["parts"].is_array())
            return m_Description.Fail(where + ".parts", "must be a list of parts");
        std::vector<SampleMeshPart> parts;
        for (size_t p = 0; p < entry["parts"].size(); ++p)
        {
            const std::string at = where + ".parts[" + std::to_string(p) + "]";
            const json& described = entry["parts"][p];
            SampleMeshPart part;
            if (!m_Description.Text(described, "kind", at, part.kind) ||
                (described.contains("position") && !m_Description.Floats(described["position"], at + ".position", 3, part.position)) ||
                (described.contains("scale") && !m_Description.Floats(described["scale"], at + ".scale", 3, part.scale)) ||
                (described.contains("rotation") && !RotationFrom(described["rotation"], at + ".rotation", part.rotation)))
                return false;
            parts.push_back(part);
        }
        auto* mesh = Asset<Mesh>(kMemGeometry);
        mesh->SetName(name.c_str());
        std::string why;
        if (!FillPartsMesh(*mesh, parts, why))
            return m_Description.Fail(where + ".parts", why);
        m_Meshes[name] = mesh;
        return true;
    });
}

} // namespace SceneBuilding
