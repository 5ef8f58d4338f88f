/*
 * Maps between world units and screen pixels for an orthographic camera, and picks the camera that
 * counts as main. Both conversions first fit the field into the screen through ViewportFor, then
 * scale linearly within that rectangle. Cameras enter the service's list when attached and leave
 * it when detached; Main searches that list afresh on each call, so enabling or deactivating a
 * camera needs no notice to the service.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Viewport CameraView::ViewportFor(Vec2 screenSize) const {
    if (screenSize.x <= 0 || screenSize.y <= 0 || aspect <= 0) return {};
    // Negative insets count as zero, so they cannot widen the free area beyond the screen.
    const float left = std::max(0.0f, safe.left), right = std::max(0.0f, safe.right);
    const float top = std::max(0.0f, safe.top), bottom = std::max(0.0f, safe.bottom);
    const float freeWidth = screenSize.x - left - right, freeHeight = screenSize.y - top - bottom;
    if (freeWidth <= 0 || freeHeight <= 0) return {};
    float width = freeWidth;
    float height = freeWidth / aspect;
    if (height > freeHeight) {  // wider than the field: bars left and right
        height = freeHeight;
        width = freeHeight * aspect;
    }
    // Centred on the screen, unless that would put part of it under an inset.
    const float x = std::clamp((screenSize.x - width) * 0.5f, left, screenSize.x - right - width);
    // On a 1080 by 2400 screen at 9:16 the height is 1920, so centring gives y = 240; a top inset
    // of 300 pushes it to 300.
    const float y = std::clamp((screenSize.y - height) * 0.5f, top, screenSize.y - bottom - height);
    return {x, y, width, height};
}

Vec3 CameraView::WorldToScreen(Vec3 world, Vec2 screenSize) const {
    Viewport v = ViewportFor(screenSize);
    if (v.Empty() || orthographicSize <= 0) return {0, 0, world.z - position.z};
    float u = (world.x - position.x) / (2 * HalfWidth()) + 0.5f;
    // World y points up and screen y down, hence the subtraction: 5 units above the centre at size
    // 5 gives w = 0, the top edge.
    float w = 0.5f - (world.y - position.y) / (2 * HalfHeight());
    return {v.x + u * v.width, v.y + w * v.height, world.z - position.z};
}

Vec3 CameraView::ScreenToWorld(Vec3 screenPoint, Vec2 screenSize) const {
    Viewport v = ViewportFor(screenSize);
    // Without a usable viewport the camera's own x and y are returned, which avoids dividing by a
    // zero width or height.
    if (v.Empty() || orthographicSize <= 0) return {position.x, position.y, position.z + screenPoint.z};
    float u = (screenPoint.x - v.x) / v.width;
    float w = (screenPoint.y - v.y) / v.height;
    return {position.x + (u - 0.5f) * 2 * HalfWidth(), position.y + (0.5f - w) * 2 * HalfHeight(),
            position.z + screenPoint.z};
}

CameraView Camera::View() const {
    CameraView view;
    view.position = Owner().transform().Position();
    view.orthographicSize = orthographicSize;
    view.aspect = aspect;
    return view;
}

void Camera::OnAttached() {
    GetEngine().Service<CameraService>().Register(*this);
}

void Camera::OnDetached() {
    if (auto* service = GetEngine().FindService<CameraService>()) service->Unregister(*this);
}

CameraService::CameraService(Engine& /*engine*/) {}

void CameraService::Register(Camera& camera) {
    cameras_.emplace_back(camera);
}

void CameraService::Unregister(const Camera& camera) {
    // Dead references are swept out too; remove_if keeps the rest in order, which Main's choice of
    // the first depends on.
    cameras_.erase(
        std::remove_if(cameras_.begin(), cameras_.end(),
                       [&camera](const Ref<Camera>& c) { return !c.Alive() || c.Get() == &camera; }),
        cameras_.end());
}

Camera* CameraService::Main() const {
    for (const Ref<Camera>& ref : cameras_) {
        Camera* camera = ref.Get();
        if (camera && camera->enabled && camera->Owner().ActiveInHierarchy() &&
            !camera->Owner().PendingDestroy())
            return camera;
    }
    return nullptr;
}

CameraView CameraService::MainView() const {
    const Camera* camera = Main();
    CameraView view = camera ? camera->View() : CameraView{};
    // Camera::View leaves safe at zero, so the insets are added here, to the default view as well.
    view.safe = safe_;
    return view;
}

}  // namespace engine
