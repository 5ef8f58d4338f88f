#pragma once

// The phone layout rules, checked on what the player sees of a screen: every object laid out as
// the drawer places it (the same rectangles the state dump gives), in drawing order, so what a
// later panel or veil covers whole is out of sight.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "engine/ui/ViewLayout.h"

namespace layouttest {

inline constexpr float kMinControlPx = 88;  // 44 CSS px on a 360-px-wide phone
inline constexpr float kMinTextPx = 24;
// A panel is at least this share of the view and this opaque: what it covers whole is behind it,
// out of reach; from this alpha on, out of sight too. A veil (a control over the whole view that
// takes every tap) puts everything drawn before it behind.
inline constexpr float kCoverShare = 0.2f;
inline constexpr float kCoverAlpha = 0.5f;
inline constexpr float kOpaqueAlpha = 0.95f;
// The net and a ball in it may be touched by a control along an edge, no more.
inline constexpr float kNetSliverShare = 0.1f;
inline constexpr float kBallSliverShare = 0.25f;
inline constexpr float kNetRestPx = 12;
// A text the player reads or presses stands out from its plate at least this much (the contrast
// of relative luminances, as the web's accessibility guidelines count it for body text).
inline constexpr float kMinContrast = 4.5f;
// A text lies inside what it is drawn on, this much of rounding aside.
inline constexpr float kOnPlateSlackPx = 2;

// One drawn object as the player sees it.
struct Seen {
    const engine::GameObject* object = nullptr;
    std::string name;
    std::string text;  // a text's words
    engine::ViewRect rect;
    float fontSize = 0;
    bool isText = false;
    bool isControl = false;
    const engine::GameObject* ownControl = nullptr;  // the control a text or image belongs to
    int order = 0;                                   // drawing order
    bool veil = false;
    bool behind = false;  // under a later panel or veil: seen perhaps, but not reached
    bool hidden = false;  // out of sight: under an opaque panel, or parked outside the view
    bool ball = false;
    // Texts: what each is drawn on (its chip or ribbon, its lock plate, its control, the panel it
    // rides on), by name.
    std::vector<std::pair<std::string, engine::ViewRect>> plates;
};

struct Finding {
    std::string rule;
    std::string first, second;  // object names ("" when the rule is about one object)
    std::string message;
};

namespace detail {

inline const engine::GameObject* OwnControl(const engine::GameObject& object) {
    for (const engine::Transform* t = &object.transform(); t; t = t->Parent()) {
        if (t->Owner().GetComponent<engine::Button>()) return &t->Owner();
        if (t->Owner().GetComponent<engine::Canvas>()) break;
    }
    return nullptr;
}

inline bool IsBall(const engine::GameObject& object) {
    const auto* renderer = object.GetComponent<engine::Renderer>();
    return renderer && object.GetComponent<engine::RigidBody>() &&
           (renderer->shape == engine::RenderShape::Circle ||
            object.name.find("all") != std::string::npos);  // Ball, SmallBall, FireBall...
}

class Collector {
public:
    explicit Collector(engine::Engine& engine)
        : view_(engine::DesignView(engine)), free_(engine::FreeView(engine)) {}

