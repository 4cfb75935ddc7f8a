#pragma once
// Each memory label also as a global variable holding its value, for code that reads a label at
// run time rather than naming it at compile time. Zero until InitializeMemoryLabelVariables fills
// them; the memory manager runs it before it is first constructed, so they are filled before the
// first allocation.

#include <cstdint>

// Every label in index order, by its name as the out-of-memory report prints it.
#define CORVA_MEMORY_LABELS(X) \
    X(Default) X(Permanent) X(NewDelete) X(MallocFree) X(Thread) X(PVS) \
    X(Manager) X(DynamicGeometry) X(VertexData) X(ImmediateGeometry) X(Geometry) X(BatchedGeometry) \
    X(Particles) X(Texture) X(Shader) X(TextureCache) X(GfxDevice) X(GfxThread) \
    X(Animation) X(Audio) X(AudioData) X(AudioProcessing) X(FMOD) X(FMODStream) \
    X(FMODSample) X(FMODExtraDSP) X(Font) X(Physics) X(Serialization) X(Input) \
    X(IO) X(IO2) X(ThreadStack) X(TextAsset) X(GarbageCollector) X(GLib) \
    X(GLibImage) X(Mono) X(MonoCode) X(BaseObject) X(Resource) X(Renderer) \
    X(Transform) X(File) X(TempOverflow) X(Network) X(WebCam) X(Profiler) \
    X(MemoryProfiler) X(MemoryProfilerString) X(Culling) X(Skinning) X(Terrain) X(Shadow) \
    X(STL) X(String) X(StaticString) X(DynamicArray) X(UTF16String) X(Utility) \
    X(Curl) X(PoolAlloc) X(Navigation) X(AssetServerCache) X(TypeTree) X(ScriptManager) \
    X(Substance) X(Sprites) X(ClusterRenderer) X(EditorGui) X(EditorUtility) X(VersionControl) \
    X(UndoBuffer) X(Undo) X(AssetDatabase) X(PreviewImage) X(AssetImporter) X(FBXImporter) \
    X(TempAlloc) X(PS3VideoMemory) X(PS3RingBuffers) X(PS3RSXBuffers) X(PS3DelayedRelease) X(PSP2GXMBuffers) \
    X(PSP2GXMVertexData) X(WinRTTLS)

#define CORVA_MEMORY_LABEL_VARIABLE(name) extern int32_t g_MemLabel##name;
CORVA_MEMORY_LABELS(CORVA_MEMORY_LABEL_VARIABLE)
#undef CORVA_MEMORY_LABEL_VARIABLE

void InitializeMemoryLabelVariables();
