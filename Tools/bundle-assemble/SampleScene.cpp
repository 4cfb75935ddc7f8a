#include "Tools/bundle-assemble/SampleScene.h"
#include "Tools/bundle-assemble/ScriptFields.h"
#include "Tools/bundle-assemble/DiscPicture.h"
#include "Tools/bundle-assemble/BitmapFontPicture.h"
#include "Tools/bundle-assemble/TextPicture.h"
#include "Tools/bundle-assemble/ToolScriptHost.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioEchoFilter.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioLowPassFilter.h"
#include "Runtime/Audio/AudioSource.h"
// After the audio kit's declarations: the animation headers bring the engine's logging macros.
#include "Runtime/Animation/Animation.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Camera/Renderers/LineRenderer.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/IMGUI/GUILayer.h"
#include "Runtime/IMGUI/GUIText.h"
#include "Runtime/IMGUI/GUITexture.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TagManager.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/TextAsset.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/VertexLightParams.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageDecoders.h"
#include "Runtime/Graphics/ImageEncoders.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/PngFile.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/CharacterController.h"
#include "Runtime/Physics/ClothRenderer.h"
#include "Runtime/Physics/HingeJoint.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Tools/bundle-assemble/SampleAnimation.h"
#include "Tools/bundle-assemble/SampleNavigation.h"
#include "Tools/bundle-assemble/SampleAudio.h"
#include "Tools/bundle-assemble/SampleMeshes.h"
#include "Tools/bundle-assemble/SampleSkinnedMesh.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace SerializeTesting;

namespace
{
// Every object made for writing is destroyed again when the build ends, whatever happened.
class MadeObjects
{
public:
    ~MadeObjects()
    {
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DestroySingleObject(*it);
    }

    template <class T>
    T* Make(int memoryLabel)
    {
        auto* object = static_cast<T*>(Object::Produce(T::ClassID, 0, memoryLabel, kCreateAndRegister));
        m_Objects.push_back(object);
        return object;
    }

private:
    std::vector<Object*> m_Objects;
};

// The built-in "MainCamera" tag, the one Camera.main looks for.
constexpr UInt16 kMainCameraTagNumber = 5;

struct PendingObject
{
    Object* object;
    SInt64 localID;
};

// A description field that is not what it must be stops the build with its path.
class Description
{
public:
    Description(std::string file, std::string& error) : m_File(std::move(file)), m_Error(error) {}

    bool Fail(const std::string& where, const std::string& what)
    {
        m_Error = m_File + ": " + where + " " + what;
        return false;
    }

    bool Floats(const json& node, const std::string& where, size_t count, float* out)
    {
        if (!node.is_array() || node.size() != count)
            return Fail(where, "must be a list of " + std::to_string(count) + " numbers");
        for (size_t i = 0; i < count; ++i)
        {
            if (!node[i].is_number())
                return Fail(where, "must be a list of " + std::to_string(count) + " numbers");
            out[i] = node[i].get<float>();
        }
        return true;
    }

    bool Number(const json& parent, const char* key, const std::string& where, float& out)
    {
        if (!parent.contains(key) || !parent[key].is_number())
            return Fail(where + "." + key, "must be a number");
        out = parent[key].get<float>();
        return true;
    }

    bool Text(const json& parent, const char* key, const std::string& where, std::string& out)
    {
        if (!parent.contains(key) || !parent[key].is_string())
            return Fail(where + "." + key, "must be a text");
        out = parent[key].get<std::string>();
        return true;
    }

