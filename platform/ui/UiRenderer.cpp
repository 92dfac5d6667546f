/*
 * Draws the interface from a render-phase hook: it refreshes the tints, builds the draw list and
 * passes it to the painter, which exists only when the renderer is not null.
 */
#include "platform/ui/UiRenderer.h"

#include "platform/core/SceneHost.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiGlPainter.h"

namespace Platform {

UiRenderer::UiRenderer(SceneHost& host, Renderer& renderer) : _host(host), _renderer(renderer) {
    if (!renderer.IsNull()) {
        _painter = std::make_unique<UiGlPainter>();
    }
    _hookId = host.AddPhaseHook(FramePhase::Render, [this] { RenderFrame(); });
}

UiRenderer::~UiRenderer() {
    // The hook captured this object, so it must be removed before the object is gone.
    _host.RemovePhaseHook(_hookId);
}

void UiRenderer::RenderFrame() {
    // Controls may have changed their interactable flags during the frame.
    Selectable::RefreshTints();
    // Reset before the early return, so a frame without drawing reports 0 calls.
    _drawCalls = 0;
    if (!_painter && !_renderer.CollectsWhenDrawingNothing()) {
        _drawList.Clear();
        return;
    }
    _drawList.Build();
    if (_painter) {
        _drawCalls = _painter->Draw(_drawList, _renderer.Backend(), Screen::Width(), Screen::Height());
    }
}

} // namespace Platform
