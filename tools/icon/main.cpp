// lantern-icon LOGO.svg SIZE ICON.svg ICON.png: the program's icon drawn from the title picture,
// as a square SVG and as a SIZE × SIZE PNG, for the desktop's icon theme. Run by the build.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "icon/SquareSvg.h"
#include "platform/core/FileText.h"
#include "platform/render/PictureFiles.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: lantern-icon LOGO.svg SIZE ICON.svg ICON.png\n");
        return 2;
    }
    const std::string logo = argv[1], svgOut = argv[3], pngOut = argv[4];
    const int size = std::atoi(argv[2]);
    if (size <= 0 || size > 4096) {
        std::fprintf(stderr, "lantern-icon: SIZE must be 1 to 4096, not '%s'\n", argv[2]);
        return 2;
    }
    auto text = lantern::ReadFileText(logo);
    if (!text) {
        std::fprintf(stderr, "lantern-icon: cannot read %s\n", logo.c_str());
        return 1;
    }
    std::string error;
    auto square = lantern::icon::SquareSvg(*text, error);
    if (!square) {
        std::fprintf(stderr, "lantern-icon: %s: %s\n", logo.c_str(), error.c_str());
        return 1;
    }
    auto picture = lantern::RasteriseSvg(*square, size, size);
    if (!picture) {
        std::fprintf(stderr, "lantern-icon: %s does not draw\n", logo.c_str());
        return 1;
    }
    std::ofstream out(svgOut, std::ios::binary | std::ios::trunc);
    out << *square;
    out.close();
    if (!out) {
        std::fprintf(stderr, "lantern-icon: cannot write %s\n", svgOut.c_str());
        return 1;
    }
    if (!lantern::WritePng(*picture, pngOut, error)) {
        std::fprintf(stderr, "lantern-icon: cannot write %s: %s\n", pngOut.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
