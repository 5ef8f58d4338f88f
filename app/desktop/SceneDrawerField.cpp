/*
 * Draws the field's surroundings and backdrop, then the looks of scene objects and their
 * particles, turning world or layout positions into pixel quads that go to DrawSprite or DrawSoft.
 * The placement rests on viewport_, the field's rectangle within output_, and on view_ for
 * particle sizes. Colour fills that go straight to SDL are skipped while collecting_ is set, as
 * that pass gathers sprites to bake and must not paint. FieldBackground decides what the bars
 * continue, and DrawRenderer combines the look helpers in a fixed order.
 */
#include "app/desktop/SceneDrawerParts.h"

// The play field: backgrounds, bars and edge pieces, the objects' looks and the particles.

namespace desktop {

using namespace drawing;

// Returns the picture that hides everything behind the field, or null. The first image found in
// drawing order settles it: if that one does not qualify, later ones are not tried, because
// something else would already be on screen before them.
const engine::Image* SceneDrawer::FieldBackground(const std::vector<engine::Canvas*>& canvases) const {
    // A background picture over the whole field as the very first thing drawn: the canvases
    // behind the field (negative sorting order) are drawn first.
    std::vector<const engine::Canvas*> inOrder;
    // Two passes put negative sorting orders ahead of the rest and keep the given order inside
    // each group: 0, -1, 5, -2 becomes -1, -2, 0, 5.
    for (const bool front : {false, true})
        for (const engine::Canvas* canvas : canvases)
            if ((canvas->sortingOrder >= 0) == front) inOrder.push_back(canvas);
    for (const engine::Canvas* canvas : inOrder) {
        const engine::GameObject& root = canvas->Owner();
        if (!root.ActiveInHierarchy() || root.PendingDestroy()) continue;
        const engine::Image* image = FirstImage(root);
        // A canvas without an image does not end the search; the next one may still hold the
        // background.
        if (!image) continue;
        std::string id = NormaliseSpriteId(image->sprite);
        if (id.rfind("bg", 0) != 0 && id != "backdrop") return nullptr;
        // A see-through or partly filled picture would let what lies behind it show, so it does
        // not count as covering.
        if (image->color.a < 1 || image->fillMethod != engine::FillMethod::None) return nullptr;
        Quad q = ElementQuad(image->Owner(), image->size);
        // One pixel of slack absorbs rounding in the layout. A picture larger than the field
        // passes too, provided it is centred on it and not turned.
        const bool covers = q.angle == 0 && q.width >= viewport_.width - 1 &&
                            q.height >= viewport_.height - 1 &&
                            std::fabs(q.centre.x - (viewport_.x + viewport_.width * 0.5f)) < 1 &&
                            std::fabs(q.centre.y - (viewport_.y + viewport_.height * 0.5f)) < 1;
        return covers ? image : nullptr;
    }
    return nullptr;
}

bool SceneDrawer::CoveredByBackground(const std::vector<engine::Canvas*>& canvases) const {
    return FieldBackground(canvases) != nullptr;  // it hides the backdrop
}

// A wide window gets the dimmed backdrop over the whole output, and a tall one gets the field's
// background carried on above and below. When both kinds of gap exist both steps run, the dimmed
// backdrop first; when neither does, nothing is drawn.
void SceneDrawer::DrawBars(engine::Engine& engine, const std::vector<engine::Canvas*>& canvases) {
    const bool above = viewport_.height < output_.y - 1, beside = viewport_.width < output_.x - 1;
    // Beside the field (a wide window): the backdrop, dimmed, so the field stays a column.
    if (beside || !above) {
        if (beside)
            DrawSprite("backdrop", {{output_.x * 0.5f, output_.y * 0.5f}, output_.x, output_.y},
                       Rgba{0.32f, 0.32f, 0.38f, 1});
        if (!above) return;
    }
    // Above and below it (a tall phone): the field's own background goes on, mirrored at its
    // edges so that it meets them without a seam; the field and its layout stay as they are.
    const engine::Camera* camera = engine.Service<engine::CameraService>().Main();
    const engine::Image* image = FieldBackground(canvases);
    // Black counts as no colour chosen, by the same test as in DrawBackdrop, so the bands and the
    // field agree on using the colour or the sprite. A covering picture takes precedence over the
    // colour.
    if (!image && camera && !(camera->backgroundColor == engine::Color::Black())) {
        const Rgba c = ToRgba(camera->backgroundColor);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
        // With a field 1600 pixels high starting at 200 on an output of 2000, the bars cover 0 to
        // 200 and 1800 to 2000.
        const SDL_FRect bars[] = {{viewport_.x, 0, viewport_.width, viewport_.y},
                                  {viewport_.x, viewport_.y + viewport_.height, viewport_.width,
                                   output_.y - viewport_.y - viewport_.height}};
        if (!collecting_) SDL_RenderFillRectsF(renderer_, bars, 2);
        return;
    }
    const std::string id = image ? image->sprite : std::string("backdrop");
    const Rgba tint = image ? ToRgba(image->color) : Rgba{1, 1, 1, 1};
    Quad field = image ? ElementQuad(image->Owner(), image->size)
                       : Quad{{viewport_.x + viewport_.width * 0.5f, viewport_.y + viewport_.height * 0.5f},
                              viewport_.width,
                              viewport_.height};
    DrawSprite(id, field, tint);  // what reaches past the field's edges
    for (const float side : {-1.0f, 1.0f}) {
        Quad mirrored = field;
        // Moving by exactly one height makes the copies touch the picture. For a centre at 1000
        // and a height of 1600 the upper copy is centred at -600 and ends at 200, where the
        // picture begins.
        mirrored.centre.y += side * field.height;
        mirrored.angle = 180;  // turned and flipped: upside down, left and right kept
        mirrored.flip = true;
        DrawSprite(id, mirrored, tint);
    }
    // The field's own pieces along its top and bottom edge (the heads-up bar, which hides what
    // waits above the field) reach on to the screen's edge.
    for (const engine::Canvas* canvas : canvases) {
        const engine::GameObject& root = canvas->Owner();
        if (root.ActiveInHierarchy() && !root.PendingDestroy()) DrawEdgePieces(root);
    }
}

// Walks the object and its children, stretching full-width images that touch the field's top or
// bottom edge out to the screen's edge. Checking ActiveSelf is enough: the caller has checked the
// root's whole hierarchy, and the walk stops at an inactive parent.
void SceneDrawer::DrawEdgePieces(const engine::GameObject& object) {
    if (!object.ActiveSelf() || object.PendingDestroy()) return;
    for (const auto& component : object.Components()) {
        const auto* image = dynamic_cast<const engine::Image*>(component.get());
        // The stretched copy also covers the piece's own place, so images that are see-through or
        // partly filled are left as they are.
        if (!image || !image->enabled || image->color.a < 1 || image->fillMethod != engine::FillMethod::None)
            continue;
        if (OwningButton(object)) continue;
        const Quad q = ElementQuad(object, image->size);
        const float top = q.centre.y - q.height * 0.5f, bottom = q.centre.y + q.height * 0.5f;
        const bool fullWidth = q.angle == 0 && q.width >= viewport_.width - 1 &&
                               std::fabs(q.centre.x - (viewport_.x + viewport_.width * 0.5f)) < 1;
        // The limit of half the field's height keeps a full-field background from being taken for
        // an edge piece.
        const bool atTop = std::fabs(top - viewport_.y) < 1 && q.height < viewport_.height * 0.5f;
        const bool atBottom =
            std::fabs(bottom - (viewport_.y + viewport_.height)) < 1 && q.height < viewport_.height * 0.5f;
        if (!fullWidth || !(atTop || atBottom)) continue;
        const std::string id = image->sprite.empty() ? std::string("solid") : image->sprite;
        Quad reach = q;
        // At the top the copy runs from 0 to the piece's lower edge: a bar from 200 to 350 becomes
        // 0 to 350, centred at 175. At the bottom it runs from the piece's upper edge to
        // output_.y, so 1650 on an output of 2000 gives a height of 350 centred at 1825.
        reach.height = atTop ? bottom : output_.y - top;
        reach.centre.y = atTop ? bottom * 0.5f : top + reach.height * 0.5f;
        DrawSprite(id, reach, ToRgba(image->color));
    }
    const engine::Transform& t = object.transform();
    for (std::size_t i = 0; i < t.ChildCount(); ++i) DrawEdgePieces(t.GetChild(i)->Owner());
}

// Fills just the field's rectangle, with the camera's colour unless that is black or there is no
// camera; then the backdrop sprite is used.
void SceneDrawer::DrawBackdrop(engine::Engine& engine) {
    const engine::Camera* camera = engine.Service<engine::CameraService>().Main();
    Quad q{{viewport_.x + viewport_.width * 0.5f, viewport_.y + viewport_.height * 0.5f},
           viewport_.width,
           viewport_.height};
    if (camera && !(camera->backgroundColor == engine::Color::Black())) {
        Rgba c = ToRgba(camera->backgroundColor);
        SDL_SetRenderDrawColor(renderer_, Channel(c.r), Channel(c.g), Channel(c.b), 255);
        SDL_FRect r{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
        if (!collecting_) SDL_RenderFillRectF(renderer_, &r);
        return;
    }
    DrawSprite("backdrop", q, Rgba{1, 1, 1, 1});
}

// Draws one object from back to front: halos, trail, body. Halos and trail are sized before
// Animate changes the body, so they neither pulse nor spin with it.
void SceneDrawer::DrawRenderer(const engine::Renderer& renderer) {
    // Clears owner_ on each way out, the early return for tiny quads included, so that sprites
    // drawn later are not put down to this renderer.
    struct OwnerScope {
        const void*& slot;
        ~OwnerScope() { slot = nullptr; }
    } scope{owner_};
    owner_ = &renderer;
    const engine::GameObject& object = renderer.Owner();
    Quad quad = ElementQuad(object, renderer.size);
    if (quad.width < 0.5f || quad.height < 0.5f) return;
    const engine::Look& look = renderer.look;
    std::string_view sprite = renderer.sprite;
    engine::LookShading shading = look.shading;
    bool upright = look.upright;
    if (sprite.empty()) {  // a plain shape: a ball facing the viewer, or a rounded box
        bool round = renderer.shape == engine::RenderShape::Circle;
        sprite = round ? "ball" : "rounded";
        if (round) {
            shading = engine::LookShading::Hue;
            upright = true;
        }
    }
    Rgba colour = ToRgba(renderer.FinalColor());
    // AlphaOnly makes the tint white, which leaves the sprite's own colours as painted and takes
    // just the opacity from the object.
    if (shading == engine::LookShading::Hue)
        colour = HueOf(colour);
    else if (shading == engine::LookShading::AlphaOnly)
        colour = Rgba{1, 1, 1, colour.a};
    // The floor is applied after shading and before the halos and trail, so they fade with the
    // raised value too.
    colour.a = std::max(colour.a, look.minAlpha);
    const double t = LookTime(look);

    Quad body = quad;
    if (upright) {
        body.angle = 0;
        body.flip = false;
    }
    const std::string* otherFrame = OtherFrame(look, t);
    DrawHalos(look, body, colour.a, t);
    if (const engine::LookAnimation* a = look.Find(engine::AnimationKind::VelocityTrail)) {
        engine::Vec2 up{0, -1};  // on screen: behind the way it moves
        if (const auto* rigid = object.GetComponent<engine::RigidBody>()) {
            engine::Vec2 v = rigid->velocity();
            float speed = std::sqrt(v.x * v.x + v.y * v.y);
            // World y points up and screen y down, so the opposite of the velocity negates x
            // alone: (3, 4) gives (-0.6, 0.8), left and down on screen. At 0.2 or slower the trail
            // keeps pointing up, which also avoids dividing by zero.
            if (speed > 0.2f) up = {-v.x / speed, v.y / speed};
        }
        float flicker = 1.0f + a->amount * Wave(t, a->rate);
        Quad trail = body;
        trail.width = quad.width * a->scale.x;
        trail.height = quad.height * a->scale.y * flicker;
        trail.centre = {quad.centre.x + up.x * quad.height * a->offset,
                        quad.centre.y + up.y * quad.height * a->offset};
        // Turns the sprite's top towards the trail's direction: straight up gives 0 degrees, right
        // 90, down 180.
        trail.angle = std::atan2(up.x, -up.y) * kRadToDeg;
        DrawSprite(otherFrame ? *otherFrame : a->sprite, trail,
                   Multiply(ToRgba(a->color), Rgba{1, 1, 1, colour.a}));
        otherFrame = nullptr;  // the trail took the other frame
    }
    Animate(look, body, t);
    DrawSprite(otherFrame ? std::string_view(*otherFrame) : sprite, body, colour);
}

double SceneDrawer::LookTime(const engine::Look& look) const {
    return look.clock == engine::LookClock::Real ? realTime_ : gameTime_;
}

// Time is cut into slots of 1/rate seconds and the odd ones show the other frame. At rate 4, t =
// 0.3 falls in slot 1 and returns the sprite; t = 0.5 falls in slot 2 and returns null, meaning
// the usual one. The pointer leads into the look, so it must not outlive it.
const std::string* SceneDrawer::OtherFrame(const engine::Look& look, double t) {
    const engine::LookAnimation* a = look.Find(engine::AnimationKind::AlternateFrame);
    if (!a || a->rate <= 0 || a->sprite.empty()) return nullptr;
    return static_cast<long long>(t * static_cast<double>(a->rate)) % 2 == 1 ? &a->sprite : nullptr;
}

void SceneDrawer::DrawHalos(const engine::Look& look, const Quad& body, float alpha, double t) {
    for (const engine::LookAnimation& a : look.animations) {
        if (a.kind != engine::AnimationKind::Halo) continue;
        Quad halo = body;
        halo.width *= a.scale.x;
        halo.height *= a.scale.y;
        // The wave is shifted so that its zero adds half the amount: alpha 0.3 with amount 0.2
        // gives 0.4 there. The object's own alpha then scales the glow, so a halo fades with its
        // body.
        float glow = a.color.a + a.amount * (0.5f + 0.5f * Wave(t, a.rate));
        DrawSprite(a.sprite, halo, ToRgba(a.color).WithAlpha(glow * alpha));
    }
}

// Changes the quad in place; several pulses multiply and several spins add up.
void SceneDrawer::Animate(const engine::Look& look, Quad& body, double t) {
    for (const engine::LookAnimation& a : look.animations) {
        if (a.kind == engine::AnimationKind::Pulse) {
            float k = 1.0f + a.amount * Wave(t, a.rate);
            body.width *= k;
            body.height *= k;
        } else if (a.kind == engine::AnimationKind::Spin) {
            // The whole turns are removed in double before narrowing to float, so the angle stays
            // fine-grained after a long run: 5 s at rate 90 is 450 degrees, kept as 90.
            body.angle += static_cast<float>(std::fmod(t * static_cast<double>(a.rate), 360.0));
        }
    }
}

// One call draws either the burst emitters or the continuous ones, so the two groups can be placed
// at different depths by calling it twice.
void SceneDrawer::DrawParticles(engine::Engine& engine, bool bursts) {
    engine.Objects().ForEachObject([&](engine::GameObject& object) {
        if (!object.ActiveInHierarchy()) return;
        for (const auto& component : object.Components())
            if (const auto* emitter = dynamic_cast<const engine::ParticleEmitter*>(component.get()))
                DrawEmitter(*emitter, bursts);
    });
}

void SceneDrawer::DrawEmitter(const engine::ParticleEmitter& emitter, bool bursts) {
    if ((emitter.burstOnPlay > 0) != bursts) return;
    // orthographicSize is half the visible height, hence the 2: a field 1920 pixels high at size 5
    // gives 192 pixels per world unit.
    float pxPerWorld = viewport_.height / (2 * view_.orthographicSize);
    const auto& particles = emitter.Particles();
    for (std::size_t i = 0; i < particles.size(); ++i) {
        const engine::Particle& p = particles[i];
        // A particle without a lifetime counts as finished, which makes its fade zero instead of
        // dividing by zero.
        float t = p.lifetime > 0 ? Clamp01(p.age / p.lifetime) : 1.0f;
        // Opacity starts at 0.1, is full from 7.5% of the life to 70%, then falls evenly to
        // nothing: at 85% it is one half.
        float fade = (t < 0.7f ? 1.0f : (1 - t) / 0.3f) * Clamp01(t * 12 + 0.1f);
        Rgba colour{p.color.r, p.color.g, p.color.b, p.color.a * fade};
        engine::Vec2 at = ToScreen({p.position.x, p.position.y, 0});
        float size = std::max(2.0f, p.size * pxPerWorld);
        // The y is negated for the screen, so a particle moving up in the world gets -90 degrees.
        float angle = std::atan2(-p.velocity.y, p.velocity.x) * kRadToDeg;
        switch (emitter.look) {
            case engine::ParticleLook::Streak: {
                float speed = std::sqrt(p.velocity.x * p.velocity.x + p.velocity.y * p.velocity.y);
                // The length is at least six sizes, or the way covered in 0.12 s if that is
                // longer: size 10 at 1000 pixels a second gives 120, not 60.
                float length = std::max(size * 6, speed * 0.12f * pxPerWorld);
                DrawSoft("streak", at, length, std::max(3.0f, size * 0.35f), angle,
                         colour.WithAlpha(std::min(1.0f, colour.a * 1.4f)));
                break;
            }
            case engine::ParticleLook::Drop:
                DrawSoft("droplet", at, size * 0.9f, size * 1.35f, angle - 90, colour);  // round end first
                break;
            case engine::ParticleLook::Spark:
                DrawSoft("spark", at, size * 2.2f, size * 2.2f, p.age * 180.0f, colour);
                break;
            case engine::ParticleLook::Confetti: {
                // Colour and spin speed come from the particle's index, so pieces differ without
                // storing anything more in the particle.
                Rgba c = Mix(colour, kConfetti[i % std::size(kConfetti)], 0.65f).WithAlpha(colour.a);
                float spin = p.age * (200.0f + 300.0f * Hash01(static_cast<std::uint32_t>(i)));
                DrawSoft("confetti", at, size * 1.6f, size * 1.6f, spin, c);
                break;
            }
            case engine::ParticleLook::Dot:
                DrawSoft("particle", at, size * 1.6f, size * 1.6f, 0, colour);
                break;
        }
    }
}

}  // namespace desktop
