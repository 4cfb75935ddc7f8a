#pragma once
// The first scene from its description: the first "Scenes/*.scene" file of the source folder,
// JSON (an empty file is an empty scene):
//   "targetGlesGraphics": 1 | 2 | -1                   the player setting: ES 2.0, ES 3.0, the best there is
//   "ambientLight": [r, g, b, a]                       the scene's render settings
//   "textures":  [{"name", "size", "cell", "colors": [[r, g, b, a] x 2], "filter": "point" | "bilinear"} or
//                 {"name", "text", "width", "height", "fontSize", "ink": [r, g, b, a], "paper": [r, g, b, a]}]
//                a checkerboard of size x size pixels in cells of cell pixels, or a line of text in the
//                built-in font centred on the paper, written as "Textures/<name>.png" in the bundle and
//                read back from there into a Texture2D; or {"name", "bitmapFont": {"characters" (printable
//                ASCII), "pixelSize", "size" (the square atlas)}, "inks": [[r, g, b, a] once or a character]}:
//                a sprite text font of the built-in font's glyphs, its definition written beside the
//                atlas as "Textures/<name>.fnt" and loaded by a resource {"path", "fontOf": "<name>"}
//                or {"name", "picture": "<PNG file of the source folder>"}: that picture, upright (its
//                first row the texture's last, as an upload lays it)
//   "materials": [{"name", "shader": "<file of the source folder>", "colors": {"_Prop": [r, g, b, a]},
//                  "textures": {"_Prop": "<texture name>"}}]
//   "meshes":    [{"name", "parts": [{"kind": "cube" | "sphere" | "quad" | "capsule", "position", "rotation",
//                  "scale"}]}] meshes made of the plain kinds placed together in one submesh, drawn by
//                one renderer (SampleMeshes.h); an object names one as its "mesh"
//   "scripts":   [{"class", "assembly"}]                 script assets naming a class of an assembly; the
//                tool loads the assemblies (the engine's among them) and makes each script component an
//                instance of its class, written with every field the engine serializes for it
//   "assemblies": ["<file>.dll"]                        more assemblies the script manager loads
//   "layers":    ["<name>", ...]                      the project's layers, numbered from 8 in their order,
//                written into the main data's tag manager (at most 24; no built-in name)
//   "objects":   [{"name", "layer": "<built-in layer or one of "layers">", "position": [x, y, z],
//                  "rotation": {"axis": [x, y, z], "degrees"},
//                  "scale": [x, y, z], "camera": {"fieldOfView", "near", "far", "clearColor", "guiLayer": true,
//                             "orthographic": bool, "orthographicSize" (half the view's height)},
//                  "light": {"type": "directional", "color", "intensity"},
//                  "mesh": "cube" | "sphere" | "quad" | "none" (a renderer without a mesh: a sprite's, which
//                          makes its own) | "<a mesh of meshes>", "material": "<name>", "script": "<class>",
//                  "fields": {"<field>": value} (ScriptFields.h; the rest keep the class's values),
//                  "children": [objects below this one],
//                  "guiText": {"text", "fontSize", "color": [r, g, b, a], "anchor": 0-8, "alignment": 0-2,
//                              "pixelOffset": [x, y]},
//                  "guiTexture": {"texture": "<texture name>", "pixelInset": [x, y, width, height],
//                                 "color": [r, g, b, a] (default 0.5 each: the texture as it is)},
//                  "collider": {"type": "box" | "sphere" | "capsule" | "characterController" | "terrain",
//                               "center": [x, y, z], "size": [x, y, z] (box), "radius" (sphere, capsule,
//                               characterController), "height" (capsule, characterController) and
//                               "direction": 0 | 1 | 2 (capsule), "terrainData": "<terrain>" (terrain),
//                               "isTrigger": bool, "material": "<physic material>"},
//                  "terrain": {"data": "<terrain>", "pixelError", "basemapDistance", "lodLimit",
//                              "left" | "right" | "top" | "bottom": "<object name>"}
//                             the terrain component's settings, which this system does not have: checked
//                             and left in the description for the program that registers terrains,
//                  "rigidbody": {"mass", "drag", "angularDrag", "useGravity": bool, "isKinematic": bool,
//                                "interpolate": 0 | 1 | 2, "constraints", "collisionDetection": 0 | 1 | 2},
//                  "lineRenderer": {"positions": [[x, y, z], ...], "startWidth", "endWidth",
//                                   "startColor": [r, g, b, a], "endColor": [r, g, b, a] (0 to 1),
//                                   "useWorldSpace": bool (default true), "material": "<name>"},
//                  "audioListener": true, "mainCamera": true (the main camera's tag),
//                  "audioSource": {"clip", "enabled", "volume", "pitch", "pan", "loop", "playOnAwake",
//                                  "minDistance", "maxDistance", "rolloffMode": 0-2}}]
//                a camera's "guiLayer" gives it a GUI layer; a GUI text draws in the built-in font,
//                placed by the object's position in the viewport (0 to 1) plus the pixel offset; a GUI
//                texture at that position plus its inset, sized by the object's scale times the screen
//                (scale 0: the inset alone)
//   "prefabs":   [objects as above] game object hierarchies written as assets, not into the scene: the
//                root is the prefab its name gives; their fields may name assets and prefabs only
//   "terrains":  [{"name", "levels" (0-8: 16 x 2^levels + 1 samples a side), "scale": [x, y, z] (a sample
//                  step, the height of sample 32766), "height": {"base", "waves": [{"amplitude",
//                  "wavelength": [x, z]}], "flat": {"center": [x, z], "radius"}},
//                  "splats": [{"texture": "<texture>", "tileSize": [x, z], "tileOffset": [x, z]}],
//                  "alphamapResolution", "basemapResolution" (1-2048, default 64),
//                  "treePrototypes": [{"prefab": "<prefab>"}],
//                  "trees": [{"position": [u, v, w] (0-1 over the terrain), "prototype", "widthScale",
//                             "heightScale"}]}]
//                terrain assets: heights base + w * sum of amplitude * sin(2 pi x / wavelength x) *
//                sin(2 pi z / wavelength z) at (x, z) from the terrain's corner, w rising smoothly from 0
//                inside the flat patch's radius to 1 at twice it; the alpha maps hold the first layer at
//                full weight
//   "physicMaterials": [{"name", "dynamicFriction", "staticFriction", "bounciness",
//                        "frictionCombine": 0-3, "bounceCombine": 0-3}]  (each field but the name optional)
//   "physics":   {"gravity": [x, y, z], "bounceThreshold", "sleepVelocity", "sleepAngularVelocity",
//                 "maxAngularVelocity", "minPenetrationForPenalty", "solverIterationCount",
//                 "raycastsHitTriggers": bool, "defaultMaterial": "<physic material>",
//                 "layerCollisionMatrix": [32-bit words]}  the physics manager's settings (each optional);
//                a scene with any physics gets a physics manager in the main data
//   "clips":     [{"name", "file": "<WAV, AIFF, FLAC, Ogg or MP3 file of the source folder>"} or
//                 {"name", "tone": {"frequency" (Hz, above 0, at most 100000), "seconds" (above 0, at most 60),
//                                   "rate" (1-192000), "channels" (1-8), "amplitude" (0-1)}},
//                 with "3D" (default true), "stream": 0-2 (default 0)]
//                clips in the shared assets: the file's bytes, or a 16-bit WAV of the sine
//   "disableAudio": true | false                       the audio manager's setting
//   "animationClips": [legacy animation clips], and an object's "animation": SampleAnimation.h
//   "animatorClips", "animatorControllers", "avatars" and an object's "animator": SampleAnimation.h
//   an object's "skinnedMesh" (a skinned renderer of the two-bone "bar" mesh of SampleMeshes.h):
//                SampleSkinnedMesh.h
//   "navMesh": the navigation mesh baked from the scene's objects, and an object's "navMeshAgent":
//                SampleNavigation.h
//   "resources": [{"path", "textAsset": "<file of the source folder>"} or {"path", "clip": "<clip name>"} or
//                 {"path", "prefab": "<prefab name>"} or
//                 {"pathPattern": "<path with {n}>", "clipFiles": "<file with {n}>", "first", "last",
//                  "3D" (default true), "stream": 0-2}]
//                what scripts load by path: a text asset of the file's bytes, a clip of "clips", a prefab, or a
//                clip per number from first to last, from the numbered file (named by its path's last
//                part); the resource manager of the main data lists them by lower-cased path
// The first scene's objects go into the main data beside the managers; the assets it uses into the
// first scene's shared assets file. A later scene's objects go into its level file, its assets
// into that level's shared assets; what only the main data holds is refused there. Everything is
// written by the objects' own write transfers.

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

