#pragma once

// Where each drawn object lands in the 720 x 1280 design view, in pixels (y down, no letterbox),
// as the drawer places it: element boxes through the camera, the canvas and the transforms, and
// texts as their ink after fitting to their box. The state dump and the layout checks read
// rectangles from here, so a check sees what a player sees.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class GameObject;
class Engine;
class Text;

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

// The camera view the design view shows: the main camera's.
CameraView DesignView(Engine& engine);

// A box of `size` local units centred on the object, as drawn: its axis-aligned bound.
ViewRect BoxInView(const CameraView& view, const GameObject& object, Vec2 size);

struct LaidOut {
    ViewRect rect;
    bool shown = false;   // active in the hierarchy, enabled and not fully transparent or collapsed
    float fontSize = 0;   // texts: the pixel size they are drawn at, after fitting their box
};

// A drawn object's place: its text's ink, its UI element's box, or its renderer's box; nothing for
// an object that draws nothing of its own.
std::optional<LaidOut> LayOut(const CameraView& view, const GameObject& object);

// A control's hit area: its own element, else the raycast targets of its children together.
std::optional<ViewRect> ControlRect(const CameraView& view, const GameObject& control);

}  // namespace engine
