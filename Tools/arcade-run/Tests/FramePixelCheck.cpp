// frame-pixel-check FILE X Y RRGGBB [X Y RRGGBB ...]: exit 0 when every listed pixel of the PNG file has the
// colour given; otherwise each wrong pixel is printed and the exit code is 1 (2 for a wrong call or an
// unreadable file). The arcade-run checks of CTest use it on the frames the runner writes.

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 5 || (argc - 2) % 3 != 0)
    {
        fprintf(stderr, "usage: frame-pixel-check FILE X Y RRGGBB [X Y RRGGBB ...]\n");
        return 2;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, argv[1]))
    {
        fprintf(stderr, "frame-pixel-check: cannot read '%s' as PNG\n", argv[1]);
        return 2;
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
    {
        fprintf(stderr, "frame-pixel-check: cannot decode '%s'\n", argv[1]);
        return 2;
    }
    int wrong = 0;
    for (int i = 2; i + 2 < argc; i += 3)
    {
        const long x = strtol(argv[i], nullptr, 10), y = strtol(argv[i + 1], nullptr, 10);
        const unsigned long rgb = strtoul(argv[i + 2], nullptr, 16);
        if (x < 0 || y < 0 || x >= long(image.width) || y >= long(image.height))
        {
            fprintf(stderr, "frame-pixel-check: %s: pixel %ld,%ld is outside the %u x %u picture\n", argv[1], x, y,
                    image.width, image.height);
            ++wrong;
            continue;
        }
        const unsigned char* p = &pixels[(size_t(y) * image.width + size_t(x)) * 3];
        const unsigned long got = (unsigned long)p[0] << 16 | p[1] << 8 | p[2];
        if (got != rgb)
        {
            fprintf(stderr, "frame-pixel-check: %s: pixel %ld,%ld is %06lX, expected %06lX\n", argv[1], x, y, got, rgb);
            ++wrong;
        }
    }
    if (wrong == 0)
        printf("frame-pixel-check: %s: %d pixels as expected\n", argv[1], (argc - 2) / 3);
    return wrong == 0 ? 0 : 1;
}
