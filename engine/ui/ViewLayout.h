#pragma once

// Where each drawn object lands in the 720 x 1280 design view, in pixels (y down, no letterbox),
// as the drawer places it: element boxes through the camera, the canvas and the transforms, and
// texts as their ink after fitting to their box. The state dump and the layout checks read
// rectangles from here, so a check sees what a player sees.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class GameObject;
class Engine;
class Text;
class UiElement;

inline constexpr float kViewWidth = 720.0f;
inline constexpr float kViewHeight = 1280.0f;

struct ViewRect {
    float left = 0, top = 0, right = 0, bottom = 0;

    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool Empty() const { return !(right > left && bottom > top); }
    bool Overlaps(const ViewRect& o) const {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    // The area both cover (0 when apart).
    float SharedArea(const ViewRect& o) const;
    bool Inside(const ViewRect& o, float slack = 0) const {
        return left >= o.left - slack && top >= o.top - slack && right <= o.right + slack &&
               bottom <= o.bottom + slack;
    }
    ViewRect Union(const ViewRect& o) const;
    std::string Describe() const;  // "[l, t, r, b]"
};

inline ViewRect WholeView() {
    return {0, 0, kViewWidth, kViewHeight};
}

// The drawn fonts' metrics (DejaVu Sans, bold from 30 canvas units up), in pixels at `px`.
namespace textmetrics {
float LineWidth(std::string_view line, int px, bool bold);
float LineHeight(int px);
// The largest size from px down to minPx at which the line fits maxWidth (minPx if none does).
int FitSize(std::string_view line, int px, bool bold, int maxWidth, int minPx);
}  // namespace textmetrics

// A text set for drawing: its lines at one size, and the ink they make.
struct TextSetting {
    std::vector<std::string> lines;
    int px = 0;
    bool bold = true;
    float width = 0;   // the widest line
    float height = 0;  // the lines one above the other
};

// The one way a text goes into a box of boxWidth x boxHeight pixels at px (any pixel unit: the
// design view's or a window's): lines break at line ends; a single line that is too wide
// shrinks, down to smallestPx, and when it is still too wide and the box has room for two
// lines it breaks at spaces instead.
TextSetting SetText(std::string_view text, float boxWidth, float boxHeight, int px, bool bold,
                    int smallestPx);

// Where an element's decoration goes around its box (in any pixel unit; the box as drawn): the
// chip, ribbon or track behind it, and its icon.
struct DecorationParts {
    ViewRect back;
    ViewRect icon;
};
DecorationParts PlaceDecoration(const UiElement& element, const ViewRect& box);

// The camera view the design view shows: the main camera's.
CameraView DesignView(Engine& engine);
// The part of the design view no advertising banner covers (the view itself without banners):
// a text kept in view stays inside it.
ViewRect FreeView(Engine& engine);

// A box of `size` local units centred on the object, as drawn: its axis-aligned bound.
ViewRect BoxInView(const CameraView& view, const GameObject& object, Vec2 size);

// Where each part of a text goes, all in view pixels (an empty rectangle for a part it lacks).
struct TextPlace {
    TextSetting set;     // no lines when nothing is drawn (empty, transparent or tiny)
    ViewRect box;        // the room the ink is aligned in: the text's box, kept in view, beside
                         // its icon, between its ribbon's notches or right of its lock
    ViewRect back;       // its decoration's chip, ribbon or track
    ViewRect icon;       // its decoration's icon (a chip's, or the one before its ink)
    ViewRect lockPlate;  // a locked price's plate, and the lock on it
    ViewRect lock;
    float pressDrop = 0;  // how far the ink moves down while its button is held
};

struct LaidOut {
    ViewRect rect;
    bool shown = false;   // active in the hierarchy, enabled and not fully transparent or collapsed
    float fontSize = 0;   // texts: the pixel size they are drawn at, after fitting their box
    std::optional<TextPlace> text;  // texts: every part, as the drawer draws them
};

// A drawn object's place: its text's ink, its UI element's box, or its renderer's box; nothing for
// an object that draws nothing of its own. `free` is the part of the view a text kept in view
// stays inside (FreeView).
std::optional<LaidOut> LayOut(const CameraView& view, const GameObject& object, const ViewRect& free);

// A control's hit area: its own element, else the raycast targets of its children together.
std::optional<ViewRect> ControlRect(const CameraView& view, const GameObject& control);

}  // namespace engine
