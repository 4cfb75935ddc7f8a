// Writes the layout fuzzer's seeds: texts with every tag and attribute, nested, unbalanced and cut
// short, under several settings (the first three bytes; see the fuzzer).
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::u16string texts[] = {
        u"<b>bold</b> plain",
        u"<i>a<b>b</b></i> c\td\ne",
        u"<color=#F80>x</color><color='Red'>y</color><color=#ff000080>z</color>",
        u"<size=40>big</size> <size=99999999999>x</size> <size=-3>y</size>",
        u"<material=2>m</material><material=9>n</material>",
        u"a<quad material=1 size=20 x=0.5 y=0 width=0.5 height=0.5>b",
        u"<quad x=-1e40 width=1e40 height=0>",
        u"ab ab ab ab ab ab ab ab ab ab ab ab ab ab",
        u"\u0161b a\u0100b <\u0142>x</\u0142>",
        u"x<color=",
        u"<quad x=1",
        u"<b><i>x</b></i>",
        u"The quick brown fox jumps over the lazy dog",
    };
    // Each row is the fuzzer's three-byte header. In {0x17, 60, 0xD0}, 0x17 sets rich text,
    // snapping, alignment 1 and the dynamic font, 60 is the wrap width, and 0xD0 splits into size
    // 16 (low six bits) and scale 1.5 (top two bits both set).
    const unsigned char settings[][3] = {{0x01, 0, 0}, {0x11, 0, 0}, {0x03, 40, 20}, {0x17, 60, 0xD0},
                                         {0x25, 30, 10}, {0x4D, 80, 0}};
    int written = 0;
    for (size_t t = 0; t < sizeof(texts) / sizeof(texts[0]); ++t)
        for (size_t s = 0; s < sizeof(settings) / sizeof(settings[0]); ++s)
        {
            std::vector<unsigned char> bytes(settings[s], settings[s] + 3);
            // Low byte first, the order in which the fuzzer joins them again: U+0142 is written as
            // 42 01. No terminator is added, so the text ends where the file does.
            for (char16_t c : texts[t])
            {
                bytes.push_back((unsigned char)(c & 0xFF));
                bytes.push_back((unsigned char)(c >> 8));
            }
            const std::string path = std::string(argv[1]) + "/layout-" + std::to_string(t) + "-" + std::to_string(s);
            FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr)
                return 1;
            const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
            // fclose is evaluated first, so the file is closed even when the write fell short.
            if (std::fclose(file) != 0 || !ok)
                return 1;
            ++written;
        }
    // With 13 texts under 6 settings a full run reports 78.
    std::printf("%d seeds\n", written);
    return 0;
}
