#pragma once

// A scene with a camera ten units behind the origin, looking down +z, drawn by the renderer
// on the null backend: what a frame sends, counted without a GPU.
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Color.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

#include <memory>

struct NullRenderScene {
    void StartRendering() {
        Platform::Screen::SetSize(540, 960);
        auto* cam = Platform::SceneObject::Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Platform::Camera>();
        camera->SetClipPlanes(0.3f, 5000);
        renderer =
            std::make_unique<Platform::Renderer>(host, std::make_unique<Platform::NullRenderBackend>());
    }
    Platform::RenderStats Frame() {
        host.Frame(1.0 / 60);
        return renderer->FrameStats();
    }

    Platform::SceneHost host;
    Platform::Camera* camera = nullptr;
    std::unique_ptr<Platform::Renderer> renderer;
    std::shared_ptr<Platform::Material> red = std::make_shared<Platform::Material>(Platform::Color::Red());
};
