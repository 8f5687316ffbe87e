// Paints every picture of the game onto one page and writes it as a PNG, for a person to look at
// after changing a painter. Not a test: nothing is compared.
//
//   kitefight_contact_sheet [FILE.png]   (default: contact-sheet.png beside the program)
//
// Exit status: 0 written, 1 the file could not be written, 2 bad usage.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Asset.h"
#include "engine/paint/Bitmap.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/content/pictures/Pictures.h"

namespace {

using engine::AssetRegistry;
using engine::Bitmap;
using engine::Color;
using engine::Rect;
using engine::Shape;
namespace P = kitefight::Pictures;

// Draws the texture scaled into the box (bilinear), over what is on the sheet.
void Place(Bitmap& sheet, const engine::Texture& t, Rect box) {
    // The smaller ratio keeps the texture's proportions, and the offsets below centre it in the
    // box. A 600x300 texture in a 300x300 box gets scale 0.5, is drawn 300x150 and starts 75
    // pixels below the top of the box.
    const float scale = std::min(box.width / float(t.width()), box.height / float(t.height()));
    const float w = float(t.width()) * scale;
    const float h = float(t.height()) * scale;
    const float x0 = box.x + (box.width - w) * 0.5f;
    const float y0 = box.y + (box.height - h) * 0.5f;
    for (int y = int(y0); y < int(y0 + h); ++y) {
        for (int x = int(x0); x < int(x0 + w); ++x) {
            // Maps the centre of the sheet pixel back into the texture, shifted by half a texel so
            // that whole numbers fall on texel centres. At scale 0.5 the first column gives 0.5 /
            // 0.5 - 0.5 = 0.5, an even mix of texels 0 and 1.
            const float u = (float(x) + 0.5f - x0) / scale - 0.5f;
            const float v = (float(y) + 0.5f - y0) / scale - 0.5f;
            // Floor, not a cast: at scale 2 the first column has u = -0.25, which must become
            // texel -1 with fraction 0.75. A cast would give texel 0 and a negative weight.
            const int iu = int(std::floor(u));
            const int iv = int(std::floor(v));
            const float fu = u - float(iu);
            const float fv = v - float(iv);
            Color sum = Color::Clear();
            // The low bit of k picks the column and the high bit the row of the four neighbouring
            // texels; their weights add up to 1.
            for (int k = 0; k < 4; ++k) {
                // Neighbours beyond the border repeat the edge texel.
                const int sx = std::clamp(iu + (k & 1), 0, t.width() - 1);
                const int sy = std::clamp(iv + (k >> 1), 0, t.height() - 1);
                const float weight = ((k & 1) ? fu : 1.f - fu) * ((k >> 1) ? fv : 1.f - fv);
                const Color c = t.GetPixel(sx, sy);
                // Colours are summed multiplied by their alpha, so the hidden colour of
                // transparent texels does not tint the edges of a picture.
                sum += Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a} * weight;
            }
            // Dividing by the summed alpha undoes that multiplication; the test also avoids
            // dividing by zero where all four texels are transparent.
            if (sum.a > 0.f)
                sheet.BlendPixel(x, y, Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a});
        }
    }
}

