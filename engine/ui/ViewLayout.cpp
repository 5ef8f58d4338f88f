/*
 * Works out where texts, elements and renderers land in view pixels, with y growing downwards, and
 * whether they show at all. LayOut is the main entry: it projects an object's box through the
 * camera view, and for a text goes on to LayOutText, which shifts the box into the free area,
 * places the decoration, narrows the box to the room left for the ink and calls SetText to shrink
 * or wrap the line. Text is measured from fixed width tables, so no font is loaded. Nothing is
 * kept between calls, so each result describes the scene as it stands at the call.
 */
#include "engine/ui/ViewLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <typeinfo>
#include <vector>

#include "engine/ads/AdService.h"
#include "engine/ads/TestAdProvider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElement.h"

namespace engine {

float ViewRect::SharedArea(const ViewRect& o) const {
    float w = std::min(right, o.right) - std::max(left, o.left);
    float h = std::min(bottom, o.bottom) - std::max(top, o.top);
    // Both sides must be positive: rectangles apart on both axes give two negative lengths, whose
    // product would look like a real area. Touching edges share nothing.
    return w > 0 && h > 0 ? w * h : 0.0f;
}

ViewRect ViewRect::Union(const ViewRect& o) const {
    // An empty rectangle is left out, or its corner would stretch the result: [0, 0, 0, 0] joined
    // with [50, 50, 60, 60] would reach back to the origin.
    if (Empty()) return o;
    if (o.Empty()) return *this;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

std::string ViewRect::Describe() const {
    // snprintf cuts off at the buffer's size and still ends the string, so huge coordinates
    // shorten the text and never overrun it.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "[%.0f, %.0f, %.0f, %.0f]", static_cast<double>(left),
                  static_cast<double>(top), static_cast<double>(right), static_cast<double>(bottom));
    return buffer;
}

namespace textmetrics {
namespace {

// Advance widths of DejaVu Sans and DejaVu Sans Bold, printable ASCII from the space on, in
// units of 2048 to the pixel size, as SDL_ttf measures them with light hinting.
constexpr int kEm = 2048;
// About 1.16 times the pixel size.
constexpr int kLineHeight = 2384;
constexpr short kRegular[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  710,  1386, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1263, 1499, 1401, 2025, 1403, 1259, 1403, 799,  690,  799,  1716, 1064,
    1024, 1255, 1300, 1126, 1300, 1260, 760,  1300, 1298, 569,  606,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};
constexpr short kBold[95] = {
    713,  934,  1067, 1716, 1425, 2052, 1786, 627,  936,  936,  1071, 1716, 778,  850,  778,  748,
    1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 1425, 819,  819,  1716, 1716, 1716, 1188,
    2048, 1585, 1561, 1503, 1700, 1399, 1399, 1681, 1714, 762,  877,  1649, 1305, 2038, 1714, 1741,
    1501, 1741, 1577, 1475, 1397, 1663, 1585, 2259, 1579, 1523, 1485, 936,  748,  936,  1716, 1024,
    1024, 1382, 1466, 1214, 1466, 1389, 909,  1466, 1458, 702,  770,  1401, 702,  2134, 1458, 1407,
    1466, 1466, 1010, 1219, 979,  1458, 1335, 1892, 1321, 1335, 1192, 1458, 748,  1458, 1716};
// A letter beyond ASCII (one UTF-8 sequence) counts as a wide capital.
constexpr int kOtherRegular = 1500, kOtherBold = 1650;

}  // namespace

// Sums the advances in font units and rounds once at the end, so rounding errors do not pile up
// per letter. "AB" in regular at 20 px is (1401 + 1405) * 20 / 2048 = 27.4, so 27. Control
// characters and line ends add nothing; callers split lines first.
float LineWidth(std::string_view line, int px, bool bold) {
    long units = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        auto c = static_cast<unsigned char>(line[i]);
        if (c >= 32 && c < 127) {
            units += (bold ? kBold : kRegular)[c - 32];
        } else if (c >= 0xC0) {  // the lead byte of a longer sequence; its continuation bytes add nothing
            units += bold ? kOtherBold : kOtherRegular;
        }
    }
    return static_cast<float>(std::lround(static_cast<double>(units) * px / kEm));
}

float LineHeight(int px) {
    // Rounds up to whole pixels: 24 px gives 27.94, so 28. The small deduction keeps a height that
    // is already whole, such as 149 at 128 px, from being pushed to the next pixel by float error.
    return std::ceil(static_cast<float>(px) * static_cast<float>(kLineHeight) / static_cast<float>(kEm) -
                     0.01f);
}

int FitSize(std::string_view line, int px, bool bold, int maxWidth, int minPx) {
    if (maxWidth <= 0) return px;
    float width = LineWidth(line, px, bold);
    if (width <= static_cast<float>(maxWidth) || width <= 0) return px;
    int fitted = static_cast<int>(static_cast<float>(px) * static_cast<float>(maxWidth) / width);
    while (fitted > minPx && LineWidth(line, fitted, bold) > static_cast<float>(maxWidth)) --fitted;
    return std::max(minPx, fitted);
}

}  // namespace textmetrics