    void Tree(const engine::GameObject& object) {
        if (!object.ActiveSelf() || object.PendingDestroy()) return;
        Add(object);
        const engine::Transform& t = object.transform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i) Tree(t.GetChild(i)->Owner());
    }
    void One(const engine::GameObject& object) {
        if (object.ActiveInHierarchy() && !object.PendingDestroy()) Add(object);
    }
    std::vector<Seen> Take() { return std::move(seen_); }

private:
    void Add(const engine::GameObject& object) {
        const bool control = object.GetComponent<engine::Button>() != nullptr;
        std::optional<engine::LaidOut> laid = engine::LayOut(view_, object, free_);
        Seen s;
        s.object = &object;
        s.name = object.name;
        s.order = static_cast<int>(seen_.size());
        s.isControl = control;
        s.ownControl = OwnControl(object);
        s.ball = IsBall(object);
        if (control) {
            std::optional<engine::ViewRect> hit = engine::ControlRect(view_, object);
            if (!hit) return;
            s.rect = *hit;
            // A control shows when its face does, or, without a face of its own, when a part does.
            bool faceShown = laid ? laid->shown : true;
            if (!faceShown) return;
            if (engine::WholeView().Inside(s.rect)) {  // a veil over the whole view, not a control
                s.isControl = false;
                s.veil = true;
            }
        } else {
            if (!laid || !laid->shown) return;
            s.rect = laid->rect;
        }
        if (const auto* text = object.GetComponent<engine::Text>(); text && !control) {
            s.isText = true;
            s.text = text->text;
            s.fontSize = laid->fontSize;
            if (laid->text) {
                if (!laid->text->back.Empty()) s.plates.emplace_back("its decoration", laid->text->back);
                if (!laid->text->lockPlate.Empty())
                    s.plates.emplace_back("its lock plate", laid->text->lockPlate);
            }
            if (s.ownControl)
                if (std::optional<engine::ViewRect> face = engine::ControlRect(view_, *s.ownControl))
                    s.plates.emplace_back(s.ownControl->name, *face);
            // The panel it rides on: its parent's picture, where the text's middle lies on it.
            if (const engine::Transform* parent = object.transform().Parent(); parent && !s.ownControl) {
                const engine::GameObject& owner = parent->Owner();
                if (const auto* image = owner.GetComponent<engine::Image>(); image && image->enabled) {
                    std::optional<engine::LaidOut> panel = engine::LayOut(view_, owner, free_);
                    const float cx = (s.rect.left + s.rect.right) * 0.5f,
                                cy = (s.rect.top + s.rect.bottom) * 0.5f;
                    if (panel && panel->shown && cx > panel->rect.left && cx < panel->rect.right &&
                        cy > panel->rect.top && cy < panel->rect.bottom)
                        s.plates.emplace_back(owner.name, panel->rect);
                }
            }
        }
        seen_.push_back(std::move(s));
    }

    engine::CameraView view_;
    engine::ViewRect free_;
    std::vector<Seen> seen_;
};

inline float Alpha(const engine::GameObject& object) {
    if (const auto* image = object.GetComponent<engine::Image>()) return image->color.a;
    return 0;
}

}  // namespace detail

// What shows of the current screen, in drawing order: the canvases behind the field, the field,
// then the canvases in front.
inline std::vector<Seen> SeeScreen(engine::Engine& engine) {
    detail::Collector collect(engine);
    std::vector<engine::Canvas*> canvases;
    if (auto* ui = engine.FindService<engine::UiService>()) canvases = ui->Canvases();
    auto drawCanvases = [&](bool front) {
        for (engine::Canvas* canvas : canvases) {
            if ((canvas->sortingOrder >= 0) != front) continue;
            engine::GameObject& root = canvas->Owner();
            if (root.ActiveInHierarchy() && !root.PendingDestroy()) collect.Tree(root);
        }
    };
    drawCanvases(false);
    for (const engine::Renderer* r : engine::CollectRenderers(engine.Objects())) {
        bool underCanvas = false;
        for (const engine::Transform* t = &r->Owner().transform(); t; t = t->Parent())
            underCanvas = underCanvas || t->Owner().GetComponent<engine::Canvas>() != nullptr;
        if (!underCanvas) collect.One(r->Owner());
    }
    drawCanvases(true);
    std::vector<Seen> seen = collect.Take();
    const float viewArea = engine::kViewWidth * engine::kViewHeight;
    for (Seen& s : seen) {
        if (!s.rect.Overlaps(engine::WholeView())) s.hidden = true;
        for (const Seen& o : seen) {
            if (o.order <= s.order || o.isText || o.isControl) continue;
            if (o.veil) {
                s.behind = true;
                // An opaque veil (the loading screen) hides what it covers, as an opaque panel does.
                if (detail::Alpha(*o.object) >= kOpaqueAlpha) s.hidden = true;
                continue;
            }
            if (o.rect.SharedArea(engine::WholeView()) < kCoverShare * viewArea || !s.rect.Inside(o.rect)) continue;
            const float alpha = detail::Alpha(*o.object);
            if (alpha >= kCoverAlpha) s.behind = true;
            if (alpha >= kOpaqueAlpha) s.hidden = true;
        }
    }
    return seen;
}

