#pragma once

// Rectangles of what the drawer put on screen, for layout checks: overlap, containment, and
// the on-screen box of a scene element.

#include <string>

#include "app/desktop/AdLayout.h"
#include "app/desktop/SceneDrawer.h"
#include "engine/ui/Canvas.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/Must.h"

namespace desktoptest {

inline bool Overlap(const desktop::ScreenRect& a, const desktop::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Whether a lies within b, allowing `slack` pixels on each side.
inline bool Inside(const desktop::ScreenRect& a, const desktop::ScreenRect& b, float slack = 0) {
    return a.x >= b.x - slack && a.y >= b.y - slack && a.x + a.w <= b.x + b.w + slack &&
           a.y + a.h <= b.y + b.h + slack;
}

inline std::string Describe(const desktop::ScreenRect& r) {
    std::string text(1, '(');
    text.append(std::to_string(static_cast<int>(r.x)))
        .append(", ")
        .append(std::to_string(static_cast<int>(r.y)));
    text.append(") ").append(std::to_string(static_cast<int>(r.w))).append(" x ");
    return text.append(std::to_string(static_cast<int>(r.h)));
}

class LayoutTest : public DesktopTest {
protected:
    // Pixels per canvas unit on the test surface.
    static float CanvasPx() {
        return static_cast<float>(desktop::kDefaultHeight) / engine::Canvas::kReferenceHeight;
    }
    // The on-screen box of an element of `size` canvas units centred on the object (scale 1).
    desktop::ScreenRect BoxOf(const engine::GameObject& object, engine::Vec2 size) {
        SDL_Point c = ScreenOf(object);
        float w = size.x * CanvasPx(), h = size.y * CanvasPx();
        return {static_cast<float>(c.x) - w / 2, static_cast<float>(c.y) - h / 2, w, h};
    }
    // The text as last drawn; fails the test when it was not drawn.
    const desktop::SceneDrawer::DrawnText* Drawn(const engine::Text& text) {
        for (const auto& d : host_->Drawer().DrawnTexts())
            if (d.text == &text) return &d;
        ADD_FAILURE() << "not drawn: " << text.Owner().name << " \"" << text.text << "\"";
        return nullptr;
    }
    // An object by name, shown or not.
    engine::GameObject& AnyObject(const std::string& name) {
        engine::GameObject* found = nullptr;
        Engine().Objects().ForEachObject([&](engine::GameObject& o) {
            if (!found && o.name == name) found = &o;
        });
        return testsupport::Must(found, name.c_str());
    }
    desktop::ScreenRect View() const {
        return {0, 0, static_cast<float>(desktop::kDefaultWidth),
                static_cast<float>(desktop::kDefaultHeight)};
    }
};

}  // namespace desktoptest