CameraView DesignView(Engine& engine) {
    return engine.Service<CameraService>().MainView();
}

// Cuts the banners off the view's top and bottom. A banner counts only when it reaches the current
// edge, within one pixel: one at y 0 that is 100 high moves the top to 100, and one floating in
// the middle changes nothing. Since each cut moves the edge, a banner stacked against an earlier
// one is cut off too.
ViewRect FreeView(Engine& engine) {
    ViewRect free = WholeView();
    auto* ads = engine.FindService<AdService>();
    if (!ads) return free;
    for (const BannerOverlay& banner : ads->TestProvider()->VisibleBanners()) {
        const BannerBox b = PlaceBanner(banner, 0, 0, kViewWidth, kViewHeight);
        if (b.y <= free.top + 1 && b.y + b.height > free.top) free.top = b.y + b.height;
        if (b.y + b.height >= free.bottom - 1 && b.y < free.bottom) free.bottom = b.y;
    }
    // Banners that meet or overlap leave a free area of zero height, not a negative one.
    free.bottom = std::max(free.top, free.bottom);
    return free;
}

namespace {

struct Box {  // centre and extent in view pixels
    Vec2 centre;
    float width = 0, height = 0;
    // Treats the box as upright. For a rotated object this is not the area it covers: a 100 by 20
    // box turned a quarter still gives 100 by 20.
    ViewRect Rect() const {
        return {centre.x - width * 0.5f, centre.y - height * 0.5f, centre.x + width * 0.5f,
                centre.y + height * 0.5f};
    }
};

const Vec2 kViewSize{kViewWidth, kViewHeight};

Vec2 ToView(const CameraView& view, Vec3 world) {
    return view.WorldToScreen(world, kViewSize).XY();
}

// The drawer's element quad: centre and the lengths of the box's own axes on screen.
Box ElementBox(const CameraView& view, const GameObject& object, Vec2 size) {
    // Projects the centre and the middle of two edges, so parent scale, rotation and camera zoom
    // are all included. Each difference is half an axis: (3, 4) has length 5 and makes the box 10
    // wide.
    const Transform& t = object.transform();
    Vec2 c = ToView(view, t.TransformPoint({0, 0, 0}));
    Vec2 ex = ToView(view, t.TransformPoint({size.x * 0.5f, 0, 0})) - c;
    Vec2 ey = ToView(view, t.TransformPoint({0, size.y * 0.5f, 0})) - c;
    return {c, 2 * std::sqrt(ex.x * ex.x + ex.y * ex.y), 2 * std::sqrt(ey.x * ey.x + ey.y * ey.y)};
}

// Mirrors the hit test's rule, so a label is laid out with the button that a tap on it would
// reach.
const Button* OwningButton(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (const auto* button = t->Owner().GetComponent<Button>()) return button;
        if (t->Owner().GetComponent<Canvas>()) break;
    }
    return nullptr;
}

bool Collapsed(const UiElement& element) {
    float rest = element.look.hiddenAtScale;
    // Zero or less means the look names no resting scale, so the element never counts as
    // collapsed.
    if (rest <= 0) return false;
    const Vec3& scale = element.Owner().transform().localScale;
    // One collapsed axis is enough. The margin takes in a scale that float rounding leaves
    // slightly above the resting value. Only the object's own scale is looked at, not its
    // parents'.
    return std::fabs(scale.x) <= rest + 1e-4f || std::fabs(scale.y) <= rest + 1e-4f;
}