// A caption names its control; a bare price or count ("50") does not.
inline bool HasLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

inline std::string Named(const Seen& s) {
    std::string out = s.name;
    if (s.isText) out += " \"" + s.text + "\"";
    return out + " " + s.rect.Describe();
}

// Every rule on one screen; each finding names both objects and their rectangles.
inline std::vector<Finding> CheckScreen(const std::vector<Seen>& seen) {
    std::vector<Finding> findings;
    auto add = [&](std::string rule, const Seen& a, const Seen* b, std::string what) {
        std::string message = Named(a);
        message.append(1, ' ').append(what);
        if (b) message.append(1, ' ').append(Named(*b));
        findings.push_back({std::move(rule), a.name, b ? b->name : std::string(), std::move(message)});
    };
    std::vector<const Seen*> visible;  // in sight, behind a veil or not
    for (const Seen& s : seen)
        if (!s.hidden) visible.push_back(&s);
    const engine::ViewRect view = engine::WholeView();

    for (const Seen* s : visible) {
        if (s->behind) continue;
        if (s->isControl) {
            if (!s->rect.Inside(view, 1)) add("control-in-view", *s, nullptr, "leaves the view");
            if (s->rect.Width() < kMinControlPx - 0.5f || s->rect.Height() < kMinControlPx - 0.5f)
                add("control-size", *s, nullptr, "is smaller than 88 x 88");
        }
        if (s->isText && !s->text.empty() && s->fontSize < kMinTextPx - 0.01f)
            add("text-size", *s, nullptr, "is drawn at " + std::to_string(static_cast<int>(s->fontSize)) + " px");
    }
    // Texts clear of each other and of controls that are not their own (a pixel of rounding aside).
    auto clash = [](const engine::ViewRect& a, const engine::ViewRect& b) {
        engine::ViewRect inner{a.left + 1, a.top + 1, a.right - 1, a.bottom - 1};
        return inner.Overlaps(b);
    };
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const Seen& a = *visible[i];
        if (!a.isText) continue;
        for (std::size_t j = 0; j < visible.size(); ++j) {
            const Seen& b = *visible[j];
            if (&a == &b) continue;
            // A text behind a dimming veil still shows through it: it must not meet one on the veil.
            if (b.isText && j > i && !(a.behind && b.behind) && clash(a.rect, b.rect))
                add("text-over-text", a, &b, "overlaps");
            if (b.isControl && !a.behind && !b.behind && a.ownControl != b.object && clash(a.rect, b.rect))
                add("text-over-control", a, &b, "overlaps the control");
        }
    }
    // A text lies inside what it is drawn on.
    for (const Seen* s : visible) {
        if (!s->isText || s->text.empty() || s->behind) continue;
        for (const auto& [what, plate] : s->plates)
            if (!s->rect.Inside(plate, kOnPlateSlackPx))
                findings.push_back({"text-on-plate", s->name, what,
                                    Named(*s) + " is not inside " + what + " " + plate.Describe()});
    }
    // One control per label (its first text that has words, the caption).
    std::map<std::string, const Seen*> byLabel;
    for (const Seen* control : visible) {
        if (!control->isControl || control->behind) continue;
        const Seen* caption = nullptr;
        for (const Seen* s : visible)
            if (s->isText && s->ownControl == control->object && HasLetter(s->text)) {
                caption = s;
                break;
            }
        if (!caption) continue;
        auto [it, fresh] = byLabel.emplace(caption->text, control);
        if (!fresh) add("one-control-per-label", *it->second, control, "shows the same label as");
    }
    // The net and the balls it holds are seen, not hidden under controls.
    for (const Seen* net : visible) {
        if (net->name != "Net" || net->isControl || net->behind) continue;
        for (const Seen* c : visible) {
            if (!c->isControl || c->behind) continue;
            if (net->rect.SharedArea(c->rect) > kNetSliverShare * net->rect.Width() * net->rect.Height())
                add("net-covered", *net, c, "is covered by");
        }
        // A ball it holds rests on its top edge, so the net's reach goes up a little.
        const engine::ViewRect holds{net->rect.left, net->rect.top - kNetRestPx, net->rect.right, net->rect.bottom};
        for (const Seen* ball : visible) {
            if (!ball->ball || !ball->rect.Overlaps(holds)) continue;
            for (const Seen* c : visible)
                if (c->isControl && !c->behind &&
                    ball->rect.SharedArea(c->rect) > kBallSliverShare * ball->rect.Width() * ball->rect.Height())
                    add("net-ball-covered", *ball, c, "in the net is covered by");
        }
    }
    return findings;
}

