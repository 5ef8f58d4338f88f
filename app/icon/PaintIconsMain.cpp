// hookfall_icons OUTDIR NAME SIZE...: paints the application icon at each size into
// OUTDIR/SIZExSIZE/apps/NAME.png, the layout of the hicolor icon theme. Run by the build.
// Sizes after --maskable are painted as maskable icons, into NAME-maskable.png.

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "app/desktop/Offscreen.h"
#include "app/icon/IconPainter.h"

namespace {

// The surface borrows the bitmap's pixels instead of copying them, so the bitmap must outlive it.
// Each pixel is 32 bits with alpha in the top byte and rows have no padding: a 48 pixel wide icon
// has a pitch of 192 bytes.
bool WritePng(desktop::Bitmap& bitmap, const std::filesystem::path& path, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        bitmap.pixels.data(), bitmap.width, bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    bool saved = desktop::SavePng(surface, path.string(), error);
    // Reached whether or not the save worked; it frees the surface only, and the pixels stay with
    // the bitmap.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: hookfall_icons OUTDIR NAME SIZE... [--maskable SIZE...]\n";
        return 2;
    }
    std::filesystem::path outDir = argv[1];
    std::string name = argv[2];
    bool maskable = false;
    // Sizes are handled in order and the first failure ends the run, leaving the files already
    // written in place. Unreadable arguments exit with 2, failures to paint or write with 1.
    for (int i = 3; i < argc; ++i) {
        std::string sizeText = argv[i];
        // The switch holds for the rest of the line: 48 --maskable 192 writes 48x48/apps/NAME.png
        // and 192x192/apps/NAME-maskable.png.
        if (sizeText == "--maskable") {
            maskable = true;
            continue;
        }
        int size = 0;
        try {
            // Throws for text that does not start with a number and for one too large for int. A
            // number outside the painter's range is refused below instead.
            size = std::stoi(sizeText);
        } catch (const std::exception&) {
            std::cerr << "hookfall_icons: '" << sizeText << "' is not a size\n";
            return 2;
        }
        std::string error;
        std::optional<desktop::Bitmap> icon =
            maskable ? icon::PaintMaskableIcon(size, error) : icon::PaintIcon(size, error);
        if (!icon) {
            std::cerr << "hookfall_icons: " << error << "\n";
            return 1;
        }
        std::string side = std::to_string(size);
        std::filesystem::path dir = outDir / (side + "x" + side) / "apps";
        std::error_code ec;
        // A folder that already exists is no error, so the icons can be painted again over an
        // earlier run.
        std::filesystem::create_directories(dir, ec);
        if (ec) {
            std::cerr << "hookfall_icons: cannot make " << dir << ": " << ec.message() << "\n";
            return 1;
        }
        const std::filesystem::path file = dir / (name + (maskable ? "-maskable.png" : ".png"));
        if (!WritePng(*icon, file, error)) {
            std::cerr << "hookfall_icons: cannot write " << file << ": " << error << "\n";
            return 1;
        }
    }
    return 0;
}
