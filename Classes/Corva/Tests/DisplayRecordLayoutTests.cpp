// The display records as the runtime lays them out: RenderBuffer by value (the render texture's
// instance ID, padding, the native buffer at 8) and the handle classes, whose native pointer is
// the first word after the object header, where the engine reads and writes it.
#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include "Classes/EnginePlatform/Tests/ManagedRecordLayout.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
// What a display buffer getter hands to managed code by value.
struct RenderBufferRecord
{
    int32_t renderTextureInstanceID;
    void* buffer;
};
static_assert(sizeof(RenderBufferRecord) == 16, "RenderBuffer is 16 bytes");
static_assert(offsetof(RenderBufferRecord, buffer) == 8, "the buffer handle is at 8");

} // namespace

TEST(DisplayRecordLayout, RenderBufferMatchesItsNativeMirror)
{
    const ManagedRecordLayout::FieldCase fields[] = {
        {"m_RenderTextureInstanceID", offsetof(RenderBufferRecord, renderTextureInstanceID)},
        {"m_BufferPtr", offsetof(RenderBufferRecord, buffer)},
    };
    ManagedRecordLayout::ExpectLayout("RenderBuffer", sizeof(RenderBufferRecord), fields,
                                      sizeof fields / sizeof fields[0]);
}

TEST(DisplayRecordLayout, HandleClassesHoldTheirPointerFirst)
{
    const struct
    {
        const char* className;
        const char* field;
    } handles[] = {{"AsyncOperation", "m_Ptr"}, {"Coroutine", "m_Ptr"}, {"Display", "nativeDisplay"}};
    for (const auto& handle : handles)
    {
        MonoClass* klass = MonoTesting::Manager()->FindEngineClass(handle.className, true);
        ASSERT_NE(klass, nullptr) << handle.className;
        EXPECT_EQ(ManagedRecordLayout::FieldOffset(klass, handle.field), 0u) << handle.className;
        EXPECT_EQ(size_t(mono_class_instance_size(klass)) - sizeof(MonoObject), sizeof(void*)) << handle.className;
    }
    // The requests derive from AsyncOperation and add no field before it.
    for (const char* request : {"AssetBundleCreateRequest", "AssetBundleRequest"})
    {
        MonoClass* klass = MonoTesting::Manager()->FindEngineClass(request, true);
        ASSERT_NE(klass, nullptr) << request;
        MonoClassField* field = mono_class_get_field_from_name(mono_class_get_parent(klass), "m_Ptr");
        ASSERT_NE(field, nullptr) << request;
        EXPECT_EQ(size_t(mono_field_get_offset(field)) - sizeof(MonoObject), 0u) << request;
        EXPECT_EQ(size_t(mono_class_instance_size(klass)) - sizeof(MonoObject), sizeof(void*)) << request;
    }
}