    const std::string& File() const { return m_File; }

private:
    std::string m_File;
    std::string& m_Error;
};

int PropertyID(const std::string& name)
{
    ShaderPropertyName property;
    property.Init(name.c_str());
    return property.index;
}

bool ReadText(const fs::path& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// A file named by the description: inside the source folder only.
bool SourceFile(const fs::path& source, const std::string& name, fs::path& out)
{
    const fs::path relative(name);
    if (name.empty() || relative.is_absolute())
        return false;
    for (const fs::path& part : relative)
        if (part == "..")
            return false;
    out = source / relative;
    return true;
}

class SceneBuilder
{
public:
    SceneBuilder(const fs::path& source, const fs::path& bundle, Description& description)
        : m_Source(source), m_Bundle(bundle), m_Description(description)
    {
    }

    bool Build(const json& root, FirstScene& scene)
    {
        if (!root.is_object())
            return m_Description.Fail("the description", "must be an object");
        if (root.contains("targetGlesGraphics"))
        {
            const json& target = root["targetGlesGraphics"];
            if (!target.is_number_integer() || (target != 1 && target != 2 && target != -1))
                return m_Description.Fail("targetGlesGraphics", "must be 1, 2 or -1");
            scene.targetGlesGraphics = target.get<int>();
        }
        if (root.contains("ambientLight"))
        {
            float ambient[4];
            if (!m_Description.Floats(root["ambientLight"], "ambientLight", 4, ambient))
                return false;
            scene.ambientLight = ColorRGBAf(ambient[0], ambient[1], ambient[2], ambient[3]);
        }
        if (root.contains("disableAudio"))
        {
            if (!root["disableAudio"].is_boolean())
                return m_Description.Fail("disableAudio", "must be true or false");
            scene.disableAudio = root["disableAudio"].get<bool>();
        }
        if (!Layers(root, scene) || !Textures(root) || !Materials(root) || !Meshes(root) || !PhysicMaterials(root) || !Scripts(root) || !Assemblies(root) ||
            !Clips(root) || !AnimationClips(root) || !AnimatorClips(root) || !AnimatorControllers(root) || !Prefabs(root) || !Terrains(root) || !Resources(root) || !Objects(root) || !Avatars(root) || !Navigation(root) || !ScriptFieldValues() ||
            !PhysicsSettings(root, scene.physics))
            return false;
        scene.physics.present = scene.physics.present || m_UsesPhysics;

        FixtureReferenceTable shared;
        for (const PendingObject& asset : m_Assets)
            shared[asset.object->GetInstanceID()] = {0, SInt32(asset.localID)};
        FixtureFile assets;
        for (const PendingObject& asset : m_Assets)
            assets.objects.push_back(Stored(*asset.object, asset.localID, shared));
        scene.sharedAssets = WriteFixtureFile(assets);

        FixtureReferenceTable references;
        for (const PendingObject& asset : m_Assets)
            references[asset.object->GetInstanceID()] = {1, SInt32(asset.localID)};
        for (const PendingObject& object : m_SceneObjects)
            references[object.object->GetInstanceID()] = {0, SInt32(object.localID)};
        for (const PendingObject& object : m_SceneObjects)
            scene.sceneObjects.push_back(Stored(*object.object, object.localID, references));
        for (const auto& resource : m_Resources)
            for (const PendingObject& asset : m_Assets)
                if (asset.object == resource.second)
                    scene.resources.push_back({LowerResourcePath(resource.first), asset.object->GetInstanceID(),
                                               SInt32(asset.localID)});
        for (const auto& named : m_DeclaredShaderNames)
            for (const PendingObject& asset : m_Assets)
                if (asset.object == named.first)
                    scene.shaders.push_back({named.second, asset.object->GetInstanceID(), SInt32(asset.localID)});
        scene.scriptAssemblies = m_Assemblies;
        for (const auto& script : m_Scripts)
            scene.scriptAssets.push_back({script.second.object->GetInstanceID(), SInt32(script.second.localID)});
        if (scene.physics.defaultMaterialInstanceID != 0)
            for (const PendingObject& asset : m_Assets)
                if (asset.object->GetInstanceID() == scene.physics.defaultMaterialInstanceID)
                    scene.physics.defaultMaterialLocalID = SInt32(asset.localID);
        return true;
    }

private:
    static FixtureObject Stored(Object& object, SInt64 localID, const FixtureReferenceTable& references)
    {
        FixtureObject stored;
        stored.localID = localID;
        stored.classID = object.GetDynamicClassID();
        stored.bytes = SerializeObjectBytes(object, references);
        return stored;
    }

    template <class T>
    T* Asset(int memoryLabel)
    {
        T* asset = m_Made.Make<T>(memoryLabel);
        m_Assets.push_back({asset, SInt64(m_Assets.size() + 1)});
        return asset;
    }

    // While a prefab is built its objects are assets.
    template <class T>
    T* SceneObject(int memoryLabel)
    {
        if (m_InPrefab)
            return Asset<T>(memoryLabel);
        T* object = m_Made.Make<T>(memoryLabel);
        m_SceneObjects.push_back({object, kFirstSceneLocalID + SInt64(m_SceneObjects.size())});
        return object;
    }

    static const json& List(const json& root, const char* key)
    {
        static const json empty = json::array();
        return root.contains(key) ? root[key] : empty;
    }

    bool Textures(const json& root)
    {
        const json& textures = List(root, "textures");
        if (!textures.is_array())
            return m_Description.Fail("textures", "must be a list");
        for (size_t i = 0; i < textures.size(); ++i)
        {
            const std::string where = "textures[" + std::to_string(i) + "]";
            const json& entry = textures[i];
            if (entry.is_object() && entry.contains("text"))
            {
                if (!TextTexture(entry, where))
                    return false;
                continue;
            }
            if (entry.is_object() && entry.contains("disc"))
            {
                if (!DiscTexture(entry, where))
                    return false;
                continue;
            }
            if (entry.is_object() && entry.contains("bitmapFont"))
            {
                if (!FontTexture(entry, where))
                    return false;
                continue;
            }
            if (entry.is_object() && entry.contains("picture"))
            {
                if (!PictureFileTexture(entry, where))
                    return false;
                continue;
            }
            std::string name;
            float size = 0, cell = 0, colors[8];
            if (!m_Description.Text(entry, "name", where, name) || !m_Description.Number(entry, "size", where, size) ||
                !m_Description.Number(entry, "cell", where, cell))
                return false;
            if (entry.contains("grid"))
            {
                if (!Grid(entry, where, name, size, cell))
                    return false;
                continue;
            }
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
        }
        return true;
    }

    static UInt8 ColorByte(float value) { return UInt8(std::lround(std::fmin(std::fmax(value, 0.f), 255.f))); }

    // A sprite atlas: square cells of one colour each, the grid's colours row by row from the top
    // left, one for every cell.
    bool Grid(const json& entry, const std::string& where, const std::string& name, float size, float cell)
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

    bool Checkerboard(const std::string& where, const std::string& name, int size, int cell, const float colors[8])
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

    // {"name", "text", "width", "height", "fontSize", "ink": [r, g, b, a], "paper": [r, g, b, a]}: the
    // line drawn centred in the built-in font's face. "faces": [{"text", "ink", "paper"}, ...] adds
    // more faces of the same size below it (the text is the first one's where a face has none), so
    // that a control's states can show different faces of one texture (its rows from the top, the
    // first face at texture v 0 to 1 / (faces + 1)).
    bool TextTexture(const json& entry, const std::string& where)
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
    bool TextFace(const json& entry, const std::string& where, const json* first, std::vector<UInt8>& pixels,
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
        if (!entry.contains("ink") || !entry.contains("paper"))
            return m_Description.Fail(where, "needs \"ink\" and \"paper\" colours");
        if (!m_Description.Floats(entry["ink"], where + ".ink", 4, ink) ||
            !m_Description.Floats(entry["paper"], where + ".paper", 4, paper))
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
    bool PictureFileTexture(const json& entry, const std::string& where)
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
    bool DiscTexture(const json& entry, const std::string& where)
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
        if (!entry.contains("ink") || !entry.contains("paper"))
            return m_Description.Fail(where, "needs \"ink\" and \"paper\" colours");
        if (!m_Description.Floats(entry["ink"], where + ".ink", 4, ink) ||
            !m_Description.Floats(entry["paper"], where + ".paper", 4, paper))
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
    bool FontTexture(const json& entry, const std::string& where)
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
    bool PictureTexture(const std::string& where, const std::string& name, int width, int height,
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

    bool ShaderFor(const std::string& where, const std::string& file, Shader*& shader)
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

    bool Materials(const json& root)
    {
        const json& materials = List(root, "materials");
        if (!materials.is_array())
            return m_Description.Fail("materials", "must be a list");
        for (size_t i = 0; i < materials.size(); ++i)
        {
            const std::string where = "materials[" + std::to_string(i) + "]";
            const json& entry = materials[i];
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
        }
        return true;
    }

    // {"name", "parts": [{"kind": "cube" | "sphere" | "quad" | "capsule", "position", "rotation", "scale"}]}:
    // a mesh of the plain kinds placed together (SampleMeshes.h), which objects name as their "mesh".
    bool Meshes(const json& root)
    {
        const json& meshes = List(root, "meshes");
        if (!meshes.is_array())
            return m_Description.Fail("meshes", "must be a list");
        for (size_t i = 0; i < meshes.size(); ++i)
        {
            const std::string where = "meshes[" + std::to_string(i) + "]";
            const json& entry = meshes[i];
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
        }
        return true;
    }

    // {"axis": [x, y, z], "degrees"} as a unit quaternion (x, y, z, w).
    bool RotationFrom(const json& rotation, const std::string& where, float quaternion[4])
    {
        float axis[3] = {0, 1, 0}, degrees = 0;
        if (!rotation.is_object() || !rotation.contains("axis") ||
            !m_Description.Floats(rotation["axis"], where + ".axis", 3, axis) ||
            !m_Description.Number(rotation, "degrees", where, degrees))
            return m_Description.Fail(where, "must be an axis and degrees");
        const double length = std::sqrt(double(axis[0]) * axis[0] + double(axis[1]) * axis[1] + double(axis[2]) * axis[2]);
        if (length == 0.0)
            return m_Description.Fail(where + ".axis", "must not be zero");
        const double half = double(degrees) * 3.14159265358979323846 / 360.0;
        const double s = std::sin(half) / length;
        quaternion[0] = float(axis[0] * s);
        quaternion[1] = float(axis[1] * s);
        quaternion[2] = float(axis[2] * s);
        quaternion[3] = float(std::cos(half));
        return true;
    }

    bool Scripts(const json& root)
    {
        const json& scripts = List(root, "scripts");
        if (!scripts.is_array())
            return m_Description.Fail("scripts", "must be a list");
        for (size_t i = 0; i < scripts.size(); ++i)
        {
            const std::string where = "scripts[" + std::to_string(i) + "]";
            std::string className, assembly;
            if (!m_Description.Text(scripts[i], "class", where, className) ||
                !m_Description.Text(scripts[i], "assembly", where, assembly))
                return false;
            if (!StartScripts(root, where))
                return false;
            auto* script = Asset<MonoScript>(kMemScriptManager);
            script->Init(std::string(), className, std::string(), assembly, false);
            // Bound to its class as the application binds it, so that its components are made
            // as instances of the class and written with all its serialized fields.
            script->Rebuild();
            if (script->GetClass() == nullptr)
                return m_Description.Fail(where + ".class", "'" + className + "' is no class of " + assembly +
                                                                (fs::is_regular_file(m_Bundle / "Data/Managed" / assembly)
                                                                     ? ""
                                                                     : ", which is not among the bundle's assemblies"));
            m_Scripts[className] = m_Assets.back();
            if (std::find(m_Assemblies.begin(), m_Assemblies.end(), assembly) == m_Assemblies.end())
                m_Assemblies.push_back(assembly);
        }
        return true;
    }

    // The kit runs in the tool as in the player: the components write what it holds.
    void UsePhysics()
    {
        if (!GetPhysicsSDK())
            PhysicsManager::InitClass();
        m_UsesPhysics = true;
    }

    bool OptionalNumber(const json& parent, const char* key, const std::string& where, float& out)
    {
        return !parent.contains(key) || m_Description.Number(parent, key, where, out);
    }

    bool OptionalFlag(const json& parent, const char* key, const std::string& where, bool& out)
    {
        if (!parent.contains(key))
            return true;
        if (!parent[key].is_boolean())
            return m_Description.Fail(where + "." + key, "must be true or false");
        out = parent[key].get<bool>();
        return true;
    }

    bool OptionalChoice(const json& parent, const char* key, const std::string& where, int lowest, int highest, int& out)
    {
        if (!parent.contains(key))
            return true;
        if (!parent[key].is_number_integer() || parent[key].get<int>() < lowest || parent[key].get<int>() > highest)
            return m_Description.Fail(where + "." + key,
                                      "must be a whole number from " + std::to_string(lowest) + " to " + std::to_string(highest));
        out = parent[key].get<int>();
        return true;
    }

    bool PhysicMaterials(const json& root)
    {
        const json& materials = List(root, "physicMaterials");
        if (!materials.is_array())
            return m_Description.Fail("physicMaterials", "must be a list");
        for (size_t i = 0; i < materials.size(); ++i)
        {
            const std::string where = "physicMaterials[" + std::to_string(i) + "]";
            const json& entry = materials[i];
            std::string name;
            if (!m_Description.Text(entry, "name", where, name))
                return false;
            UsePhysics();
            auto* material = Asset<PhysicMaterial>(kMemPhysics);
            material->ResetToDefaults();
            material->SetName(name.c_str());
            float dynamicFriction = material->GetDynamicFriction(), staticFriction = material->GetStaticFriction();
            float bounciness = material->GetBounciness();
            int frictionCombine = 0, bounceCombine = 0;
            if (!OptionalNumber(entry, "dynamicFriction", where, dynamicFriction) ||
                !OptionalNumber(entry, "staticFriction", where, staticFriction) ||
                !OptionalNumber(entry, "bounciness", where, bounciness) ||
                !OptionalChoice(entry, "frictionCombine", where, 0, 3, frictionCombine) ||
                !OptionalChoice(entry, "bounceCombine", where, 0, 3, bounceCombine))
                return false;
            material->SetDynamicFriction(dynamicFriction);
            material->SetStaticFriction(staticFriction);
            material->SetBounciness(bounciness);
            material->SetFrictionCombine(frictionCombine);
            material->SetBounceCombine(bounceCombine);
            m_PhysicMaterials[name] = material;
        }
        return true;
    }

    bool PhysicsSettings(const json& root, FirstScene::Physics& physics)
    {
        if (!root.contains("physics"))
            return true;
        const json& entry = root["physics"];
        const std::string where = "physics";
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        UsePhysics();
        physics.present = true;
        if (entry.contains("gravity") && !m_Description.Floats(entry["gravity"], where + ".gravity", 3, physics.gravity))
            return false;
        float iterations = float(physics.solverIterationCount);
        if (!OptionalNumber(entry, "bounceThreshold", where, physics.bounceThreshold) ||
            !OptionalNumber(entry, "sleepVelocity", where, physics.sleepVelocity) ||
            !OptionalNumber(entry, "sleepAngularVelocity", where, physics.sleepAngularVelocity) ||
            !OptionalNumber(entry, "maxAngularVelocity", where, physics.maxAngularVelocity) ||
            !OptionalNumber(entry, "minPenetrationForPenalty", where, physics.minPenetrationForPenalty) ||
            !OptionalNumber(entry, "solverIterationCount", where, iterations) ||
            !OptionalFlag(entry, "raycastsHitTriggers", where, physics.raycastsHitTriggers))
            return false;
        physics.solverIterationCount = int(iterations);
        if (entry.contains("defaultMaterial"))
        {
            auto found = entry["defaultMaterial"].is_string() ? m_PhysicMaterials.find(entry["defaultMaterial"].get<std::string>())
                                                                : m_PhysicMaterials.end();
            if (found == m_PhysicMaterials.end())
                return m_Description.Fail(where + ".defaultMaterial", "must name a physic material of the description");
            physics.defaultMaterialInstanceID = found->second->GetInstanceID();
        }
        if (entry.contains("layerCollisionMatrix"))
        {
            const json& words = entry["layerCollisionMatrix"];
            if (!words.is_array())
                return m_Description.Fail(where + ".layerCollisionMatrix", "must be a list of 32-bit words");
            physics.layerCollisionMatrix.clear();
            for (const json& word : words)
            {
                if (!word.is_number_unsigned() || word.get<unsigned long long>() > 0xFFFFFFFFull)
                    return m_Description.Fail(where + ".layerCollisionMatrix", "must be a list of 32-bit words");
                physics.layerCollisionMatrix.push_back(UInt32(word.get<unsigned long long>()));
            }
        }
        return true;
    }

    bool ColliderFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        std::string type;
        if (!entry.is_object() || !m_Description.Text(entry, "type", where, type))
            return m_Description.Fail(where, "must be an object with a type");
        UsePhysics();
        float center[3] = {0, 0, 0};
        if (entry.contains("center") && !m_Description.Floats(entry["center"], where + ".center", 3, center))
            return false;
        Collider* collider = nullptr;
        if (type == "box")
        {
            auto* box = SceneObject<BoxCollider>(kMemPhysics);
            box->ResetToDefaults();
            float size[3] = {1, 1, 1};
            if (entry.contains("size") && !m_Description.Floats(entry["size"], where + ".size", 3, size))
                return false;
            box->SetSize(Vector3f(size[0], size[1], size[2]));
            box->SetCenter(Vector3f(center[0], center[1], center[2]));
            collider = box;
        }
        else if (type == "sphere")
        {
            auto* sphere = SceneObject<SphereCollider>(kMemPhysics);
            sphere->ResetToDefaults();
            float radius = sphere->GetRadius();
            if (!OptionalNumber(entry, "radius", where, radius))
                return false;
            sphere->SetRadius(radius);
            sphere->SetCenter(Vector3f(center[0], center[1], center[2]));
            collider = sphere;
        }
        else if (type == "capsule")
        {
            auto* capsule = SceneObject<CapsuleCollider>(kMemPhysics);
            capsule->ResetToDefaults();
            float radius = capsule->GetRadius(), height = capsule->GetHeight();
            int direction = capsule->GetDirection();
            if (!OptionalNumber(entry, "radius", where, radius) || !OptionalNumber(entry, "height", where, height) ||
                !OptionalChoice(entry, "direction", where, 0, 2, direction))
                return false;
            capsule->SetRadius(radius);
            capsule->SetHeight(height);
            capsule->SetDirection(direction);
            capsule->SetCenter(Vector3f(center[0], center[1], center[2]));
            collider = capsule;
        }
        else if (type == "characterController")
        {
            auto* controller = SceneObject<CharacterController>(kMemPhysics);
            controller->ResetToDefaults();
            float radius = controller->GetRadius(), height = controller->GetHeight();
            if (!OptionalNumber(entry, "radius", where, radius) || !OptionalNumber(entry, "height", where, height))
                return false;
            controller->SetRadius(radius);
            controller->SetHeight(height);
            controller->SetCenter(Vector3f(center[0], center[1], center[2]));
            collider = controller;
        }
        else if (type == "terrain")
        {
            auto found = entry.contains("terrainData") && entry["terrainData"].is_string()
                             ? m_Terrains.find(entry["terrainData"].get<std::string>())
                             : m_Terrains.end();
            if (found == m_Terrains.end())
                return m_Description.Fail(where + ".terrainData", "must name a terrain of the description");
            auto* terrain = SceneObject<TerrainCollider>(kMemPhysics);
            terrain->ResetToDefaults();
            terrain->SetTerrainData(PPtr<TerrainData>(found->second->GetInstanceID()));
            collider = terrain;
        }
        else
            return m_Description.Fail(where + ".type", "must be \"box\", \"sphere\", \"capsule\", \"characterController\" or \"terrain\", got \"" +
                                                           type + "\"");
        bool trigger = false;
        if (!OptionalFlag(entry, "isTrigger", where, trigger))
            return false;
        if (entry.contains("material"))
        {
            auto found = entry["material"].is_string() ? m_PhysicMaterials.find(entry["material"].get<std::string>())
                                                         : m_PhysicMaterials.end();
            if (found == m_PhysicMaterials.end())
                return m_Description.Fail(where + ".material", "must name a physic material of the description");
            collider->SetMaterial(PPtr<PhysicMaterial>(found->second));
        }
        collider->SetIsTrigger(trigger);
        gameObject.AddComponentInternal(*collider);
        return true;
    }

    // A 2D collider: a box of a size, a circle of a radius, or an edge chain through points (in the
    // object's frame), a trigger or not.
    bool Collider2DFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        std::string type;
        if (!entry.is_object() || !m_Description.Text(entry, "type", where, type))
            return m_Description.Fail(where, "must be an object with a type");
        Collider2D* collider = nullptr;
        if (type == "box")
        {
            auto* box = SceneObject<BoxCollider2D>(kMemPhysics);
            box->ResetToDefaults();
            float size[2] = {1, 1};
            if (entry.contains("size") && !m_Description.Floats(entry["size"], where + ".size", 2, size))
                return false;
            box->SetSize(Vector2f(size[0], size[1]));
            collider = box;
        }
        else if (type == "circle")
        {
            auto* circle = SceneObject<CircleCollider2D>(kMemPhysics);
            circle->ResetToDefaults();
            float radius = circle->GetRadius();
            if (!OptionalNumber(entry, "radius", where, radius))
                return false;
            circle->SetRadius(radius);
            collider = circle;
        }
        else if (type == "edge")
        {
            auto* edge = SceneObject<EdgeCollider2D>(kMemPhysics);
            edge->ResetToDefaults();
            if (entry.contains("points"))
            {
                const json& points = entry["points"];
                if (!points.is_array() || points.size() < 2)
                    return m_Description.Fail(where + ".points", "must be a list of at least two points");
                std::vector<Vector2f> path(points.size());
                for (size_t i = 0; i < points.size(); ++i)
                    if (!m_Description.Floats(points[i], where + ".points[" + std::to_string(i) + "]", 2, &path[i].x))
                        return false;
                if (!edge->SetPoints(path.data(), int(path.size())))
                    return m_Description.Fail(where + ".points", "are not a path the edge collider keeps");
            }
            collider = edge;
        }
        else
            return m_Description.Fail(where + ".type", "must be \"box\", \"circle\" or \"edge\", got \"" + type + "\"");
        bool trigger = false;
        if (!OptionalFlag(entry, "isTrigger", where, trigger))
            return false;
        collider->SetIsTrigger(trigger);
        gameObject.AddComponentInternal(*collider);
        return true;
    }

    bool Rigidbody2DFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        auto* body = SceneObject<Rigidbody2D>(kMemPhysics);
        body->ResetToDefaults();
        float mass = 1, gravityScale = 1;
        if (!OptionalNumber(entry, "mass", where, mass) || !OptionalNumber(entry, "gravityScale", where, gravityScale))
            return false;
        if (!(mass > 0))
            return m_Description.Fail(where + ".mass", "must be above 0");
        body->SetMass(mass);
        body->SetGravityScale(gravityScale);
        gameObject.AddComponentInternal(*body);
        return true;
    }

    bool RigidbodyFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        UsePhysics();
        auto* body = SceneObject<Rigidbody>(kMemPhysics);
        body->ResetToDefaults();
        float mass = 1, drag = 0, angularDrag = 0.05f;
        bool useGravity = true, kinematic = false;
        int interpolate = 0, constraints = 0, detection = 0;
        if (!OptionalNumber(entry, "mass", where, mass) || !OptionalNumber(entry, "drag", where, drag) ||
            !OptionalNumber(entry, "angularDrag", where, angularDrag) || !OptionalFlag(entry, "useGravity", where, useGravity) ||
            !OptionalFlag(entry, "isKinematic", where, kinematic) ||
            !OptionalChoice(entry, "interpolate", where, 0, 2, interpolate) ||
            !OptionalChoice(entry, "constraints", where, 0, 126, constraints) ||
            !OptionalChoice(entry, "collisionDetection", where, 0, 2, detection))
            return false;
        if (!(mass > 0))
            return m_Description.Fail(where + ".mass", "must be above 0");
        body->SetMass(mass);
        body->SetDrag(drag);
        body->SetAngularDrag(angularDrag);
        body->SetUseGravity(useGravity);
        body->SetIsKinematic(kinematic);
        body->SetInterpolation(interpolate);
        body->SetConstraints(constraints);
        body->SetCollisionDetectionMode(detection);
        gameObject.AddComponentInternal(*body);
        return true;
    }