// Lines as SDL_ttf wraps them: at line ends, and at the last space that keeps a line in width.
std::vector<std::string> Wrap(std::string_view text, int px, bool bold, int width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The comparison includes the end of the text, so a trailing line end yields a last empty
    // line: "a\n" becomes "a" and "".
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            std::size_t space = paragraph.find(' ', at);
            std::string_view word =
                paragraph.substr(at, space == std::string_view::npos ? paragraph.npos : space - at);
            std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
            // A first word is taken whatever its width, so a word wider than the box stands alone
            // on its line and is not broken. When a line is split, the space at the split is
            // dropped.
            if (!line.empty() && textmetrics::LineWidth(candidate, px, bold) > static_cast<float>(width)) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = std::move(candidate);
            }
            if (space == std::string_view::npos) break;
            at = space + 1;
        }
        // Also runs for an empty paragraph, which keeps blank lines and their height.
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

// The smallest text a phone shows legibly: 24 view pixels, in canvas units.
constexpr float kLegiblePx = 36;
// A chip's icon sits at its left end, this share of the chip's height; its text takes the rest.
constexpr float kChipIconShare = 0.9f;
// A ribbon is this much taller than its text, and its notches cut this share of the ribbon's
// height into each end.
constexpr float kRibbonHeight = 1.15f;
// LayOutText takes both notches off a banner's text width. On a box 40 high the ribbon is 46 high
// and each notch 20.7 deep, so 41.4 in all.
constexpr float kRibbonNotchShare = 0.45f;
// A locked price: the lock is this share of the font size, the padding around it and the ink
// this share, the plate this share high.
constexpr float kLockShare = 1.05f;
constexpr float kLockPadShare = 0.3f;
constexpr float kLockPlateShare = 1.35f;
// The icon before a text's ink, as a share of the font size.
constexpr float kIconBeforeShare = 1.1f;

ViewRect Around(Vec2 centre, float width, float height) {
    return {centre.x - width * 0.5f, centre.y - height * 0.5f, centre.x + width * 0.5f,
            centre.y + height * 0.5f};
}