struct FirstScene
{
    // For the main data, local IDs from kFirstSceneLocalID on; they name the shared assets as file 1.
    std::vector<SerializeTesting::FixtureObject> sceneObjects;
    // The whole shared assets file.
    std::vector<UInt8> sharedAssets;
    // The player settings' graphics API choice (1: ES 2.0, their default).
    int targetGlesGraphics = 1;
    // The scene's render settings.
    ColorRGBAf ambientLight = ColorRGBAf(0.2f, 0.2f, 0.2f, 1.0f);
    // The assemblies the script assets name, in the order first named.
    std::vector<std::string> scriptAssemblies;
    // The script assets as the script manager lists them: the instance ID each had while the
    // scene was written, and its local ID in the shared assets.
    std::vector<std::pair<int, SInt32>> scriptAssets;
    // The physics manager's settings, when the scene has any physics; NaN fields keep the kit's.
    struct Physics
    {
        bool present = false;
        float gravity[3] = {0, -9.81f, 0};
        float bounceThreshold = NAN, sleepVelocity = NAN, sleepAngularVelocity = NAN;
        float maxAngularVelocity = NAN, minPenetrationForPenalty = NAN;
        int solverIterationCount = 6;
        bool raycastsHitTriggers = true;
        // The default material's instance ID while the scene was written and its local ID in the
        // shared assets (0: none).
        int defaultMaterialInstanceID = 0;
        SInt32 defaultMaterialLocalID = 0;
        std::vector<UInt32> layerCollisionMatrix = std::vector<UInt32>(32, 0xFFFFFFFFu);
    } physics;
    // The project's layer names, from the first project layer on, for the main data's tag manager.
    std::vector<std::string> layers;
    // The audio manager's m_DisableAudio.
    bool disableAudio = false;
    // The resource manager's entries: the lower-cased path, the asset's instance ID while the scene
    // was written and its local ID in the shared assets.
    struct Resource
    {
        std::string path;
        int instanceID = 0;
        SInt32 localID = 0;
    };
    std::vector<Resource> resources;
    // The script mapper's shaders (what Shader.Find finds): the name each shader's text declares,
    // its instance ID while the scene was written and its local ID in the shared assets.
    struct NamedShader
    {
        std::string name;
        int instanceID = 0;
        SInt32 localID = 0;
    };
    std::vector<NamedShader> shaders;
};

// A resource path as the resource manager keeps it: ASCII letters lower-cased.
std::string LowerResourcePath(const std::string& path);

constexpr SInt64 kFirstSceneLocalID = 100;

// False with an error naming the description or shader file and what was wrong with it. Textures
// are written below the bundle folder.
bool BuildFirstScene(const std::string& sourceFolder, const std::string& sceneFile, const std::string& bundleFolder,
                     FirstScene& scene, std::string& error);
// The same from a description already read (and perhaps put together from two files); errors name
// `where`.
bool BuildSceneFromText(const std::string& sourceFolder, const std::string& where, const std::string& text,
                        const std::string& bundleFolder, FirstScene& scene, std::string& error);