    // {"anchor": [x, y, z], "axis": [x, y, z], "limits": [min, max]}: a hinge of the object's body
    // to the world (limits in degrees, optional).
    bool HingeJointFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        UsePhysics();
        float anchor[3] = {0, 0, 0}, axis[3] = {1, 0, 0}, limits[2] = {0, 0};
        if ((entry.contains("anchor") && !m_Description.Floats(entry["anchor"], where + ".anchor", 3, anchor)) ||
            (entry.contains("axis") && !m_Description.Floats(entry["axis"], where + ".axis", 3, axis)) ||
            (entry.contains("limits") && !m_Description.Floats(entry["limits"], where + ".limits", 2, limits)))
            return false;
        auto* hinge = SceneObject<Corva::HingeJoint>(kMemPhysics);
        hinge->ResetToDefaults();
        gameObject.AddComponentInternal(*hinge);
        hinge->SetAnchor(Vector3f(anchor[0], anchor[1], anchor[2]));
        hinge->SetAxis(Vector3f(axis[0], axis[1], axis[2]));
        if (entry.contains("limits"))
        {
            hinge->SetLimits(JointLimits{limits[0], 0, 0, limits[1], 0, 0});
            hinge->SetUseLimits(true);
        }
        return true;
    }

    // {"side": s, "cells": n, "material": name}: an interactive cloth of an n x n grid of side s,
    // level at the object's position and reaching along +x and +z from it, attached to the
    // object's own collider (its pole), drawn by a cloth renderer. The kit cloth takes the mesh as
    // world positions, so the grid is made where it hangs.
    bool ClothFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject, const Vector3f& at)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        UsePhysics();
        float side = 1, cells = 8;
        std::string materialName;
        if (!m_Description.Number(entry, "side", where, side) || !m_Description.Number(entry, "cells", where, cells) ||
            !m_Description.Text(entry, "material", where, materialName))
            return false;
        if (!(side > 0) || !(cells >= 1 && cells <= 64) || float(int(cells)) != cells)
            return m_Description.Fail(where, "needs a side above 0 and 1 to 64 whole cells");
        auto material = m_Materials.find(materialName);
        if (material == m_Materials.end())
            return m_Description.Fail(where + ".material", "must name a material of the description, got '" + materialName + "'");
        const int n = int(cells) + 1;
        std::vector<Vector3f> points, normals;
        std::vector<Vector2f> uv;
        std::vector<UInt16> indices;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
            {
                points.push_back(at + Vector3f(side * float(c) / float(n - 1), 0, side * float(r) / float(n - 1)));
                normals.push_back(Vector3f(0, 1, 0));
                uv.push_back(Vector2f(float(c) / float(n - 1), float(r) / float(n - 1)));
            }
        for (int r = 0; r + 1 < n; ++r)
            for (int c = 0; c + 1 < n; ++c)
            {
                UInt16 a = UInt16(r * n + c), b = UInt16(a + 1), d = UInt16(a + n), e = UInt16(d + 1);
                indices.insert(indices.end(), {a, d, b, b, d, e});
            }
        Mesh* mesh = Asset<Mesh>(kMemGeometry);
        mesh->SetName((gameObject.GetName() + std::string(" cloth")).c_str());
        mesh->SetVertices(points.data(), UInt32(points.size()));
        mesh->SetNormals(normals.data(), UInt32(normals.size()));
        mesh->SetUVChannel(0, uv.data(), UInt32(uv.size()));
        mesh->SetSubMeshCount(1);
        mesh->SetIndexData(0, UInt32(indices.size()), indices.data(), kTopologyTriangles, kIndices16Bit);
        auto* cloth = SceneObject<Corva::InteractiveCloth>(kMemPhysics);
        cloth->ResetToDefaults();
        cloth->SetMesh(PPtr<Mesh>(mesh));
        if (auto* pole = static_cast<Collider*>(gameObject.GetComponentDerivedFrom(Collider::ClassID)))
            cloth->GetAttachedColliders().push_back(ClothAttachment{PPtr<Collider>(pole), false, false});
        // Without the awake the tool has no behaviour managers for: the application wakes it on load.
        gameObject.AddComponentRaw(*cloth);
        AddRendererWithMaterial(*SceneObject<ClothRenderer>(kMemRenderer), gameObject, *material->second);
        return true;
    }

    // The renderer on the game object, drawing with the one material.
    static void AddRendererWithMaterial(Renderer& renderer, Corva::GameObject& gameObject, Corva::Material& material)
    {
        renderer.ResetToDefaults();
        gameObject.AddComponentInternal(renderer);
        renderer.SetMaterialCount(1);
        renderer.SetMaterialEntry(PPtr<Corva::Material>(&material), 0);
        renderer.SetEnabled(true);
    }

    // Assemblies the script manager loads although no script asset names them (test assemblies
    // whose code the host calls by name), after those the scripts name.
    bool Assemblies(const json& root)
    {
        const json& assemblies = List(root, "assemblies");
        if (!assemblies.is_array())
            return m_Description.Fail("assemblies", "must be a list");
        for (size_t i = 0; i < assemblies.size(); ++i)
        {
            if (!assemblies[i].is_string() || assemblies[i].get<std::string>().empty())
                return m_Description.Fail("assemblies[" + std::to_string(i) + "]", "must be a file name");
            const std::string assembly = assemblies[i].get<std::string>();
            if (std::find(m_Assemblies.begin(), m_Assemblies.end(), assembly) == m_Assemblies.end())
                m_Assemblies.push_back(assembly);
        }
        return true;
    }

    bool Placement(const json& entry, const std::string& where, Transform& transform)
    {
        float position[3] = {0, 0, 0}, scale[3] = {1, 1, 1}, turn[4] = {0, 0, 0, 1};
        if (entry.contains("position") && !m_Description.Floats(entry["position"], where + ".position", 3, position))
            return false;
        if (entry.contains("scale") && !m_Description.Floats(entry["scale"], where + ".scale", 3, scale))
            return false;
        if (entry.contains("rotation") && !RotationFrom(entry["rotation"], where + ".rotation", turn))
            return false;
        transform.SetLocalPosition(Vector3f(position[0], position[1], position[2]));
        transform.SetLocalRotation(Quaternionf(turn[0], turn[1], turn[2], turn[3]));
        transform.SetLocalScale(Vector3f(scale[0], scale[1], scale[2]));
        return true;
    }

    bool Objects(const json& root)
    {
        const json& objects = List(root, "objects");
        if (!objects.is_array())
            return m_Description.Fail("objects", "must be a list");
        for (size_t i = 0; i < objects.size(); ++i)
            if (!GameObjectFrom(objects[i], "objects[" + std::to_string(i) + "]"))
                return false;
        return true;
    }

    // The script component of entry's "script" on the object, its "fields" set once every object
    // and asset exists, so that a field can name any of them.
    bool ScriptFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        auto found = entry["script"].is_string() ? m_Scripts.find(entry["script"].get<std::string>()) : m_Scripts.end();
        if (found == m_Scripts.end())
            return m_Description.Fail(where + ".script", "must name a class of the description's scripts");
        auto* behaviour = SceneObject<MonoBehaviour>(kMemBaseObject);
        gameObject.AddComponentRaw(*behaviour);
        behaviour->SetScript(found->second.object->GetInstanceID(), nullptr);
        behaviour->SetEnabled(true);
        if (!behaviour->GetInstance())
            return m_Description.Fail(where + ".script", "'" + entry["script"].get<std::string>() +
                                                             "' is no script component class the tool can make");
        m_FieldValues.push_back({behaviour, entry.contains("fields") ? entry["fields"] : json::object(),
                                 where + ".fields", m_InPrefab});
        return true;
    }

    // The project's layers, numbered from the first project layer in their order; registered in the
    // process's name tables (as the main data's tag manager registers them when read), so that an
    // object's "layer" is checked against the names the application will know.
    bool Layers(const json& root, FirstScene& scene)
    {
        if (!root.contains("layers"))
        {
            if (TagManager::LayerNameToIndex("Default") < 0)
                TagManager::RegisterDefaultTagsAndLayers();
            return true;
        }
        const json& layers = root["layers"];
        if (!layers.is_array() || layers.size() > size_t(kLayerCount - kFirstProjectLayer))
            return m_Description.Fail("layers", "must be a list of at most " +
                                                    std::to_string(kLayerCount - kFirstProjectLayer) + " names");
        TagManager::RegisterDefaultTagsAndLayers();
        for (size_t i = 0; i < layers.size(); ++i)
        {
            const std::string where = "layers[" + std::to_string(i) + "]";
            if (!layers[i].is_string() || layers[i].get<std::string>().empty())
                return m_Description.Fail(where, "must be a name");
            const std::string name = layers[i].get<std::string>();
            if (TagManager::LayerNameToIndex(name) >= 0)
                return m_Description.Fail(where, "names a layer twice or a built-in layer, got \"" + name + "\"");
            TagManager::RegisterLayer(kFirstProjectLayer + int(i), name);
            scene.layers.push_back(name);
        }
        return true;
    }

    bool LayerFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        const int layer = entry.is_string() ? TagManager::LayerNameToIndex(entry.get<std::string>()) : -1;
        if (layer < 0)
            return m_Description.Fail(where, "must name a built-in layer or one of the description's layers, got " +
                                                 entry.dump());
        gameObject.SetLayer(unsigned(layer));
        return true;
    }

    bool GameObjectFrom(const json& entry, const std::string& where, Transform* parent = nullptr)
    {
        std::string name;
        if (!m_Description.Text(entry, "name", where, name))
            return false;
        auto* gameObject = SceneObject<Corva::GameObject>(kMemBaseObject);
        gameObject->ResetToDefaults();
        gameObject->SetName(name.c_str());
        gameObject->SetActiveFlag(true);
        m_GameObjects.push_back(gameObject);
        auto* transform = SceneObject<Transform>(kMemBaseObject);
        transform->ResetToDefaults();
        gameObject->AddComponentInternal(*transform);
        if (!Placement(entry, where, *transform))
            return false;
        if (parent)
        {
            transform->SetParentInternal(parent);
            parent->GetChildrenInternal().push_back(CachedRef<Transform>(transform));
        }
        if (entry.contains("mainCamera"))
        {
            if (!entry["mainCamera"].is_boolean())
                return m_Description.Fail(where + ".mainCamera", "must be true or false");
            if (entry["mainCamera"].get<bool>())
                gameObject->SetTag(kMainCameraTagNumber);
        }
        if (entry.contains("layer") && !LayerFrom(entry["layer"], where + ".layer", *gameObject))
            return false;
        if (entry.contains("camera") && !CameraFrom(entry["camera"], where + ".camera", *gameObject))
            return false;
        if (entry.contains("light") && !LightFrom(entry["light"], where + ".light", *gameObject))
            return false;
        if (entry.contains("mesh") && !RendererFrom(entry, where, *gameObject))
            return false;
        if (entry.contains("guiText") && !GUITextFrom(entry["guiText"], where + ".guiText", *gameObject))
            return false;
        if (entry.contains("guiTexture") && !GUITextureFrom(entry["guiTexture"], where + ".guiTexture", *gameObject))
            return false;
        if (entry.contains("lineRenderer") &&
            !LineRendererFrom(entry["lineRenderer"], where + ".lineRenderer", *gameObject))
            return false;
        if (entry.contains("collider") && !ColliderFrom(entry["collider"], where + ".collider", *gameObject))
            return false;
        if (entry.contains("terrain") && !TerrainSettingsChecked(entry["terrain"], where + ".terrain"))
            return false;
        if (entry.contains("rigidbody") && !RigidbodyFrom(entry["rigidbody"], where + ".rigidbody", *gameObject))
            return false;
        if (entry.contains("hingeJoint") && !HingeJointFrom(entry["hingeJoint"], where + ".hingeJoint", *gameObject))
            return false;
        if (entry.contains("cloth") &&
            !ClothFrom(entry["cloth"], where + ".cloth", *gameObject, transform->GetLocalPosition()))
            return false;
        if (entry.contains("collider2D") && !Collider2DFrom(entry["collider2D"], where + ".collider2D", *gameObject))
            return false;
        if (entry.contains("rigidbody2D") && !Rigidbody2DFrom(entry["rigidbody2D"], where + ".rigidbody2D", *gameObject))
            return false;
        if (entry.contains("audioListener"))
        {
            if (!entry["audioListener"].is_boolean())
                return m_Description.Fail(where + ".audioListener", "must be true or false");
            if (entry["audioListener"].get<bool>())
            {
                auto* listener = SceneObject<AudioListener>(kMemAudio);
                listener->ResetToDefaults();
                gameObject->AddComponentInternal(*listener);
                listener->SetEnabled(true);
            }
        }
        if (entry.contains("audioSource") && !AudioSourceFrom(entry["audioSource"], where + ".audioSource", *gameObject))
            return false;
        // The filters act in the order they are listed here: low-pass, then echo.
        if (entry.contains("lowPassFilter") &&
            !LowPassFilterFrom(entry["lowPassFilter"], where + ".lowPassFilter", *gameObject))
            return false;
        if (entry.contains("echoFilter") && !EchoFilterFrom(entry["echoFilter"], where + ".echoFilter", *gameObject))
            return false;
        if (entry.contains("animator") && !AnimatorFrom(entry["animator"], where + ".animator", *gameObject))
            return false;
        if (entry.contains("animation") && !AnimationFrom(entry["animation"], where + ".animation", *gameObject))
            return false;
        if (entry.contains("navMeshAgent") && !NavMeshAgentFrom(entry["navMeshAgent"], where + ".navMeshAgent", *gameObject))
            return false;
        if (entry.contains("navMeshObstacle") &&
            !NavMeshObstacleFrom(entry["navMeshObstacle"], where + ".navMeshObstacle", *gameObject))
            return false;
        if (entry.contains("script") && !ScriptFrom(entry, where, *gameObject))
            return false;
        else if (!entry.contains("script") && entry.contains("fields"))
            return m_Description.Fail(where + ".fields", "needs a \"script\" to be the fields of");
        // Further script components of the object, each {"script": class, "fields": {...}}, added
        // after the one of "script" in their order.
        if (entry.contains("scripts"))
        {
            const json& scripts = entry["scripts"];
            if (!scripts.is_array())
                return m_Description.Fail(where + ".scripts", "must be a list of {\"script\": class, \"fields\": {...}}");
            for (size_t i = 0; i < scripts.size(); ++i)
            {
                const std::string at = where + ".scripts[" + std::to_string(i) + "]";
                if (!scripts[i].is_object() || !scripts[i].contains("script"))
                    return m_Description.Fail(at, "must be {\"script\": class, \"fields\": {...}}");
                if (!ScriptFrom(scripts[i], at, *gameObject))
                    return false;
            }
        }
        if (entry.contains("children"))
        {
            const json& children = entry["children"];
            if (!children.is_array())
                return m_Description.Fail(where + ".children", "must be a list of objects");
            for (size_t i = 0; i < children.size(); ++i)
                if (!GameObjectFrom(children[i], where + ".children[" + std::to_string(i) + "]", transform))
                    return false;
        }
        if (entry.contains("skinnedMesh") && !SkinnedMeshFrom(entry["skinnedMesh"], where + ".skinnedMesh", *gameObject))
            return false;
        return true;
    }


    // The world height of a terrain description's formula at (x, z) from the terrain's corner:
    // base + w * sum of amplitude * sin(2 pi x / wavelength x) * sin(2 pi z / wavelength z), where
    // w rises smoothly from 0 within the flat patch's radius of its centre to 1 at twice that.
    struct HeightFormula
    {
        float base = 0;
        struct Wave
        {
            float amplitude, wavelengthX, wavelengthZ;
        };
        std::vector<Wave> waves;
        bool flat = false;
        float flatX = 0, flatZ = 0, flatRadius = 0;

        double At(double x, double z) const
        {
            double weight = 1.0;
            if (flat)
            {
                const double d = std::hypot(x - flatX, z - flatZ);
                const double t = std::clamp((d - flatRadius) / flatRadius, 0.0, 1.0);
                weight = t * t * (3.0 - 2.0 * t);
            }
            double sum = 0.0;
            for (const Wave& wave : waves)
                sum += wave.amplitude * std::sin(2.0 * kPi * x / wave.wavelengthX) *
                       std::sin(2.0 * kPi * z / wave.wavelengthZ);
            return base + weight * sum;
        }
        static constexpr double kPi = 3.14159265358979323846;
    };

    bool FormulaFrom(const json& entry, const std::string& where, HeightFormula& formula)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        if (!OptionalNumber(entry, "base", where, formula.base))
            return false;
        if (entry.contains("waves"))
        {
            const json& waves = entry["waves"];
            if (!waves.is_array())
                return m_Description.Fail(where + ".waves", "must be a list");
            for (size_t i = 0; i < waves.size(); ++i)
            {
                const std::string at = where + ".waves[" + std::to_string(i) + "]";
                float amplitude = 0, lengths[2];
                if (!m_Description.Number(waves[i], "amplitude", at, amplitude) || !waves[i].contains("wavelength") ||
                    !m_Description.Floats(waves[i]["wavelength"], at + ".wavelength", 2, lengths))
                    return m_Description.Fail(at, "needs an amplitude and a wavelength [x, z]");
                if (!(lengths[0] > 0) || !(lengths[1] > 0))
                    return m_Description.Fail(at + ".wavelength", "must be above 0");
                formula.waves.push_back({amplitude, lengths[0], lengths[1]});
            }
        }
        if (entry.contains("flat"))
        {
            const json& flat = entry["flat"];
            float center[2];
            if (!flat.is_object() || !flat.contains("center") ||
                !m_Description.Floats(flat["center"], where + ".flat.center", 2, center) ||
                !m_Description.Number(flat, "radius", where + ".flat", formula.flatRadius))
                return m_Description.Fail(where + ".flat", "needs a center [x, z] and a radius");
            if (!(formula.flatRadius > 0))
                return m_Description.Fail(where + ".flat.radius", "must be above 0");
            formula.flat = true;
            formula.flatX = center[0];
            formula.flatZ = center[1];
        }
        return true;
    }

    // Terrain assets: a heightmap of 16 x 2^levels + 1 samples a side from the height formula, with
    // its patch errors and bounds, splat layers of the description's textures with their alpha maps
    // (the first layer at full weight) and tree prototypes of its prefabs.
    bool Terrains(const json& root)
    {
        const json& terrains = List(root, "terrains");
        if (!terrains.is_array())
            return m_Description.Fail("terrains", "must be a list");
        for (size_t i = 0; i < terrains.size(); ++i)
        {
            const std::string where = "terrains[" + std::to_string(i) + "]";
            const json& entry = terrains[i];
            std::string name;
            float levels = 0, scale[3];
            if (!entry.is_object() || !m_Description.Text(entry, "name", where, name) ||
                !m_Description.Number(entry, "levels", where, levels) || !entry.contains("scale") ||
                !m_Description.Floats(entry["scale"], where + ".scale", 3, scale))
                return m_Description.Fail(where, "needs a name, levels and a scale [x, y, z]");
            if (levels != std::floor(levels) || levels < 0 || levels > 8)
                return m_Description.Fail(where + ".levels", "must be a whole number of 0 to 8");
            if (!(scale[0] > 0) || !(scale[1] > 0) || !(scale[2] > 0))
                return m_Description.Fail(where + ".scale", "must be above 0 on every axis");
            HeightFormula formula;
            if (entry.contains("height") && !FormulaFrom(entry["height"], where + ".height", formula))
                return false;
            auto* terrain = Asset<TerrainData>(kMemTerrain);
            terrain->SetName(name.c_str());
            const int level = int(levels);
            const int side = 16 * (1 << level) + 1;
            Heightmap& heightmap = terrain->GetHeightmap();
            heightmap.SetResolution(side, side, level, Vector3f(scale[0], scale[1], scale[2]));
            for (int x = 0; x < side; ++x)
                for (int z = 0; z < side; ++z)
                {
                    const double h = formula.At(double(scale[0]) * x, double(scale[2]) * z) / double(scale[1]);
                    heightmap.GetHeights()[size_t(z) + size_t(x) * size_t(side)] =
                        SInt16(std::lround(std::clamp(h, -1.0, 1.0) * 32766.0));
                }
            heightmap.RecomputePatchErrorsAndBounds();
            SplatDatabase& splats = terrain->GetSplatDatabase();
            float alphamap = 64, basemap = 64;
            if (!OptionalNumber(entry, "alphamapResolution", where, alphamap) ||
                !OptionalNumber(entry, "basemapResolution", where, basemap))
                return false;
            if (alphamap < 1 || alphamap > 2048 || basemap < 1 || basemap > 2048)
                return m_Description.Fail(where, "alpha map and basemap resolutions must lie in 1..2048");
            splats.SetAlphamapResolution(int(alphamap));
            splats.SetBaseMapResolution(int(basemap));
            const json& layers = List(entry, "splats");
            for (size_t s = 0; s < layers.size(); ++s)
            {
                const std::string at = where + ".splats[" + std::to_string(s) + "]";
                auto found = layers[s].contains("texture") && layers[s]["texture"].is_string()
                                 ? m_Textures.find(layers[s]["texture"].get<std::string>())
                                 : m_Textures.end();
                if (found == m_Textures.end())
                    return m_Description.Fail(at + ".texture", "must name a texture of the description");
                SplatPrototype layer;
                layer.texture = PPtr<Texture2D>(found->second->GetInstanceID());
                float size[2] = {15, 15}, offset[2] = {0, 0};
                if ((layers[s].contains("tileSize") && !m_Description.Floats(layers[s]["tileSize"], at + ".tileSize", 2, size)) ||
                    (layers[s].contains("tileOffset") &&
                     !m_Description.Floats(layers[s]["tileOffset"], at + ".tileOffset", 2, offset)))
                    return false;
                if (!(size[0] > 0) || !(size[1] > 0))
                    return m_Description.Fail(at + ".tileSize", "must be above 0");
                layer.tileSize = Vector2f(size[0], size[1]);
                layer.tileOffset = Vector2f(offset[0], offset[1]);
                splats.GetSplatPrototypes().push_back(layer);
            }
            // The alpha maps, four layers each: the first layer at full weight. The application makes
            // missing ones only outside a threaded load, so the asset brings its own.
            const size_t maps = (splats.GetSplatPrototypes().size() + 3) / 4;
            for (size_t m = 0; m < maps; ++m)
            {
                auto* alpha = Asset<Texture2D>(kMemTexture);
                alpha->SetName(("SplatAlpha " + std::to_string(m)).c_str());
                const int side = int(alphamap);
                if (!alpha->InitTexture(side, side, kTexFormatARGB32, 1, 1))
                    return m_Description.Fail(where, "could not make its alpha map");
                ImageReference image;
                if (!alpha->GetImageReference(&image, 0, 0))
                    return m_Description.Fail(where, "could not fill its alpha map");
                // ARGB32: alpha, red, green, blue.
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x)
                    {
                        UInt8* pixel = image.GetRowPtr(y) + 4 * x;
                        pixel[0] = 0;
                        pixel[1] = m == 0 ? 255 : 0;
                        pixel[2] = 0;
                        pixel[3] = 0;
                    }
                alpha->RebuildMipMap();
                alpha->SetWrapMode(1);
                splats.GetAlphaTextures().push_back(PPtr<Texture2D>(alpha->GetInstanceID()));
            }
            TreeDatabase& trees = terrain->GetTreeDatabase();
            const json& prototypes = List(entry, "treePrototypes");
            for (size_t t = 0; t < prototypes.size(); ++t)
            {
                const std::string at = where + ".treePrototypes[" + std::to_string(t) + "]";
                auto found = prototypes[t].contains("prefab") && prototypes[t]["prefab"].is_string()
                                 ? m_Prefabs.find(prototypes[t]["prefab"].get<std::string>())
                                 : m_Prefabs.end();
                if (found == m_Prefabs.end())
                    return m_Description.Fail(at + ".prefab", "must name a prefab of the description");
                TreePrototype prototype;
                prototype.prefab = PPtr<Corva::GameObject>(found->second->GetInstanceID());
                trees.GetTreePrototypes().push_back(prototype);
            }
            const json& instances = List(entry, "trees");
            for (size_t t = 0; t < instances.size(); ++t)
            {
                const std::string at = where + ".trees[" + std::to_string(t) + "]";
                float position[3];
                float prototype = 0;
                if (!instances[t].contains("position") ||
                    !m_Description.Floats(instances[t]["position"], at + ".position", 3, position) ||
                    !OptionalNumber(instances[t], "prototype", at, prototype))
                    return false;
                if (prototype != std::floor(prototype) || prototype < 0 || prototype >= float(prototypes.size()))
                    return m_Description.Fail(at + ".prototype", "must be the index of a tree prototype");
                TreeInstance tree;
                tree.position = Vector3f(position[0], position[1], position[2]);
                tree.index = int(prototype);
                if (!OptionalNumber(instances[t], "widthScale", at, tree.widthScale) ||
                    !OptionalNumber(instances[t], "heightScale", at, tree.heightScale))
                    return false;
                trees.GetInstances().push_back(tree);
            }
            if (entry.contains("treeGrid") &&
                !TreeGridFrom(entry["treeGrid"], where + ".treeGrid", prototypes.size(), heightmap, trees))
                return false;
            if (entry.contains("details") && !DetailsFrom(entry["details"], where + ".details", terrain->GetDetailDatabase()))
                return false;
            if (!m_Terrains.insert({name, terrain}).second)
                return m_Description.Fail(where + ".name", "must be a name no other terrain has, got '" + name + "'");
        }
        return true;
    }

    // Rows of trees: count[0] x count[1] of one prototype evenly from "from" to "to" (normalised
    // x and z over the terrain), standing on the heightmap, all of one width and height scale.
    bool TreeGridFrom(const json& grid, const std::string& where, size_t prototypeCount, const Heightmap& heightmap,
                      TreeDatabase& trees)
    {
        float from[2], to[2], count[2], prototype = 0, width = 1, height = 1;
        if (!grid.is_object() || !grid.contains("from") || !grid.contains("to") || !grid.contains("count") ||
            !m_Description.Floats(grid["from"], where + ".from", 2, from) ||
            !m_Description.Floats(grid["to"], where + ".to", 2, to) ||
            !m_Description.Floats(grid["count"], where + ".count", 2, count))
            return m_Description.Fail(where, "needs from [x, z], to [x, z] and count [columns, rows]");
        if (!OptionalNumber(grid, "prototype", where, prototype) || !OptionalNumber(grid, "widthScale", where, width) ||
            !OptionalNumber(grid, "heightScale", where, height))
            return false;
        if (prototype != std::floor(prototype) || prototype < 0 || prototype >= float(prototypeCount))
            return m_Description.Fail(where + ".prototype", "must be the index of a tree prototype");
        for (int axis = 0; axis < 2; ++axis)
        {
            if (count[axis] != std::floor(count[axis]) || count[axis] < 1 || count[axis] > 200)
                return m_Description.Fail(where + ".count", "must be whole numbers of 1 to 200");
            if (!(from[axis] >= 0 && from[axis] <= 1 && to[axis] >= 0 && to[axis] <= 1))
                return m_Description.Fail(where, "from and to must lie on the terrain (0..1)");
        }
        const int columns = int(count[0]), rows = int(count[1]);
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
            {
                TreeInstance tree;
                const float u = columns > 1 ? float(column) / float(columns - 1) : 0.0f;
                const float v = rows > 1 ? float(row) / float(rows - 1) : 0.0f;
                const float x = from[0] + (to[0] - from[0]) * u, z = from[1] + (to[1] - from[1]) * v;
                tree.position = Vector3f(x, heightmap.GetInterpolatedHeight(x, z) / heightmap.GetSize().y, z);
                tree.index = int(prototype);
                tree.widthScale = width;
                tree.heightScale = height;
                trees.GetInstances().push_back(tree);
            }
        return true;
    }

    // One grass layer of the description's texture: patchCount x patchCount patches of samples x
    // samples counts, "count" in every sample inside each area (normalised from/to over the
    // terrain) and none elsewhere.
    bool DetailsFrom(const json& details, const std::string& where, DetailDatabase& database)
    {
        float patchCount = 4, samples = 8, width[2] = {1, 1}, height[2] = {1, 1}, healthy[4] = {255, 255, 255, 255},
              dry[4] = {255, 255, 255, 255};
        if (!details.is_object() || !details.contains("texture") || !details["texture"].is_string())
            return m_Description.Fail(where + ".texture", "must name a texture of the description");
        auto texture = m_Textures.find(details["texture"].get<std::string>());
        if (texture == m_Textures.end())
            return m_Description.Fail(where + ".texture", "must name a texture of the description");
        if (!OptionalNumber(details, "patchCount", where, patchCount) || !OptionalNumber(details, "samples", where, samples) ||
            (details.contains("width") && !m_Description.Floats(details["width"], where + ".width", 2, width)) ||
            (details.contains("height") && !m_Description.Floats(details["height"], where + ".height", 2, height)) ||
            (details.contains("healthyColor") &&
             !m_Description.Floats(details["healthyColor"], where + ".healthyColor", 4, healthy)) ||
            (details.contains("dryColor") && !m_Description.Floats(details["dryColor"], where + ".dryColor", 4, dry)))
            return false;
        if (patchCount != std::floor(patchCount) || patchCount < 1 || patchCount > 64 || samples != std::floor(samples) ||
            samples < 1 || samples > 64)
            return m_Description.Fail(where, "patchCount and samples must be whole numbers of 1 to 64");
        DetailPrototype prototype;
        prototype.prototypeTexture = PPtr<Texture2D>(texture->second->GetInstanceID());
        prototype.renderMode = DetailDatabase::kBillboardGrass;
        prototype.minWidth = width[0];
        prototype.maxWidth = width[1];
        prototype.minHeight = height[0];
        prototype.maxHeight = height[1];
        prototype.healthyColor = ColorRGBAf(healthy[0] / 255, healthy[1] / 255, healthy[2] / 255, healthy[3] / 255);
        prototype.dryColor = ColorRGBAf(dry[0] / 255, dry[1] / 255, dry[2] / 255, dry[3] / 255);
        database.GetDetailPrototypes().push_back(std::move(prototype));
        const int n = int(patchCount), side = int(samples), grid = n * side;
        database.SetPatchLayout(n, side);
        database.GetPatches().assign(size_t(n) * size_t(n), DetailPatch());
        const json& areas = List(details, "areas");
        for (size_t a = 0; a < areas.size(); ++a)
        {
            const std::string at = where + ".areas[" + std::to_string(a) + "]";
            float from[2], to[2], count = 1;
            if (!areas[a].is_object() || !areas[a].contains("from") || !areas[a].contains("to") ||
                !m_Description.Floats(areas[a]["from"], at + ".from", 2, from) ||
                !m_Description.Floats(areas[a]["to"], at + ".to", 2, to) || !OptionalNumber(areas[a], "count", at, count))
                return m_Description.Fail(at, "needs from [x, z] and to [x, z]");
            if (count != std::floor(count) || count < 0 || count > 255)
                return m_Description.Fail(at + ".count", "must be a whole number of 0 to 255");
            // Sample (gx, gz) of the terrain's grid is inside when its cell's centre is.
            for (int gz = 0; gz < grid; ++gz)
                for (int gx = 0; gx < grid; ++gx)
                {
                    const float u = (float(gx) + 0.5f) / float(grid), v = (float(gz) + 0.5f) / float(grid);
                    if (u < from[0] || u > to[0] || v < from[1] || v > to[1])
                        continue;
                    DetailPatch& patch = database.GetPatches()[size_t(gx / side) + size_t(gz / side) * size_t(n)];
                    if (patch.numberOfObjects.empty())
                    {
                        patch.layerIndices.push_back(0);
                        patch.numberOfObjects.resize_initialized(size_t(side) * size_t(side), 0);
                    }
                    patch.numberOfObjects[size_t(gz % side) * size_t(side) + size_t(gx % side)] = UInt8(count);
                }
        }
        return true;
    }

    // The settings the terrain component would keep; this system has none, so they are only
    // checked here and read by the program that registers the scene's terrains.
    bool TerrainSettingsChecked(const json& entry, const std::string& where)
    {
        if (!entry.is_object() || !entry.contains("data") || !entry["data"].is_string() ||
            m_Terrains.find(entry["data"].get<std::string>()) == m_Terrains.end())
            return m_Description.Fail(where + ".data", "must name a terrain of the description");
        for (const char* key : {"pixelError", "basemapDistance", "lodLimit", "billboardStartDistance", "treeDistance",
                                "crossFadeLength", "detailDistance", "detailDensity"})
        {
            float value = 0;
            if (!OptionalNumber(entry, key, where, value))
                return false;
        }
        return true;
    }

    // Game object hierarchies kept as assets, for scripts to load and copy; the root of each is
    // the prefab its name gives.
    bool Prefabs(const json& root)
    {
        const json& prefabs = List(root, "prefabs");
        if (!prefabs.is_array())
            return m_Description.Fail("prefabs", "must be a list");
        for (size_t i = 0; i < prefabs.size(); ++i)
        {
            const std::string where = "prefabs[" + std::to_string(i) + "]";
            const size_t first = m_GameObjects.size();
            m_InPrefab = true;
            const bool built = GameObjectFrom(prefabs[i], where);
            m_InPrefab = false;
            if (!built)
                return false;
            const std::string name = m_GameObjects[first]->GetName();
            if (!m_Prefabs.insert({name, m_GameObjects[first]}).second)
                return m_Description.Fail(where + ".name", "must be a name no other prefab has, got '" + name + "'");
        }
        return true;
    }

    // Every script component gets its fields: those the description gives, the class's own
    // values for the rest (the engine writes them all).
    bool ScriptFieldValues()
    {
        for (const PendingFields& pending : m_FieldValues)
        {
            // An asset cannot hold a reference into a scene: a prefab's fields name assets only.
            auto lookup = [&](const std::string& name) {
                std::vector<Object*> named;
                for (const PendingObject& asset : m_Assets)
                    if (name == asset.object->GetName())
                        named.push_back(asset.object);
                if (!pending.inPrefab)
                    for (const PendingObject& object : m_SceneObjects)
                        if (name == object.object->GetName())
                            named.push_back(object.object);
                return named;
            };
            std::string path, error;
            if (!SetScriptFields(*pending.behaviour, pending.fields, lookup, path, error))
                return m_Description.Fail(pending.where + (path.empty() ? "" : "." + path), error);
        }
        return true;
    }

    // The host starts with the first script, on every assembly the description names.
    bool StartScripts(const json& root, const std::string& where)
    {
        std::vector<std::string> names = {"CorvaEngine.dll", "CorvaEditor.dll"};
        auto add = [&](const json& name) {
            if (name.is_string() && std::find(names.begin() + 2, names.end(), name.get<std::string>()) == names.end())
                names.push_back(name.get<std::string>());
        };
        for (const json& script : List(root, "scripts"))
            if (script.is_object() && script.contains("assembly"))
                add(script["assembly"]);
        if (List(root, "assemblies").is_array())
            for (const json& assembly : List(root, "assemblies"))
                add(assembly);
        std::string error;
        if (!StartToolScriptHost((m_Bundle / "Data").string(), names, error))
            return m_Description.Fail(where, error);
        return true;
    }

    bool CameraFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        float fov = 0, nearClip = 0, farClip = 0, clear[4];
        if (!m_Description.Number(entry, "fieldOfView", where, fov) || !m_Description.Number(entry, "near", where, nearClip) ||
            !m_Description.Number(entry, "far", where, farClip) || !entry.contains("clearColor") ||
            !m_Description.Floats(entry["clearColor"], where + ".clearColor", 4, clear))
            return m_Description.Fail(where, "needs fieldOfView, near, far and clearColor");
        auto* camera = SceneObject<Camera>(kMemRenderer);
        camera->ResetToDefaults();
        gameObject.AddComponentInternal(*camera);
        // Orthographic when asked, or when only its size is given; the size is half the view's height
        // in world units, and the field of view is then unused.
        bool orthographic = entry.contains("orthographicSize");
        if (!OptionalFlag(entry, "orthographic", where, orthographic))
            return false;
        camera->SetOrthographic(orthographic);
        if (entry.contains("orthographicSize"))
        {
            float size = 0;
            if (!m_Description.Number(entry, "orthographicSize", where, size) || !(size > 0))
                return m_Description.Fail(where + ".orthographicSize", "must be a number above 0");
            camera->SetOrthographicSize(size);
        }
        camera->SetFov(fov);
        camera->SetNear(nearClip);
        camera->SetFar(farClip);
        camera->SetClearFlags(kCameraClearSolidColor);
        camera->SetBackgroundColor(ColorRGBAf(clear[0], clear[1], clear[2], clear[3]));
        // A camera drawn over another (the room's sprite camera) clears only depth and comes later.
        bool depthOnly = false;
        if (!OptionalFlag(entry, "clearDepthOnly", where, depthOnly))
            return false;
        if (depthOnly)
            camera->SetClearFlags(kCameraClearDepthOnly);
        if (entry.contains("depth"))
        {
            float depth = 0;
            if (!m_Description.Number(entry, "depth", where, depth))
                return false;
            camera->SetDepth(depth);
        }
        camera->SetEnabled(true);
        if (entry.contains("guiLayer"))
        {
            if (!entry["guiLayer"].is_boolean())
                return m_Description.Fail(where + ".guiLayer", "must be true or false");
            if (entry["guiLayer"].get<bool>())
            {
                auto* layer = SceneObject<GUILayer>(kMemBaseObject);
                layer->ResetToDefaults();
                gameObject.AddComponentInternal(*layer);
                layer->SetEnabled(true);
            }
        }
        return true;
    }

    // A whole number in [low, high], given as a JSON number.
    bool WholeNumber(const json& parent, const char* key, const std::string& where, int low, int high, int& out)
    {
        float value = 0;
        if (!m_Description.Number(parent, key, where, value))
            return false;
        const int whole = FloatToIntSaturated(value);
        if ((float)whole != value || whole < low || whole > high)
            return m_Description.Fail(where + "." + key, "must be a whole number from " + std::to_string(low) + " to " +
                                                            std::to_string(high) + ", got " + parent[key].dump());
        out = whole;
        return true;
    }

    // The text element: its text in the built-in font at a size, with a colour (0-1 per channel),
    // an anchor (0-8), an alignment (0-2) and a pixel offset from the object's viewport position.
    bool GUITextFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        std::string text;
        int fontSize = 0, anchor = 0, alignment = 0;
        float color[4] = {1, 1, 1, 1}, offset[2] = {0, 0};
        if (!m_Description.Text(entry, "text", where, text) ||
            !WholeNumber(entry, "fontSize", where, 0, 500, fontSize) ||
            !WholeNumber(entry, "anchor", where, 0, 8, anchor) || !WholeNumber(entry, "alignment", where, 0, 2, alignment))
            return false;
        if (!entry.contains("color") || !m_Description.Floats(entry["color"], where + ".color", 4, color))
            return m_Description.Fail(where + ".color", "must be a list of 4 numbers");
        if (!entry.contains("pixelOffset") || !m_Description.Floats(entry["pixelOffset"], where + ".pixelOffset", 2, offset))
            return m_Description.Fail(where + ".pixelOffset", "must be a list of 2 numbers");
        auto* element = SceneObject<GUIText>(kMemBaseObject);
        element->ResetToDefaults();
        gameObject.AddComponentInternal(*element);
        element->SetText(text);
        element->SetFontSize(fontSize);
        element->SetColor(ColorRGBAfToRGBA32(ColorRGBAf(color[0], color[1], color[2], color[3])));
        element->SetAnchor(anchor);
        element->SetAlignment(alignment);
        element->SetPixelOffset(Vector2f(offset[0], offset[1]));
        element->SetEnabled(true);
        return true;
    }

    // The texture element: a texture of the description drawn at the pixel inset (x, y, width,
    // height) from the object's viewport position, tinted by a colour (0.5 shows it as it is).
    bool GUITextureFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        std::string textureName;
        float color[4] = {0.5f, 0.5f, 0.5f, 0.5f}, inset[4] = {0, 0, 0, 0};
        if (!m_Description.Text(entry, "texture", where, textureName))
            return false;
        auto texture = m_Textures.find(textureName);
        if (texture == m_Textures.end())
            return m_Description.Fail(where + ".texture", "must name a texture of the description, got '" + textureName + "'");
        if (entry.contains("color") && !m_Description.Floats(entry["color"], where + ".color", 4, color))
            return false;
        if (!entry.contains("pixelInset") || !m_Description.Floats(entry["pixelInset"], where + ".pixelInset", 4, inset))
            return m_Description.Fail(where + ".pixelInset", "must be a list of 4 numbers");
        auto* element = SceneObject<GUITexture>(kMemBaseObject);
        element->ResetToDefaults();
        gameObject.AddComponentInternal(*element);
        element->SetTexture(texture->second);
        element->SetColor(ColorRGBAf(color[0], color[1], color[2], color[3]));
        element->SetPixelInset(Rectf(inset[0], inset[1], inset[2], inset[3]));
        element->SetEnabled(true);
        return true;
    }

    bool LightFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        std::string type;
        float color[4], intensity = 0;
        if (!m_Description.Text(entry, "type", where, type) ||
            !m_Description.Floats(entry.contains("color") ? entry["color"] : json(), where + ".color", 4, color) ||
            !m_Description.Number(entry, "intensity", where, intensity))
            return false;
        if (type != "directional")
            return m_Description.Fail(where + ".type", "must be \"directional\", got \"" + type + "\"");
        auto* light = SceneObject<Light>(kMemRenderer);
        light->ResetToDefaults();
        gameObject.AddComponentInternal(*light);
        light->SetType(kLightDirectional);
        light->SetColor(ColorRGBAf(color[0], color[1], color[2], color[3]));
        light->SetIntensity(intensity);
        light->SetEnabled(true);
        return true;
    }

    bool RendererFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        std::string kind, materialName;
        if (!m_Description.Text(entry, "mesh", where, kind) || !m_Description.Text(entry, "material", where, materialName))
            return false;
        auto material = m_Materials.find(materialName);
        if (material == m_Materials.end())
            return m_Description.Fail(where + ".material", "must name a material of the description, got '" + materialName + "'");
        if (kind == "none")
        {
            // A sprite makes its own mesh and destroys the one its filter held at start: it gets the
            // renderer and the material only, so that no shared mesh is lost with it.
            AddRendererWithMaterial(*SceneObject<MeshRenderer>(kMemRenderer), gameObject, *material->second);
            return true;
        }
        if (kind == "empty")
        {
            // A sprite text fills the filter it finds with a mesh of its own.
            gameObject.AddComponentInternal(*SceneObject<MeshFilter>(kMemRenderer));
            AddRendererWithMaterial(*SceneObject<MeshRenderer>(kMemRenderer), gameObject, *material->second);
            return true;
        }
        Mesh*& mesh = m_Meshes[kind];
        if (mesh == nullptr)
        {
            mesh = Asset<Mesh>(kMemGeometry);
            mesh->SetName(kind.c_str());
            if (!FillSampleMesh(*mesh, kind))
                return m_Description.Fail(where + ".mesh", "must be \"cube\", \"sphere\", \"quad\", \"capsule\", \"none\", \"empty\" or a mesh of \"meshes\", got \"" + kind + "\"");
        }
        auto* filter = SceneObject<MeshFilter>(kMemRenderer);
        gameObject.AddComponentInternal(*filter);
        filter->SetSharedMesh(PPtr<Mesh>(mesh));
        AddRendererWithMaterial(*SceneObject<MeshRenderer>(kMemRenderer), gameObject, *material->second);
        return true;
    }

    bool LineRendererFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        std::string materialName;
        float startWidth = 0, endWidth = 0, startColor[4], endColor[4];
        if (!m_Description.Text(entry, "material", where, materialName) ||
            !m_Description.Number(entry, "startWidth", where, startWidth) ||
            !m_Description.Number(entry, "endWidth", where, endWidth) ||
            !m_Description.Floats(entry.contains("startColor") ? entry["startColor"] : json(), where + ".startColor", 4,
                                  startColor) ||
            !m_Description.Floats(entry.contains("endColor") ? entry["endColor"] : json(), where + ".endColor", 4,
                                  endColor))
            return false;
        auto material = m_Materials.find(materialName);
        if (material == m_Materials.end())
            return m_Description.Fail(where + ".material", "must name a material of the description, got '" + materialName + "'");
        const json positions = entry.contains("positions") ? entry["positions"] : json();
        if (!positions.is_array())
            return m_Description.Fail(where + ".positions", "must be a list of [x, y, z] points");
        std::vector<Vector3f> points;
        for (size_t i = 0; i < positions.size(); ++i)
        {
            float p[3];
            if (!m_Description.Floats(positions[i], where + ".positions[" + std::to_string(i) + "]", 3, p))
                return false;
            points.push_back(Vector3f(p[0], p[1], p[2]));
        }
        bool worldSpace = true;
        if (!Flag(entry, "useWorldSpace", where, worldSpace))
            return false;
        auto* line = SceneObject<LineRenderer>(kMemRenderer);
        line->ResetToDefaults();
        gameObject.AddComponentInternal(*line);
        line->ResetWithContext();
        line->SetMaterialCount(1);
        line->SetMaterialEntry(PPtr<Corva::Material>(material->second), 0);
        line->SetPositions(points.data(), points.size());
        line->SetUseWorldSpace(worldSpace);
        LineParameters& parameters = line->GetParameters();
        parameters.startWidth = startWidth;
        parameters.endWidth = endWidth;
        parameters.startColor = ColorRGBAfToRGBA32(ColorRGBAf(startColor[0], startColor[1], startColor[2], startColor[3]));
        parameters.endColor = ColorRGBAfToRGBA32(ColorRGBAf(endColor[0], endColor[1], endColor[2], endColor[3]));
        line->SetEnabled(true);
        return true;
    }

    // A flag that is absent keeps its default.
    bool Flag(const json& parent, const char* key, const std::string& where, bool& out)
    {
        if (!parent.contains(key))
            return true;
        if (!parent[key].is_boolean())
            return m_Description.Fail(where + "." + key, "must be true or false");
        out = parent[key].get<bool>();
        return true;
    }

    // A number in [low, high] (open at the low end when lowOpen), for the value the entry gives.
    bool Ranged(const json& parent, const char* key, const std::string& where, double low, bool lowOpen, double high,
                double& out)
    {
        if (!parent.contains(key) || !parent[key].is_number())
            return m_Description.Fail(where + "." + key, "must be a number");
        out = parent[key].get<double>();
        if (!(lowOpen ? out > low : out >= low) || !(out <= high))
        {
            std::ostringstream range;
            range << "must be " << (lowOpen ? "above " : "from ") << low << (lowOpen ? " and at most " : " to ") << high
                  << ", got " << parent[key].dump();
            return m_Description.Fail(where + "." + key, range.str());
        }
        return true;
    }

    // Clips: a file of the source folder as it is, or a sine the tool writes as a 16-bit WAV.
    bool AnimationClips(const json& root)
    {
        const json& clips = List(root, "animationClips");
        if (!clips.is_array())
            return m_Description.Fail("animationClips", "must be a list");
        for (size_t i = 0; i < clips.size(); ++i)
        {
            const std::string where = "animationClips[" + std::to_string(i) + "]";
            auto* clip = Asset<AnimationClip>(kMemAnimation);
            clip->ResetToDefaults();
            std::string place, what;
            if (!FillAnimationClip(clips[i], where, *clip, place, what))
                return m_Description.Fail(place, what);
            if (!m_AnimationClips.emplace(clip->GetName(), clip).second)
                return m_Description.Fail(where + ".name", "'" + std::string(clip->GetName()) + "' names a clip already");
        }
        return true;
    }

    // Animator clips and the one-layer controllers that play them.
    bool AnimatorClips(const json& root)
    {
        const json& clips = List(root, "animatorClips");
        if (!clips.is_array())
            return m_Description.Fail("animatorClips", "must be a list");
        for (size_t i = 0; i < clips.size(); ++i)
        {
            const std::string where = "animatorClips[" + std::to_string(i) + "]";
            auto* clip = Asset<AnimationClip>(kMemAnimation);
            clip->ResetToDefaults();
            std::string place, what;
            if (!FillAnimatorClip(clips[i], where, *clip, place, what))
                return m_Description.Fail(place, what);
            if (!m_AnimatorClips.emplace(clip->GetName(), clip).second)
                return m_Description.Fail(where + ".name", "'" + std::string(clip->GetName()) + "' names a clip already");
        }
        return true;
    }

    bool AnimatorControllers(const json& root)
    {
        const json& controllers = List(root, "animatorControllers");
        if (!controllers.is_array())
            return m_Description.Fail("animatorControllers", "must be a list");
        auto clipNamed = [this](const std::string& name) -> AnimationClip* {
            auto found = m_AnimatorClips.find(name);
            return found == m_AnimatorClips.end() ? nullptr : found->second;
        };
        for (size_t i = 0; i < controllers.size(); ++i)
        {
            const std::string where = "animatorControllers[" + std::to_string(i) + "]";
            auto* controller = Asset<AnimatorController>(kMemAnimation);
            controller->ResetToDefaults();
            std::string place, what;
            if (!FillAnimatorController(controllers[i], where, clipNamed, *controller, place, what))
                return m_Description.Fail(place, what);
            if (!m_AnimatorControllers.emplace(controller->GetName(), controller).second)
                return m_Description.Fail(where + ".name",
                                          "'" + std::string(controller->GetName()) + "' names a controller already");
        }
        return true;
    }

    bool AnimatorFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        auto* animator = SceneObject<Animator>(kMemAnimation);
        animator->ResetToDefaults();
        gameObject.AddComponentInternal(*animator);
        animator->SetEnabled(true);
        std::string place, what;
        auto controllerNamed = [this](const std::string& name) -> AnimatorController* {
            auto found = m_AnimatorControllers.find(name);
            return found == m_AnimatorControllers.end() ? nullptr : found->second;
        };
        if (!FillAnimator(entry, where, controllerNamed, *animator, place, what))
            return m_Description.Fail(place, what);
        if (entry.contains("avatar"))
            m_AvatarUsers.push_back({animator, entry["avatar"].get<std::string>(), where + ".avatar"});
        return true;
    }

    // Generic avatars from the hierarchies of objects, once every object stands; then the
    // Animators that name them take them.
    bool Avatars(const json& root)
    {
        const json& avatars = List(root, "avatars");
        if (!avatars.is_array())
            return m_Description.Fail("avatars", "must be a list");
        auto objectsNamed = [this](const std::string& name) {
            std::vector<Transform*> found;
            for (Corva::GameObject* gameObject : m_GameObjects)
                if (name == gameObject->GetName() && gameObject->GetTransform())
                    found.push_back(gameObject->GetTransform());
            return found;
        };
        std::map<std::string, Avatar*> named;
        for (size_t i = 0; i < avatars.size(); ++i)
        {
            const std::string where = "avatars[" + std::to_string(i) + "]";
            auto* avatar = Asset<Avatar>(kMemAnimation);
            std::string place, what;
            if (!FillGenericAvatar(avatars[i], where, objectsNamed, *avatar, place, what))
                return m_Description.Fail(place, what);
            if (!named.emplace(avatar->GetName(), avatar).second)
                return m_Description.Fail(where + ".name", "'" + std::string(avatar->GetName()) + "' names an avatar already");
        }
        for (const AvatarUser& user : m_AvatarUsers)
        {
            auto found = named.find(user.avatar);
            if (found == named.end())
                return m_Description.Fail(user.where, "must name an avatar of \"avatars\", got '" + user.avatar + "'");
            user.animator->SetAvatar(found->second);
        }
        return true;
    }

    // The skinned renderer of an object, once its children (its bones) stand.
    bool SkinnedMeshFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        std::string materialName;
        if (!m_Description.Text(entry, "material", where, materialName))
            return false;
        auto material = m_Materials.find(materialName);
        if (material == m_Materials.end())
            return m_Description.Fail(where + ".material", "must name a material of the description, got '" + materialName + "'");
        auto* renderer = SceneObject<SkinnedMeshRenderer>(kMemRenderer);
        AddRendererWithMaterial(*renderer, gameObject, *material->second);
        auto meshNamed = [this](const std::string& kind) -> Mesh* {
            Mesh*& mesh = m_Meshes[kind];
            if (mesh == nullptr)
            {
                auto* made = m_Made.Make<Mesh>(kMemGeometry);
                if (!FillSkinnedSampleMesh(*made, kind))
                {
                    m_Meshes.erase(kind);
                    return nullptr;
                }
                made->SetName(kind.c_str());
                m_Assets.push_back({made, SInt64(m_Assets.size() + 1)});
                mesh = made;
            }
            return mesh;
        };
        std::string place, what;
        if (!FillSkinnedMeshRenderer(entry, where, *gameObject.GetTransform(), meshNamed, *renderer, place, what))
            return m_Description.Fail(place, what);
        return true;
    }

    bool NavMeshAgentFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        auto* agent = SceneObject<NavMeshAgent>(kMemNavigation);
        agent->ResetToDefaults();
        std::string place, what;
        if (!FillNavMeshAgent(entry, where, *agent, place, what))
            return m_Description.Fail(place, what);
        gameObject.AddComponentInternal(*agent);
        agent->SetEnabled(true);
        return true;
    }

    bool NavMeshObstacleFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        auto* obstacle = SceneObject<NavMeshObstacle>(kMemNavigation);
        obstacle->ResetToDefaults();
        std::string place, what;
        if (!FillNavMeshObstacle(entry, where, *obstacle, place, what))
            return m_Description.Fail(place, what);
        gameObject.AddComponentInternal(*obstacle);
        obstacle->SetEnabled(true);
        return true;
    }

    // Off-mesh links, once every object they may name as an end exists.
    bool OffMeshLinks(const json& root, const std::function<Corva::GameObject*(const std::string&)>& objectNamed)
    {
        const json& objects = List(root, "objects");
        for (size_t i = 0; i < objects.size(); ++i)
        {
            const json& entry = objects[i];
            if (!entry.is_object() || !entry.contains("offMeshLink"))
                continue;
            const std::string where = "objects[" + std::to_string(i) + "].offMeshLink";
            Corva::GameObject* gameObject =
                entry.contains("name") && entry["name"].is_string() ? objectNamed(entry["name"].get<std::string>()) : nullptr;
            if (!gameObject)
                return m_Description.Fail(where, "belongs to an object without a unique name");
            auto* link = SceneObject<OffMeshLink>(kMemNavigation);
            std::string place, what;
            if (!FillOffMeshLink(entry["offMeshLink"], where, objectNamed, *link, place, what))
                return m_Description.Fail(place, what);
            gameObject->AddComponentInternal(*link);
            link->SetEnabled(true);
        }
        return true;
    }

    // The scene's navigation mesh, baked from its objects once they all stand in place, and the
    // scene's navigation settings that load it.
    bool Navigation(const json& root)
    {
        if (!root.contains("navMesh"))
            return true;
        const json& entry = root["navMesh"];
        std::string name;
        if (!entry.is_object() || !m_Description.Text(entry, "name", "navMesh", name))
            return m_Description.Fail("navMesh", "must be an object with a name");
        auto* mesh = Asset<NavMesh>(kMemNavigation);
        mesh->SetName(name.c_str());
        auto objectNamed = [this](const std::string& wanted) -> Corva::GameObject* {
            for (const PendingObject& object : m_SceneObjects)
                if (object.object->GetClassID() == Corva::GameObject::ClassID && wanted == object.object->GetName())
                    return static_cast<Corva::GameObject*>(object.object);
            return nullptr;
        };
        std::string place, what;
        if (!BakeNavMeshAsset(entry, "navMesh", objectNamed, *mesh, place, what))
            return m_Description.Fail(place, what);
        if (!OffMeshLinks(root, objectNamed))
            return false;
        auto* settings = SceneObject<NavMeshSettings>(kMemBaseObject);
        settings->SetNavMesh(PPtr<NavMesh>(mesh->GetInstanceID()));
        return true;
    }

    bool AnimationFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        auto* animation = SceneObject<Animation>(kMemAnimation);
        animation->ResetToDefaults();
        gameObject.AddComponentInternal(*animation);
        animation->SetEnabled(true);
        std::string place, what;
        auto clipNamed = [this](const std::string& name) -> AnimationClip* {
            auto found = m_AnimationClips.find(name);
            return found == m_AnimationClips.end() ? nullptr : found->second;
        };
        if (!FillAnimation(entry, where, clipNamed, *animation, place, what))
            return m_Description.Fail(place, what);
        return true;
    }

    bool Clips(const json& root)
    {
        const json& clips = List(root, "clips");
        if (!clips.is_array())
            return m_Description.Fail("clips", "must be a list");
        for (size_t i = 0; i < clips.size(); ++i)
        {
            const std::string where = "clips[" + std::to_string(i) + "]";
            const json& entry = clips[i];
            std::string name;
            if (!entry.is_object())
                return m_Description.Fail(where, "must be an object");
            if (!m_Description.Text(entry, "name", where, name))
                return false;
            if (name.empty() || m_Clips.count(name))
                return m_Description.Fail(where + ".name", "must be a name no other clip has, got '" + name + "'");
            bool threeD = true;
            int loadMode = AudioClip::kDecompressOnLoad;
            if (!Flag(entry, "3D", where, threeD) ||
                (entry.contains("stream") && !WholeNumber(entry, "stream", where, 0, 2, loadMode)))
                return false;
            std::vector<UInt8> bytes;
            int type = 0;
            if (entry.contains("file") == entry.contains("tone"))
                return m_Description.Fail(where, "needs either a \"file\" or a \"tone\"");
            if (entry.contains("file"))
            {
                std::string file;
                if (!m_Description.Text(entry, "file", where, file) || !SoundFileBytes(file, where + ".file", bytes, type))
                    return false;
            }
            else
            {
                const json& tone = entry["tone"];
                ToneDescription sine;
                if (!tone.is_object())
                    return m_Description.Fail(where + ".tone", "must be an object");
                const std::string at = where + ".tone";
                if (!Ranged(tone, "frequency", at, 0.0, true, 100000.0, sine.frequency) ||
                    !Ranged(tone, "seconds", at, 0.0, true, 60.0, sine.seconds) ||
                    !WholeNumber(tone, "rate", at, 1, 192000, sine.rate) ||
                    !WholeNumber(tone, "channels", at, 1, 8, sine.channels) ||
                    !Ranged(tone, "amplitude", at, 0.0, false, 1.0, sine.amplitude))
                    return false;
                bytes = ToneWavBytes(sine);
                if (bytes.empty())
                    return m_Description.Fail(at, "could not be written as a WAV");
                type = AudioClip::SoundTypeFromExtension("tone.wav");
            }
            m_Clips[name] = ClipAsset(name, bytes, type, threeD, loadMode);
        }
        return true;
    }

    // A sound file of the source folder as it is; the type comes from its extension.
    bool SoundFileBytes(const std::string& file, const std::string& where, std::vector<UInt8>& bytes, int& type)
    {
        std::string why, text;
        fs::path path;
        if (!SourceFile(m_Source, file, path))
            return m_Description.Fail(where, "must name a file inside the source folder, got '" + file + "'");
        if (!fs::is_regular_file(path) || !ReadText(path, text))
            return m_Description.Fail(where, "'" + file + "' cannot be read from " + path.string());
        if (text.empty())
            return m_Description.Fail(where, "'" + file + "' is empty");
        bytes.assign(text.begin(), text.end());
        type = AudioClip::SoundTypeFromExtension(file);
        if (!OpensAsSound(bytes, type, why))
            return m_Description.Fail(where, "'" + file + "' " + why);
        return true;
    }

    AudioClip* ClipAsset(const std::string& name, const std::vector<UInt8>& bytes, int type, bool threeD, int loadMode)
    {
        auto* clip = Asset<AudioClip>(kMemAudio);
        clip->ResetToDefaults();
        clip->SetName(name.c_str());
        // The format stays 0: the sound fills it in when the application loads the clip.
        clip->SetFileFields(0, type, threeD, false, loadMode);
        clip->GetAudioDataForWriting().assign(bytes.data(), bytes.data() + bytes.size());
        return clip;
    }

    // What scripts load by path (Resources.Load): a text asset holding a file's bytes, a clip of the
    // description, or a numbered run of clips made from numbered sound files.
    bool Resources(const json& root)
    {
        const json& resources = List(root, "resources");
        if (!resources.is_array())
            return m_Description.Fail("resources", "must be a list");
        for (size_t i = 0; i < resources.size(); ++i)
        {
            const std::string where = "resources[" + std::to_string(i) + "]";
            const json& entry = resources[i];
            if (!entry.is_object())
                return m_Description.Fail(where, "must be an object");
            if (entry.contains("pathPattern"))
            {
                if (!ClipRun(entry, where))
                    return false;
                continue;
            }
            std::string path;
            if (!m_Description.Text(entry, "path", where, path) || !NewResourcePath(path, where + ".path"))
                return false;
            if (entry.contains("prefab"))
            {
                auto found = entry["prefab"].is_string() ? m_Prefabs.find(entry["prefab"].get<std::string>()) : m_Prefabs.end();
                if (found == m_Prefabs.end() || entry.contains("textAsset") || entry.contains("clip"))
                    return m_Description.Fail(where + ".prefab", "must name a prefab of the description (and stand alone), got " +
                                                                 entry["prefab"].dump());
                m_Resources.push_back({path, found->second});
                continue;
            }
            if (entry.contains("fontOf"))
            {
                auto found = entry["fontOf"].is_string() ? m_FontDefinitions.find(entry["fontOf"].get<std::string>())
                                                         : m_FontDefinitions.end();
                if (found == m_FontDefinitions.end() || entry.contains("textAsset") || entry.contains("clip"))
                    return m_Description.Fail(where + ".fontOf", "must name a bitmap font texture of the description (and stand "
                                                                 "alone), got " + entry["fontOf"].dump());
                auto* text = Asset<TextAsset>(kMemBaseObject);
                text->SetName(fs::path(path).filename().string().c_str());
                text->AssignScript(found->second);
                m_Resources.push_back({path, text});
                continue;
            }
            if (entry.contains("textAsset") == entry.contains("clip"))
                return m_Description.Fail(where, "needs either a \"textAsset\", a \"clip\", a \"prefab\" or a \"fontOf\"");
            if (entry.contains("clip"))
            {
                auto found = entry["clip"].is_string() ? m_Clips.find(entry["clip"].get<std::string>()) : m_Clips.end();
                if (found == m_Clips.end())
                    return m_Description.Fail(where + ".clip", "must name a clip of the description, got " + entry["clip"].dump());
                m_Resources.push_back({path, found->second});
                continue;
            }
            std::string file, bytes;
            fs::path source;
            if (!m_Description.Text(entry, "textAsset", where, file))
                return false;
            if (!SourceFile(m_Source, file, source))
                return m_Description.Fail(where + ".textAsset", "must name a file inside the source folder, got '" + file + "'");
            if (!fs::is_regular_file(source) || !ReadText(source, bytes))
                return m_Description.Fail(where + ".textAsset", "'" + file + "' cannot be read from " + source.string());
            auto* text = Asset<TextAsset>(kMemBaseObject);
            text->SetName(fs::path(path).filename().string().c_str());
            // The bytes as they are: ROM images are no text.
            text->AssignScript(bytes);
            m_Resources.push_back({path, text});
        }
        return true;
    }

    // {"pathPattern": "Sounds/Game/{n}", "clipFiles": "Sounds/{n}.wav", "first", "last", "3D", "stream",
    // "fileOffset"}: for each n from first to last, a clip named by its path from the file of number
    // n + fileOffset (0 when absent: a session that names a family of sounds by their index in it).
    bool ClipRun(const json& entry, const std::string& where)
    {
        std::string pathPattern, filePattern;
        int first = 0, last = 0, loadMode = AudioClip::kDecompressOnLoad, fileOffset = 0;
        bool threeD = true;
        if (!m_Description.Text(entry, "pathPattern", where, pathPattern) ||
            !m_Description.Text(entry, "clipFiles", where, filePattern) ||
            !WholeNumber(entry, "first", where, 0, 1000000, first) ||
            !WholeNumber(entry, "last", where, first, first + 100000, last) || !Flag(entry, "3D", where, threeD) ||
            (entry.contains("stream") && !WholeNumber(entry, "stream", where, 0, 2, loadMode)) ||
            (entry.contains("fileOffset") && !WholeNumber(entry, "fileOffset", where, 0, 1000000, fileOffset)))
            return false;
        const std::string marker = "{n}";
        if (pathPattern.find(marker) == std::string::npos || filePattern.find(marker) == std::string::npos)
            return m_Description.Fail(where, "needs {n} in both \"pathPattern\" and \"clipFiles\"");
        auto numbered = [&](std::string pattern, int n) {
            for (size_t at = pattern.find(marker); at != std::string::npos; at = pattern.find(marker, at))
                pattern.replace(at, marker.size(), std::to_string(n));
            return pattern;
        };
        for (int n = first; n <= last; ++n)
        {
            const std::string path = numbered(pathPattern, n);
            std::vector<UInt8> bytes;
            int type = 0;
            if (!NewResourcePath(path, where + ".pathPattern") ||
                !SoundFileBytes(numbered(filePattern, n + fileOffset), where + ".clipFiles", bytes, type))
                return false;
            m_Resources.push_back({path, ClipAsset(fs::path(path).filename().string(), bytes, type, threeD, loadMode)});
        }
        return true;
    }

    // Scripts find resources by the lower-cased path, so two paths that differ in case only are one.
    bool NewResourcePath(const std::string& path, const std::string& where)
    {
        const std::string key = LowerResourcePath(path);
        if (path.empty() || !m_ResourceKeys.insert(key).second)
            return m_Description.Fail(where, "must be a path no other resource has, got '" + path + "'");
        return true;
    }

    // A source on a clip of the description; what the entry does not give keeps the source's default.
    // Only the keys given; the numbers in the filter's own ranges (its consistency check holds them).
    bool FilterNumbers(const json& entry, const std::string& where, const char* what,
                       std::initializer_list<std::pair<const char*, float*>> numbers)
    {
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        for (const auto& item : entry.items())
            if (std::none_of(numbers.begin(), numbers.end(), [&](const auto& n) { return item.key() == n.first; }))
                return m_Description.Fail(where + "." + item.key(), std::string("is not a key of ") + what);
        for (const auto& [key, value] : numbers)
            if (entry.contains(key) && !m_Description.Number(entry, key, where, *value))
                return false;
        return true;
    }

    bool LowPassFilterFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        auto* filter = SceneObject<AudioLowPassFilter>(kMemAudio);
        filter->ResetToDefaults();
        float cutoff = filter->GetCutoffFrequency(), q = filter->GetLowpassResonanceQ();
        if (!FilterNumbers(entry, where, "a low-pass filter", {{"cutoffFrequency", &cutoff}, {"resonanceQ", &q}}))
            return false;
        filter->SetCutoffFrequency(cutoff);
        filter->SetLowpassResonanceQ(q);
        // The distance key follows the cutoff given.
        filter->GetCustomLowpassLevelCurve().GetKeys().clear();
        filter->CheckConsistency();
        gameObject.AddComponentInternal(*filter);
        filter->SetEnabled(true);
        return true;
    }

    bool EchoFilterFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        auto* filter = SceneObject<AudioEchoFilter>(kMemAudio);
        filter->ResetToDefaults();
        float delay = float(filter->GetDelay()), decay = filter->GetDecayRatio(), wet = filter->GetWetMix(),
              dry = filter->GetDryMix();
        if (!FilterNumbers(entry, where, "an echo filter",
                           {{"delay", &delay}, {"decayRatio", &decay}, {"wetMix", &wet}, {"dryMix", &dry}}))
            return false;
        if (!(delay >= 0.0f && delay <= 5000.0f) || delay != std::floor(delay))
            return m_Description.Fail(where + ".delay", "must be a whole number of milliseconds up to 5000");
        filter->SetDelay(UInt32(delay));
        filter->SetDecayRatio(decay);
        filter->SetWetMix(wet);
        filter->SetDryMix(dry);
        filter->CheckConsistency();
        gameObject.AddComponentInternal(*filter);
        filter->SetEnabled(true);
        return true;
    }

    bool AudioSourceFrom(const json& entry, const std::string& where, Corva::GameObject& gameObject)
    {
        static const char* const kKeys[] = {"clip", "enabled", "volume", "pitch", "pan", "loop", "playOnAwake",
                                            "minDistance", "maxDistance", "rolloffMode"};
        if (!entry.is_object())
            return m_Description.Fail(where, "must be an object");
        for (const auto& item : entry.items())
            if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* key) { return item.key() == key; }) ==
                std::end(kKeys))
                return m_Description.Fail(where + "." + item.key(), "is not a key of an audio source");
        auto* source = SceneObject<AudioSource>(kMemAudio);
        source->ResetToDefaults();
        gameObject.AddComponentInternal(*source);
        if (entry.contains("clip"))
        {
            auto found = entry["clip"].is_string() ? m_Clips.find(entry["clip"].get<std::string>()) : m_Clips.end();
            if (found == m_Clips.end())
                return m_Description.Fail(where + ".clip", "must name a clip of the description, got " + entry["clip"].dump());
            source->SetAudioClip(found->second);
        }
        bool enabled = true, loop = source->GetLoop(), playOnAwake = source->GetPlayOnAwake();
        if (!Flag(entry, "enabled", where, enabled) || !Flag(entry, "loop", where, loop) ||
            !Flag(entry, "playOnAwake", where, playOnAwake))
            return false;
        source->SetLoop(loop);
        source->SetPlayOnAwake(playOnAwake);
        const struct
        {
            const char* key;
            void (AudioSource::*set)(float);
        } numbers[] = {{"volume", &AudioSource::SetVolume},           {"pitch", &AudioSource::SetPitch},
                       {"pan", &AudioSource::SetPan},                 {"minDistance", &AudioSource::SetMinDistance},
                       {"maxDistance", &AudioSource::SetMaxDistance}};
        for (const auto& number : numbers)
        {
            float value = 0;
            if (entry.contains(number.key))
            {
                if (!m_Description.Number(entry, number.key, where, value))
                    return false;
                (source->*number.set)(value);
            }
        }
        if (entry.contains("rolloffMode"))
        {
            int mode = 0;
            if (!WholeNumber(entry, "rolloffMode", where, 0, 2, mode))
                return false;
            source->SetRolloffMode(mode);
        }
        source->CheckConsistency();
        source->SetEnabled(enabled);
        return true;
    }

    fs::path m_Source;
    fs::path m_Bundle;
    Description& m_Description;
    MadeObjects m_Made;
    std::vector<PendingObject> m_Assets;
    std::vector<PendingObject> m_SceneObjects;
    std::map<std::string, Texture2D*> m_Textures;
    // The definitions of the bitmap font textures, for the resources that name them.
    std::map<std::string, std::string> m_FontDefinitions;
    std::map<std::string, Shader*> m_Shaders;
    std::vector<std::pair<Shader*, std::string>> m_DeclaredShaderNames;
    std::map<std::string, Corva::Material*> m_Materials;
    std::map<std::string, Mesh*> m_Meshes;
    std::map<std::string, AudioClip*> m_Clips;
    std::map<std::string, AnimationClip*> m_AnimationClips;
    std::map<std::string, AnimationClip*> m_AnimatorClips;
    std::map<std::string, AnimatorController*> m_AnimatorControllers;
    // Animators naming an avatar, which is made once every object stands.
    struct AvatarUser
    {
        Animator* animator;
        std::string avatar;
        std::string where;
    };
    std::vector<AvatarUser> m_AvatarUsers;
    // Resource paths as written, with their assets; the lower-cased paths taken.
    std::vector<std::pair<std::string, Object*>> m_Resources;
    std::set<std::string> m_ResourceKeys;
    std::map<std::string, PendingObject> m_Scripts;
    // Every game object made, in the order made; the prefabs' roots by name.
    std::vector<Corva::GameObject*> m_GameObjects;
    std::map<std::string, Corva::GameObject*> m_Prefabs;
    bool m_InPrefab = false;
    struct PendingFields
    {
        MonoBehaviour* behaviour;
        json fields;
        std::string where;
        bool inPrefab;
    };
    std::vector<PendingFields> m_FieldValues;
    std::vector<std::string> m_Assemblies;
    std::map<std::string, PhysicMaterial*> m_PhysicMaterials;
    std::map<std::string, TerrainData*> m_Terrains;
    bool m_UsesPhysics = false;
};
} // namespace

std::string LowerResourcePath(const std::string& path)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return lower;
}

bool BuildFirstScene(const std::string& sourceFolder, const std::string& sceneFile, const std::string& bundleFolder,
                     FirstScene& scene, std::string& error)
{
    scene = FirstScene();
    std::string text;
    if (!ReadText(sceneFile, text))
    {
        error = "Could not read " + sceneFile;
        return false;
    }
    return BuildSceneFromText(sourceFolder, sceneFile, text, bundleFolder, scene, error);
}

bool BuildSceneFromText(const std::string& sourceFolder, const std::string& sceneFile, const std::string& text,
                        const std::string& bundleFolder, FirstScene& scene, std::string& error)
{
    scene = FirstScene();
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        scene.sharedAssets = WriteFixtureFile(FixtureFile());
        return true;
    }
    const json root = json::parse(text, nullptr, false);
    Description description(sceneFile, error);
    if (root.is_discarded())
        return description.Fail("the description", "is not JSON");
    SceneBuilder builder(sourceFolder, bundleFolder, description);
    return builder.Build(root, scene);
}