// A notice must stay clear of the values it speaks of, their plates and controls included.
struct NoticeRule {
    const char* notice;
    std::vector<const char*> values;
};

inline std::vector<Finding> CheckNotices(const std::vector<Seen>& seen, const std::vector<NoticeRule>& rules) {
    std::vector<Finding> findings;
    for (const NoticeRule& rule : rules) {
        // The notice as a whole: its plate and everything drawn on it.
        const Seen* notice = nullptr;
        engine::ViewRect area;
        for (const Seen& s : seen) {
            if (s.hidden || s.behind) continue;
            for (const engine::Transform* t = &s.object->transform(); t; t = t->Parent())
                if (t->Owner().name == rule.notice) {
                    area = notice ? area.Union(s.rect) : s.rect;
                    if (!notice) notice = &s;
                    break;
                }
        }
        if (!notice) continue;
        for (const char* value : rule.values)
            for (const Seen& v : seen)
                if (!v.hidden && v.name == value && v.rect.Overlaps(area))
                    findings.push_back({"notice-over-value", rule.notice, v.name,
                                        std::string(rule.notice) + " " + area.Describe() + " covers " + Named(v)});
    }
    return findings;
}

// ---- Contrast ------------------------------------------------------------------------------

// An sRGB colour's relative luminance (channels 0 to 1).
inline float RelativeLuminance(float r, float g, float b) {
    auto linear = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(r) + 0.7152f * linear(g) + 0.0722f * linear(b);
}

inline float ContrastRatio(float luminanceA, float luminanceB) {
    const float hi = std::max(luminanceA, luminanceB), lo = std::min(luminanceA, luminanceB);
    return (hi + 0.05f) / (lo + 0.05f);
}

// A text's ink as drawn and the plate under it (what the screen shows there without any ink),
// both opaque sRGB; measured by whoever draws the screen.
struct InkOnPlate {
    const engine::GameObject* object = nullptr;
    float ink[3] = {0, 0, 0};
    float plate[3] = {0, 0, 0};
    float Ratio() const {
        return ContrastRatio(RelativeLuminance(ink[0], ink[1], ink[2]),
                             RelativeLuminance(plate[0], plate[1], plate[2]));
    }
};

inline std::string HexColour(const float (&c)[3]) {
    static const char* digits = "0123456789abcdef";
    std::string out = "#";
    for (float v : c) {
        const int byte = std::clamp(static_cast<int>(std::lround(v * 255)), 0, 255);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

// Every text in sight and in reach (not behind a veil or panel) holds kMinContrast on its plate.
inline std::vector<Finding> CheckContrast(const std::vector<Seen>& seen,
                                          const std::vector<InkOnPlate>& samples) {
    std::vector<Finding> findings;
    for (const Seen& s : seen) {
        if (!s.isText || s.hidden || s.behind || s.text.empty()) continue;
        for (const InkOnPlate& sample : samples) {
            if (sample.object != s.object) continue;
            const float ratio = sample.Ratio();
            if (ratio >= kMinContrast) continue;
            char figure[16];
            std::snprintf(figure, sizeof figure, "%.1f:1", static_cast<double>(ratio));
            findings.push_back({"text-contrast", s.name, "",
                                Named(s) + " holds " + figure + " (ink " + HexColour(sample.ink) + " on " +
                                    HexColour(sample.plate) + ")"});
        }
    }
    return findings;
}

}  // namespace layouttest