// The order of steps matters. The shift into view comes first because everything else is placed
// from the moved box; the decoration takes the full box; then the chip, banner and lock steps
// narrow it for the ink; the button's lip moves it; and only then is the text set and aligned in
// what remains.
LaidOut LayOutText(const CameraView& view, const Text& text, const ViewRect& free) {
    Box quad = ElementBox(view, text.Owner(), text.size);
    LaidOut out;
    TextPlace place;
    // PlaceDecoration uses the same threshold to measure the ink. If they differed, an icon before
    // the text would be placed for another width.
    const bool bold = text.fontSize >= 30;
    if (text.look.keepInView && !text.text.empty() && text.size.y > 0) {
        // What the text covers: its box, or its ink and the icon before it if they are wider.
        int px = static_cast<int>(std::lround(text.fontSize * quad.height / text.size.y));
        // How far the icon reaches beyond the ink. It is 1.1 font sizes wide and PlaceDecoration
        // centres it 0.6 of its width from the ink, so its far edge is 1.1 widths out: at 20 px it
        // is 22 wide and reaches 24.2.
        float icon = text.look.decoration.style == DecorationStyle::IconBefore
                         ? static_cast<float>(px) * kIconBeforeShare * kIconBeforeShare
                         : 0.0f;
        // The icon's reach is counted on both sides, which keeps the box centred on its text.
        float half = std::max(quad.width * 0.5f, textmetrics::LineWidth(text.text, px, bold) * 0.5f + icon);
        auto within = [](float c, float extent, float low, float high) {
            // Something too large for the range is centred in it. This also guards the clamp
            // below, which is undefined when its lower bound exceeds the upper one: in 0 to 100
            // with a half extent of 60 the bounds would be 60 and 40.
            if (high - low < 2 * extent) return (low + high) * 0.5f;
            return std::clamp(c, low + extent, high - extent);
        };
        quad.centre.x = within(quad.centre.x, half, free.left, free.right);
        quad.centre.y = within(quad.centre.y, quad.height * 0.5f, free.top, free.bottom);
    }
    out.rect = quad.Rect();
    // Must use the box before it is narrowed, since the chip or ribbon spans all of it.
    const DecorationParts parts = PlaceDecoration(text, quad.Rect());
    place.back = parts.back;
    place.icon = parts.icon;
    // Set here for the early return; the box is stored again once it has been narrowed.
    place.box = quad.Rect();
    // Moves place away, so it may be called only once, as the last step of a return path.
    const auto finish = [&out, &place] {
        out.text = std::move(place);
        return out;
    };
    // Nothing to set, but the box and decoration are still returned. The height test also protects
    // the division that follows. The alpha limit lies just below one step of 8-bit colour, 1/255
    // or about 0.0039.
    if (text.text.empty() || text.size.y <= 0 || text.color.a <= 0.003f) return finish();
    const float pxPerUnit = quad.height / text.size.y;
    // The smallest share of the wanted size a line may shrink to, before the limit for legibility
    // further down is applied.
    float minShrink = 0.55f;
    const Decoration& d = text.look.decoration;
    const bool chipWithIcon = d.style == DecorationStyle::Chip && !d.icon.empty();
    if (chipWithIcon) {
        // Beside the icon, inside the chip's rounded right end; long numbers shrink to fit.
        const float left = quad.centre.x - quad.width * 0.5f + quad.height * kChipIconShare * 1.15f;
        // A chip 200 by 40 starting at x 0 has its icon end at 37.8. The text gets 41.4 to 192, so
        // it is centred at 116.7 and not at 100.
        const float right = quad.centre.x + quad.width * 0.5f - quad.height * 0.2f;
        // A chip too short to leave room beside its icon keeps its whole box for the text.
        if (right > left) {
            quad.centre.x = (left + right) * 0.5f;
            quad.width = right - left;
        }
        minShrink = 0.3f;
    } else if (d.style == DecorationStyle::Banner) {
        // Between the ribbon's swallowtail notches.
        quad.width = std::max(1.0f, quad.width - 2 * kRibbonNotchShare * kRibbonHeight * quad.height);
    }
    if (text.look.locked) {
        // A dark plate behind the ink with a lock at its left, within the text's box: a long price
        // shrinks to the room the lock leaves, and the ink moves right of the lock.
        const int px = std::max(1, static_cast<int>(std::lround(text.fontSize * pxPerUnit)));
        const float lock = static_cast<float>(px) * kLockShare;
        const float pad = static_cast<float>(px) * kLockPadShare;
        // Three pads: before the lock, between lock and ink, and after the ink. At 20 px in a box
        // 120 wide the lock takes 21 and each pad 6, which leaves 81 for the ink.
        const float room = std::max(1.0f, quad.width - lock - 3 * pad);
        const float ink = std::min(room, textmetrics::LineWidth(text.text, px, bold));
        place.lockPlate = Around(quad.centre, ink + lock + 3 * pad, static_cast<float>(px) * kLockPlateShare);
        const float left = place.lockPlate.left + pad;
        place.lock = Around({left + lock * 0.5f, quad.centre.y}, lock, lock);
        // Lock and ink are centred together as one group. With ink 60 wide in that box, the plate
        // is 99 wide from x 10.5, the lock spans 16.5 to 37.5, and the ink is centred at 73.5.
        quad.centre.x = left + lock + pad + ink * 0.5f;
        quad.width = ink + 2;
    }
    if (const Button* button = OwningButton(text.Owner())) {
        // Labels ride on the button's face, above its lip.
        if (const auto* face = button->Owner().GetComponent<Image>(); face && face->look.raisedFace) {
            // View pixels per canvas unit.
            const float unitPx = kViewHeight / Canvas::kReferenceHeight;
            const float lip =
                std::min(12 * unitPx, ElementBox(view, button->Owner(), face->size).height * 0.1f);
            // The lip is 12 canvas units or a tenth of the face's height, whichever is less. The
            // face's middle lies half a lip above the box's middle, so a lip of 4 lifts the text
            // by 2; pressDrop carries the whole lip.
            quad.centre.y -= lip * 0.5f;
            place.pressDrop = lip;
        }
    }
    place.box = quad.Rect();
    const int px = static_cast<int>(std::lround(text.fontSize * pxPerUnit));
    // At 40 px a plain text may go down to 22 and a chip with an icon to 12. The legibility limit
    // below can raise the plain text's floor, but never above the text's own size.
    int smallest = std::max(6, static_cast<int>(static_cast<float>(px) * minShrink));
    // A line never shrinks below what a phone shows legibly: it takes two lines instead when its
    // box has room for them. Chip numbers may shrink further.
    if (!chipWithIcon)
        smallest = std::max(
            smallest, std::min(px, static_cast<int>(kLegiblePx * kViewHeight / Canvas::kReferenceHeight)));
    place.set = SetText(text.text, quad.width, quad.height, px, bold, smallest);
    const float w = place.set.width, h = place.set.height;
    // Left and right alignment use the edges of the narrowed box, so aligned text stays clear of
    // icons and notches.
    float x = quad.centre.x - w * 0.5f;
    if (text.alignment == TextAlignment::Left) x = quad.centre.x - quad.width * 0.5f;
    if (text.alignment == TextAlignment::Right) x = quad.centre.x + quad.width * 0.5f - w;
    // Whole pixels for the text's corner, after alignment, since centring can give halves.
    x = std::round(x);
    const float y = std::round(quad.centre.y - h * 0.5f);
    // From here the reported rectangle is the ink and not the element's box. Without lines, as
    // when the size is under 5 px, the box stays.
    if (!place.set.lines.empty()) {
        out.rect = {x, y, x + w, y + h};
        out.fontSize = static_cast<float>(place.set.px);
    }
    // Covers only the text's own state; LayOut adds whether the object is active.
    out.shown = text.enabled && !Collapsed(text) && w > 0;
    return finish();
}

}  // namespace