// The whole page: kites, reels, skies, surroundings, covers and the interface pictures.
void PaintSheet(Bitmap& sheet) {
    AssetRegistry r;
    // A checkerboard shows what is transparent.
    sheet.Shade([](int x, int y) {
        return ((x / 16 + y / 16) % 2) ? Color{0.78f, 0.78f, 0.8f, 1.f} : Color{0.9f, 0.9f, 0.92f, 1.f};
    });

    // Row 1-2: kites over a day sky.
    P::PaintSky(sheet, 0, 0, 2400, 300, P::SkyKind::Day, 3);
    int i = 0;
    for (const auto& scheme : P::StockKiteSchemes()) {
        // Each kite takes a 300-pixel column, so the 2400-pixel sky strip has room for eight
        // schemes.
        Place(sheet, *P::Kite(r, "kite" + std::to_string(i), scheme)->texture,
              Rect{float(i) * 300.f, 0, 300, 300});
        ++i;
    }
    // Reels.
    const Color reelColors[] = {Color::FromRGBA8(230, 40, 40), Color::FromRGBA8(30, 90, 220),
                                Color::FromRGBA8(40, 170, 60), Color::FromRGBA8(250, 200, 30),
                                Color::FromRGBA8(20, 20, 28),  Color::FromRGBA8(240, 240, 240)};
    // The count must match reelColors; the same holds for the other fixed-count loops and their
    // arrays below.
    for (int k = 0; k < 6; ++k)
        Place(sheet, *P::Reel(r, "reel" + std::to_string(k), reelColors[k])->texture,
              Rect{float(k) * 200.f, 310, 200, 200});
    // Skies.
    const P::SkyKind kinds[] = {P::SkyKind::Day, P::SkyKind::Dusk, P::SkyKind::Night};
    for (int k = 0; k < 3; ++k)
        Place(sheet, *P::Sky(r, "sky" + std::to_string(k), kinds[k], 1)->texture,
              Rect{float(k) * 520.f, 520, 512, 256});
    // Surroundings under each light, twice side by side to show the seam, and covers.
    const P::Scenery sceneries[] = {P::Scenery::Rooftops, P::Scenery::Hills, P::Scenery::Village,
                                    P::Scenery::Seaside};
    for (int k = 0; k < 4; ++k) {
        // There are four sceneries but three lights, so the last scenery wraps round to Day.
        const P::SkyKind light = kinds[k % 3];
        // Strips start at 790, 1050, 1310 and 1570; the last ends at 1826, just above the covers
        // at 1840.
        const float y = 790.f + float(k) * 260.f;
        const std::string name = "surroundings" + std::to_string(k);
        // The sky goes down first because Place blends the surroundings over what is already
        // there.
        P::PaintSky(sheet, 0, y, 2048, 256, light, 9);
        Place(sheet, *P::Surroundings(r, name, sceneries[k], light, 1)->texture, Rect{0, y, 1024, 256});
        Place(sheet, *P::Surroundings(r, name, sceneries[k], light, 1)->texture, Rect{1024, y, 1024, 256});
    }
    for (int k = 0; k < 4; ++k) {
        for (int l = 0; l < 3; ++l) {
            const std::string name = "cover" + std::to_string(k) + std::to_string(l);
            const Color ground = P::SuggestedGroundColor(sceneries[k], kinds[l]);
            // The twelve covers share one row, grouped by scenery: k = 3, l = 2 is column 11, from
            // x = 2200 to 2390.
            Place(sheet,
                  *P::EnvironmentCover(r, name, sceneries[k], kinds[l], ground, uint32_t(k * 3 + l))->texture,
                  Rect{float(k * 3 + l) * 200.f, 1840, 190, 130});
        }
    }
    // Interface.
    const float ui = 1990.f;
    Place(sheet,
          *P::Panel(r, "panel", 500, 300, 36.f, Color::FromRGBA8(28, 44, 92, 235),
                    Color::FromRGBA8(255, 214, 90), 6.f)
               ->texture,
          Rect{0, ui, 500, 300});
    Place(sheet, *P::RoundButton(r, "button", 140, Color::FromRGBA8(255, 140, 30), Color::White())->texture,
          Rect{510, ui, 140, 140});
    Place(sheet, *P::RoundButton(r, "button2", 140, Color::FromRGBA8(40, 160, 80), Color::White())->texture,
          Rect{510, ui + 150, 140, 140});
    // Must follow the first button, since it is blended on top of it.
    Place(sheet, *P::IconPicture(r, "icon-on-button", P::Icon::Pause, 80)->texture,
          Rect{540, ui + 25, 80, 80});
    const P::Icon icons[] = {P::Icon::Pause,   P::Icon::Play,    P::Icon::Home,
                             P::Icon::Restart, P::Icon::Next,    P::Icon::Pull,
                             P::Icon::Release, P::Icon::Scissor, P::Icon::Hand};
    for (int k = 0; k < 9; ++k) {
        // Five icons to a row: k = 5 starts the second row at x = 680, y = ui + 140.
        const float x = 680.f + float(k % 5) * 140.f;
        const float y = ui + float(k / 5) * 140.f;
        sheet.Fill(Shape::Box(Rect{x, y, 130, 130}, 12), Color::FromRGBA8(40, 60, 110));
        Place(sheet, *P::IconPicture(r, "icon" + std::to_string(k), icons[k], 128)->texture,
              Rect{x + 1, y + 1, 128, 128});
    }
    // Backdrop for the joystick and the hand icon, so it is painted before them. The base and knob
    // boxes share the centre (1540, ui + 150).
    P::PaintSky(sheet, 1390, ui, 420, 300, P::SkyKind::Day, 4);
    Place(sheet, *P::JoystickBase(r, "base", 280)->texture, Rect{1400, ui + 10, 280, 280});
    Place(sheet, *P::JoystickKnob(r, "knob", 130)->texture, Rect{1475, ui + 85, 130, 130});
    Place(sheet, *P::IconPicture(r, "hand-on-sky", P::Icon::Hand, 96)->texture, Rect{1690, ui + 100, 96, 96});
    Place(sheet, *P::PeechaBurst(r, "burst", 560, 320, 1)->texture, Rect{1830, ui, 560, 320});
    // Starts 10 pixels below the burst, whose box ends at 2310. The banner then reaches 2480,
    // within the 2500-pixel sheet.
    const float bars = 2320.f;
    Place(sheet, *P::ProgressBarFrame(r, "frame", 700, 60)->texture, Rect{0, bars, 700, 60});
    Place(
        sheet,
        *P::ProgressBarFill(r, "fill", 676, 36, Color::FromRGBA8(230, 50, 40), Color::FromRGBA8(60, 200, 70))
             ->texture,
        Rect{12, bars + 12, 676 * 0.6f, 36});
    Place(sheet,
          *P::ProgressBarFill(r, "fill2", 676, 36, Color::FromRGBA8(255, 180, 20),
                              Color::FromRGBA8(255, 120, 20))
               ->texture,
          Rect{0, bars + 80, 676, 36});
    Place(sheet, *P::TitleBanner(r, "banner", 900, 160, Color::FromRGBA8(210, 30, 60))->texture,
          Rect{720, bars, 900, 160});
}

