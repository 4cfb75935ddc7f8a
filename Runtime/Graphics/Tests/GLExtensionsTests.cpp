#include "Platform/Graphics/HeadlessGLContext.h"
#include "Runtime/Graphics/GLExtensions.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

namespace
{
TEST(GLExtensionsTests, WholeWordsOfTheListMatch)
{
    const char* list = "GL_OES_depth24 GL_OES_depth_texture";
    struct Case
    {
        const char* name;
        bool found;
    };
    const Case cases[] = {
        {"GL_OES_depth24", true},         // followed by a space
        {"GL_OES_depth_texture", true},   // the last word
        {"GL_OES_depth", false},          // only the start of longer words
        {"depth_texture", false},         // the end of another word
        {"OES_depth24", false},
        {"GL_OES_depth_texture ", false}, // a trailing space never matches
        {"GL_OES_depth24 GL_OES_depth_texture", false},
        {"", false},
        {nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.found, FindExtensionWord(list, c.name)) << (c.name ? c.name : "(null)");
    EXPECT_FALSE(FindExtensionWord(nullptr, "GL_OES_depth24"));
    // A later occurrence is found after an earlier partial one.
    EXPECT_TRUE(FindExtensionWord("GL_EXT_ab GL_EXT_a", "GL_EXT_a"));
    // Characters that share the space's low bits do not end a word.
    EXPECT_FALSE(FindExtensionWord("GL_EXT_a@", "GL_EXT_a"));
    EXPECT_FALSE(FindExtensionWord("GL_EXT_a\tGL_EXT_b", "GL_EXT_a"));
}

TEST(GLExtensionsTests, TheQueryReadsTheCurrentContextOnceOneExists)
{
    // Before any context is current there is no text to read, and nothing is kept.
    EXPECT_FALSE(IsGLExtensionSupported("GL_OES_texture_npot"));

    // The context stays for the rest of the process, as the device's does: the kept text is its.
    static HeadlessGLContext* context = new HeadlessGLContext();
    if (!context->Valid())
    {
        const char* allow = getenv("CORVA_ALLOW_NO_GL");
        if (allow != nullptr && std::string(allow) == "1")
            GTEST_SKIP() << context->Error();
        FAIL() << context->Error();
    }
    const char* text = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    ASSERT_NE(nullptr, text);
    std::istringstream words(text);
    std::set<std::string> names;
    for (std::string word; words >> word;)
        names.insert(word);
    int count = 0;
    for (const std::string& name : names)
    {
        ++count;
        EXPECT_TRUE(IsGLExtensionSupported(name.c_str())) << name;
        // A proper prefix answers true only where it is itself a listed name.
        for (size_t cut = 1; cut < name.size(); cut += 3)
        {
            const std::string prefix = name.substr(0, name.size() - cut);
            EXPECT_EQ(names.count(prefix) == 1, IsGLExtensionSupported(prefix.c_str())) << prefix;
        }
        EXPECT_FALSE(IsGLExtensionSupported((name + " ").c_str())) << name;
    }
    EXPECT_GT(count, 10);
    EXPECT_FALSE(IsGLExtensionSupported("GL_CORVA_not_an_extension"));
}
} // namespace