// Places the parts around the box it is given and draws nothing. Parts that do not apply stay as
// constructed, as do all of them for a box under 2 pixels either way.
DecorationParts PlaceDecoration(const UiElement& element, const ViewRect& box) {
    DecorationParts parts;
    const Decoration& d = element.look.decoration;
    const float width = box.Width(), height = box.Height();
    if (d.style == DecorationStyle::None || width < 2 || height < 2) return parts;
    const Vec2 centre{(box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f};
    const auto* text = dynamic_cast<const Text*>(&element);
    // False for elements that are not texts, so a banner on an image or a panel still gets its
    // ribbon, while one on an empty text gets none.
    const bool empty = text && text->text.empty();
    switch (d.style) {
        case DecorationStyle::Chip:
            parts.back = box;
            if (!d.icon.empty()) {
                const float s = height * kChipIconShare;
                // Leaves a twentieth of the icon's size free at the left: in a chip 40 high the
                // icon is 36 wide and spans 1.8 to 37.8 from the chip's edge.
                parts.icon = Around({box.left + s * 0.55f, centre.y}, s, s);
            }
            break;
        case DecorationStyle::IconBefore:
            if (text && !empty && text->size.y > 0 && !d.icon.empty()) {
                const int px = static_cast<int>(std::lround(text->fontSize * height / text->size.y));
                const float ink = textmetrics::LineWidth(text->text, px, text->fontSize >= 30);
                const float s = static_cast<float>(px) * kIconBeforeShare;
                parts.icon = Around({centre.x - ink * 0.5f - s * 0.6f, centre.y}, s, s);
            }
            break;
        case DecorationStyle::Banner:
            if (!empty) parts.back = Around(centre, width, height * kRibbonHeight);
            break;
        case DecorationStyle::Track:
            // Extends past the box on all sides: 200 by 20 becomes 212 by 32.
            parts.back = Around(centre, width + height * 0.6f, height * 1.6f);
            break;
        case DecorationStyle::IconOnFace:  // on a control's face: drawn with the face
        case DecorationStyle::None:
            break;
    }
    return parts;
}

// Chooses between shrinking and wrapping. Text with line ends is wrapped at its full size and
// never shrunk. A single line is shrunk first; if it is still too wide at smallestPx and the box
// is at least 2.2 font sizes high, it is wrapped at full size instead.
TextSetting SetText(std::string_view text, float boxWidth, float boxHeight, int px, bool bold,
                    int smallestPx) {
    TextSetting set;
    set.px = px;
    set.bold = bold;
    // Returned without lines and so without width, which LayOutText takes as not shown.
    if (text.empty() || px < 5) return set;
    // Leaves 4% of the box free: 100 gives 96. At least 1, because FitSize reads zero as no limit.
    const int maxWidth = std::max(1, static_cast<int>(boxWidth * 0.96f));
    int wrap = 0;
    if (text.find('\n') != std::string_view::npos) {
        wrap = maxWidth;
    } else {
        // Say 300 wide at 30 px, with 200 allowed and a floor of 24: the fit wants 20, the floor
        // gives 24, and the line is still about 240 wide. A box 66 or more high then wraps it at
        // 30 px; a lower one keeps one line at 24 px that runs over the limit.
        const int fitted = textmetrics::FitSize(text, px, bold, maxWidth, smallestPx);
        if (textmetrics::LineWidth(text, fitted, bold) > static_cast<float>(maxWidth) &&
            boxHeight >= 2.2f * static_cast<float>(px))
            wrap = maxWidth;
        else
            set.px = fitted;
    }
    set.lines = wrap > 0 ? Wrap(text, set.px, bold, wrap) : std::vector<std::string>{std::string(text)};
    for (const std::string& line : set.lines)
        set.width = std::max(set.width, textmetrics::LineWidth(line, set.px, bold));
    // Uses the size finally chosen; two lines at 32 px are 2 * 38 = 76 high.
    set.height = textmetrics::LineHeight(set.px) * static_cast<float>(set.lines.size());
    return set;
}

ViewRect BoxInView(const CameraView& view, const GameObject& object, Vec2 size) {
    return ElementBox(view, object, size).Rect();
}

// Tries text, then other elements, then renderers, and reports the first it finds. Text comes
// first because it is itself an element and would otherwise be reported by its box instead of its
// ink. The free area matters only to texts that are kept in view. An object with none of the three
// gives nullopt, which differs from a result that is merely not shown.
std::optional<LaidOut> LayOut(const CameraView& view, const GameObject& object, const ViewRect& free) {
    const bool live = object.ActiveInHierarchy() && !object.PendingDestroy();
    if (const auto* text = object.GetComponent<Text>()) {
        LaidOut out = LayOutText(view, *text, free);
        out.shown = out.shown && live;
        return out;
    }
    if (const auto* element = object.GetComponent<UiElement>()) {
        LaidOut out;
        Box box = ElementBox(view, object, element->size);
        out.rect = box.Rect();
        float alpha = 1;
        if (const auto* image = dynamic_cast<const Image*>(element)) {
            // Other drawn kinds, such as sliders, keep the alpha of 1 and count as opaque.
            alpha = image->color.a;
        } else if (typeid(*element) == typeid(UiElement)) {
            alpha = 0;  // an element alone is a hit area or a panel, not drawn
        }
        // Less than half a pixel either way counts as not shown.
        out.shown = live && element->enabled && !Collapsed(*element) && alpha > 0.003f && box.width >= 0.5f &&
                    box.height >= 0.5f;
        return out;
    }
    if (const auto* renderer = object.GetComponent<Renderer>()) {
        LaidOut out;
        Box box = ElementBox(view, object, renderer->size);
        out.rect = box.Rect();
        // The look's minimum alpha can keep a renderer visible although its colour has faded out.
        float alpha = std::max(renderer->FinalColor().a, renderer->look.minAlpha);
        out.shown = live && renderer->enabled && alpha > 0.003f && box.width >= 0.5f && box.height >= 0.5f;
        return out;
    }
    return std::nullopt;
}

// The area in which a control can be hit. Its own raycast target decides alone if it has one;
// otherwise the targets on its direct children are joined, and deeper descendants are not
// searched. Whether the control itself is active is left to the caller.
std::optional<ViewRect> ControlRect(const CameraView& view, const GameObject& control) {
    if (const auto* own = control.GetComponent<UiElement>(); own && own->enabled && own->raycastTarget)
        return BoxInView(view, control, own->size);
    ViewRect all;
    bool any = false;
    for (const Transform* child : control.transform().Children()) {
        const GameObject& c = child->Owner();
        if (!c.ActiveSelf()) continue;
        if (const auto* e = c.GetComponent<UiElement>(); e && e->enabled && e->raycastTarget) {
            // The first box is taken as it is, so the default rectangle never enters the union.
            all = any ? all.Union(BoxInView(view, c, e->size)) : BoxInView(view, c, e->size);
            any = true;
        }
    }
    if (!any) return std::nullopt;
    return all;
}

}  // namespace engine