// Texture pixels are packed 0xAABBGGRR, which SDL calls ABGR8888.
bool WritePng(const engine::Texture& image, const std::string& path) {
    // The surface borrows the texture's pixels instead of copying them, so the image must outlive
    // it. SDL asks for a non-const pointer, hence the cast; saving only reads them.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.pixels().data()), image.width(),
                                           image.height(), 32, image.width() * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        std::fprintf(stderr, "kitefight_contact_sheet: %s\n", SDL_GetError());
        return false;
    }
    const bool written = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!written)
        std::fprintf(stderr, "kitefight_contact_sheet: cannot write \"%s\": %s\n", path.c_str(),
                     IMG_GetError());
    // Runs whether or not saving worked. It releases the surface alone; the pixels still belong to
    // the image.
    SDL_FreeSurface(surface);
    return written;
}

std::string DefaultPath() {
    std::string path = "contact-sheet.png";
    // SDL returns the program's folder with a trailing separator, in memory the caller must free
    // with SDL_free. When it returns null, the bare file name remains and the PNG goes to the
    // working directory.
    if (char* base = SDL_GetBasePath()) {
        path = std::string(base) + path;
        SDL_free(base);
    }
    return path;
}

constexpr const char* kUsage =
    "usage: kitefight_contact_sheet [FILE.png]\n"
    "Paints every picture of the game onto one page and writes it as a PNG\n"
    "(default: contact-sheet.png beside the program).\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A file name that looks like an option is refused; write ./-name for such a file.
    if (argc > 2 || (argc == 2 && (argv[1][0] == '\0' || argv[1][0] == '-'))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string path = argc == 2 ? argv[1] : DefaultPath();

    // Wide enough for the 2400-pixel rows in PaintSheet and tall enough for its lowest one; adding
    // a row there may mean raising the height here.
    Bitmap sheet(2400, 2500);
    PaintSheet(sheet);
    engine::Texture image;
    sheet.WriteTo(image);
    // WritePng has already printed the reason, so only the exit status is left to set.
    if (!WritePng(image, path)) return 1;
    std::printf("Wrote %s (%dx%d)\n", path.c_str(), image.width(), image.height());
    return 0;
}
