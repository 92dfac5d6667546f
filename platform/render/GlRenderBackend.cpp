/*
 * Draws meshes, shadows, particles, impostors and coloured primitives with OpenGL, one pass at a
 * time. BeginPass stores the pass and its view-projection and sets the default state; the draw
 * calls read the stored values and put back the blending, culling and depth-write state they
 * change. Meshes, textures and targets get GPU copies on first use, kept by asset id, and meshes
 * and textures are uploaded again when their version changes. The instanced draws share one
 * buffer, which each refills just before drawing. The GL context must be current throughout, also
 * for construction and destruction.
 */
#include "platform/render/GlRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/render/GlProgram.h"
#include "platform/render/GlShaders.h"
#include "platform/render/GpuAsset.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"

#include <cstddef>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <string>

namespace Platform {

namespace {

// GL takes a byte offset into the bound buffer through a pointer parameter, hence the cast.
const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A quad's corners per vertex, then per instance a vec4 and a second attribute of
// `secondSize` floats, both read from the instance buffer.
GLuint InstancedQuadVao(GLuint quad, GLuint instances, size_t stride, size_t firstOffset, GLint secondSize,
                        size_t secondOffset) {
    // An attribute pointer records the array buffer bound at the time of its call, so the quad
    // must be bound for attribute 0 and the instance buffer for 1 and 2. Later uploads keep the
    // buffer's id, so this layout stays valid.
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, quad);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), Offset(0));
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    auto s = static_cast<GLsizei>(stride);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, s, Offset(firstOffset));
    // A divisor of 1 advances the attribute once per instance and not per vertex, so all six
    // corners of a quad share one value.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, secondSize, GL_FLOAT, GL_FALSE, s, Offset(secondOffset));
    glVertexAttribDivisor(2, 1);
    return vao;
}

// Two triangles over the corners (-1, -1) to (1, 1).
const float QuadCorners[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

} // namespace

GlRenderBackend::GlRenderBackend() {
    GpuAsset::AddBackend();
    auto makeProgram = [](const char* vs, const char* fs) {
        Program p;
        p.id = GlProgram::Build(vs, fs);
        // A uniform the linked program does not use gives location -1, which the glUniform calls
        // ignore without an error.
        p.viewProjection = glGetUniformLocation(p.id, "uViewProjection");
        return p;
    };
    _mesh = makeProgram(GlShaders::MeshVertex, GlShaders::MeshFragment);
    _shadow = makeProgram(GlShaders::ShadowVertex, GlShaders::ShadowFragment);
    _particle = makeProgram(GlShaders::ParticleVertex, GlShaders::ParticleFragment);
    _color = makeProgram(GlShaders::ColorVertex, GlShaders::ColorFragment);
    _impostor = makeProgram(GlShaders::ImpostorVertex, GlShaders::ImpostorFragment);
    _uImpostorRight = glGetUniformLocation(_impostor.id, "uRight");
    _uImpostorUp = glGetUniformLocation(_impostor.id, "uUp");
    _uImpostorAspect = glGetUniformLocation(_impostor.id, "uHeightOverWidth");
    _uColor = glGetUniformLocation(_mesh.id, "uColor");
    _uEmission = glGetUniformLocation(_mesh.id, "uEmission");
    _uLightDirection = glGetUniformLocation(_mesh.id, "uLightDirection");
    _uLightColor = glGetUniformLocation(_mesh.id, "uLightColor");
    _uAmbient = glGetUniformLocation(_mesh.id, "uAmbient");
    _uUnlit = glGetUniformLocation(_mesh.id, "uUnlit");
    _uRight = glGetUniformLocation(_particle.id, "uRight");
    _uUp = glGetUniformLocation(_particle.id, "uUp");
    _uTint = glGetUniformLocation(_particle.id, "uTint");
    _uTextured = glGetUniformLocation(_particle.id, "uTextured");

    // These buffers must exist before the vertex arrays below are built, as those record their
    // ids.
    glGenBuffers(1, &_instanceBuffer);
    glGenBuffers(1, &_quadBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof QuadCorners, QuadCorners, GL_STATIC_DRAW);

    // Shadows: corner, then per instance (centre, radius) and opacity.
    _shadowVao = InstancedQuadVao(_quadBuffer, _instanceBuffer, sizeof(ShadowInstance),
                                  offsetof(ShadowInstance, position), 1, offsetof(ShadowInstance, opacity));
    // Particles: corner, then per instance (position, size) and colour.
    _particleVao =
        InstancedQuadVao(_quadBuffer, _instanceBuffer, sizeof(ParticleInstance),
                         offsetof(ParticleInstance, position), 4, offsetof(ParticleInstance, color));
    // Impostors: corner, then per instance (centre, half size) and the atlas rectangle.
    _impostorVao = InstancedQuadVao(_quadBuffer, _instanceBuffer, sizeof(ImpostorInstance),
                                    offsetof(ImpostorInstance, centre), 4, offsetof(ImpostorInstance, cell));

    // Coloured vertices are read one by one from a buffer of their own, with no quad and no
    // instances.
    glGenVertexArrays(1, &_colorVao);
    glGenBuffers(1, &_colorBuffer);
    glBindVertexArray(_colorVao);
    glBindBuffer(GL_ARRAY_BUFFER, _colorBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          Offset(offsetof(ColorVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ColorVertex),
                          Offset(offsetof(ColorVertex, color)));
    // Unbound so that later attribute or element buffer calls do not alter this vertex array.
    glBindVertexArray(0);

    const uint8_t white[4] = {255, 255, 255, 255};
    // TextureFor hands out this single white pixel for a null texture, so there is a valid texture
    // to bind.
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; with just level 0 loaded the texture would be
    // incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlRenderBackend::~GlRenderBackend() {
    for (auto& [id, m] : _meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : _textures) {
        glDeleteTextures(1, &t.texture);
    }
    // Deleting a framebuffer does not free its attachments, so the colour texture and the depth
    // buffer are deleted by themselves.
    for (auto& [id, t] : _targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
    }
    glDeleteVertexArrays(1, &_shadowVao);
    glDeleteVertexArrays(1, &_particleVao);
    glDeleteVertexArrays(1, &_impostorVao);
    glDeleteVertexArrays(1, &_colorVao);
    GLuint buffers[] = {_instanceBuffer, _quadBuffer, _colorBuffer};
    glDeleteBuffers(3, buffers);
    glDeleteTextures(1, &_white);
    for (Program* p : {&_mesh, &_shadow, &_particle, &_color, &_impostor}) {
        glDeleteProgram(p->id);
    }
    GpuAsset::RemoveBackend();
}

// Deletes the GPU copies of assets reported as released. An id does not tell its kind, so it is
// looked up in all three maps; one that was never drawn is found in none and passed over.
void GlRenderBackend::FreeReleased() {
    for (uint64_t id : GpuAsset::TakeReleased()) {
        if (auto m = _meshes.find(id); m != _meshes.end()) {
            glDeleteVertexArrays(1, &m->second.vao);
            glDeleteBuffers(1, &m->second.vbo);
            glDeleteBuffers(1, &m->second.ibo);
            _meshes.erase(m);
        }
        if (auto t = _textures.find(id); t != _textures.end()) {
            glDeleteTextures(1, &t->second.texture);
            _textures.erase(t);
        }
        if (auto t = _targets.find(id); t != _targets.end()) {
            glDeleteFramebuffers(1, &t->second.fbo);
            glDeleteTextures(1, &t->second.color);
            glDeleteRenderbuffers(1, &t->second.depth);
            _targets.erase(t);
        }
    }
}

// Looking up an unseen id makes an empty entry, whose vao of 0 marks it as not built yet. The
// layout is built once, while the contents are uploaded whenever the stored version differs from
// the mesh's. The reference points into the cache and must not be kept beyond the FreeReleased
// that erases the entry.
const GlRenderBackend::GpuMesh& GlRenderBackend::MeshFor(const Mesh& mesh) {
    GpuMesh& m = _meshes[mesh.Id()];
    if (m.vao == 0) {
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              Offset(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, uv)));
        // Model matrices come from the shared instance buffer, whose id must not change while
        // meshes are cached, since each vertex array records it.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
        for (int column = 0; column < 4; ++column) {
            // A matrix attribute takes four locations of one vec4 each: columns 0 to 3 go to
            // locations 3 to 6, at byte offsets 0, 16, 32 and 48.
            glEnableVertexAttribArray(3 + column);
            glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  Offset(sizeof(glm::vec4) * column));
            glVertexAttribDivisor(3 + column, 1);
        }
        // The element buffer binding is part of the vertex array, so a draw has to bind only the
        // vao.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    }
    if (m.version != mesh.Version()) {
        m.version = mesh.Version();
        // Bound before the element buffer, which would otherwise be attached to whichever vertex
        // array was bound last.
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        // This replaces the whole store, so vertex and index counts may differ between versions
        // while the ids and the layout stay.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Vertices().size() * sizeof(MeshVertex)),
                     mesh.Vertices().data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)), mesh.Indices().data(),
                     GL_STATIC_DRAW);
    }
    return m;
}

// Returns the GL id of an up-to-date copy. It binds the texture only while creating or uploading,
// so callers bind the result themselves.
uint32_t GlRenderBackend::TextureFor(const Texture2D* texture) {
    if (texture == nullptr) {
        return _white;
    }
    GpuTexture& t = _textures[texture->Id()];
    if (t.texture == 0) {
        glGenTextures(1, &t.texture);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (t.version != texture->Version()) {
        t.version = texture->Version();
        glBindTexture(GL_TEXTURE_2D, t.texture);
        // Tells GL that the pixel rows follow one another without padding.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Storage is allocated anew for each version, so the size may change along with the
        // pixels.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->Pixels().data());
    }
    return t.texture;
}

// Builds the framebuffer on first use. There is no version check as for meshes and textures: the
// size read at creation holds until the entry is released.
const GlRenderBackend::GpuTarget& GlRenderBackend::TargetFor(RenderTexture& target) {
    GpuTarget& t = _targets[target.Id()];
    if (t.fbo == 0) {
        t.width = target.Width();
        t.height = target.Height();
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        // Depth and stencil share one buffer, as the combined attachment point below requires.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
        glGenFramebuffers(1, &t.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        // Logged and not thrown. The entry stays in the cache, so the message comes once per
        // target and not on each pass.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("RenderTexture " + std::to_string(t.width) + "x" + std::to_string(t.height) +
                       " cannot be rendered into on this GPU");
        }
        // Fresh storage has undefined contents; clearing it gives the target a defined picture
        // even when it is sampled or read before its first pass.
        Color c = target.LastClearColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    return t;
}

// Replaces the buffer's whole content and leaves it bound. Vertex arrays do not notice, as they
// hold on to the buffer id and not to its storage.
void GlRenderBackend::Upload(uint32_t buffer, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Orphan the previous contents so the driver never waits for draws still using them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Each program keeps its own uniform values, so the view-projection is sent again at each switch.
// Draw calls come through here before setting their own uniforms, because those go to the program
// in use.
void GlRenderBackend::UseProgram(const Program& p) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.viewProjection, 1, GL_FALSE, glm::value_ptr(_viewProjection));
}

void GlRenderBackend::BeginPass(const RenderPass& pass) {
    // Runs before this pass looks up a copy, so nothing is deleted between its draws.
    FreeReleased();
    _pass = pass;
    // Vectors are multiplied from the right, so the view applies first and the projection second.
    _viewProjection = pass.projection * pass.view;
    bool part = false;
    if (pass.target != nullptr) {
        const GpuTarget& t = TargetFor(*pass.target);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        // A rectangle of the target (an atlas cell) is drawn and cleared alone.
        part = pass.x != 0 || pass.y != 0 || (pass.width > 0 && pass.width < t.width) ||
               (pass.height > 0 && pass.height < t.height);
        // On a 512 x 512 target, a pass at (128, 0) sized 128 x 128 is a part; one at (0, 0) with
        // width and height 0 covers the whole.
        if (part) {
            glViewport(pass.x, pass.y, pass.width, pass.height);
            // glClear ignores the viewport but obeys the scissor, so without this the clear would
            // wipe the neighbouring cells too.
            glScissor(pass.x, pass.y, pass.width, pass.height);
            glEnable(GL_SCISSOR_TEST);
        } else {
            glViewport(0, 0, t.width, t.height);
        }
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, pass.width, pass.height);
    }
    // glClear obeys the write masks as well, so they must be open before it or old depth and
    // colour would survive.
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (pass.clear == ClearFlags::SolidColor) {
        glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (pass.clear == ClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    // The scissor is there for the clear; from here on the viewport alone maps the drawing into
    // the rectangle.
    if (part) {
        glDisable(GL_SCISSOR_TEST);
    }
    glEnable(GL_DEPTH_TEST);
    // Lets a surface drawn again at the very same depth pass, which GL_LESS would reject.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view mirrors z (the scene is left-handed), which turns outward faces clockwise on screen.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // The factors are set once here, and draws just switch blending on. Alpha has its own pair so
    // that an opaque target stays opaque: drawing alpha 0.5 over 1 gives 0.5 + 1 x 0.5 = 1, where
    // the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderBackend::DrawMeshInstances(const Mesh& mesh, int submesh, const Material& material,
                                        const glm::mat4* models, size_t count) {
    // An empty batch or a submesh index outside the mesh draws nothing and uploads nothing.
    if (count == 0 || submesh < 0 || submesh >= mesh.SubmeshCount()) {
        return;
    }
    const GpuMesh& m = MeshFor(mesh);
    UseProgram(_mesh);
    Color c = material.GetColor(), e = material.Emission();
    glUniform4f(_uColor, c.r, c.g, c.b, c.a);
    glUniform3f(_uEmission, e.r, e.g, e.b);
    // The direction may have any length but zero, as normalizing divides by it.
    glm::vec3 d = glm::normalize(_pass.light.direction);
    glUniform3f(_uLightDirection, d.x, d.y, d.z);
    Color lc = _pass.light.color;
    float li = _pass.light.intensity;
    glUniform3f(_uLightColor, lc.r * li, lc.g * li, lc.b * li);
    glUniform3f(_uAmbient, _pass.light.ambient.r, _pass.light.ambient.g, _pass.light.ambient.b);
    glUniform1i(_uUnlit, material.Unlit() ? 1 : 0);
    // The unit is chosen first because TextureFor may bind a texture of its own while uploading;
    // the bind that follows then settles what unit 0 holds.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(material.Texture().get()));

    bool seeThrough = material.IsTransparent();
    if (seeThrough) {
        glEnable(GL_BLEND);
        // A see-through surface is still tested against depth but does not write it, so it cannot
        // hide what is drawn behind it later.
        glDepthMask(GL_FALSE);
    }
    Upload(_instanceBuffer, models, count * sizeof(glm::mat4));
    glBindVertexArray(m.vao);
    const Mesh::Submesh& s = mesh.Submeshes()[submesh];
    // firstIndex counts indices while GL wants bytes: 36 becomes 36 x 4 = 144.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(s.indexCount), GL_UNSIGNED_INT,
                            Offset(s.firstIndex * sizeof(uint32_t)), static_cast<GLsizei>(count));
    if (seeThrough) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

void GlRenderBackend::DrawShadows(const ShadowInstance* shadows, size_t count) {
    UseProgram(_shadow);
    Upload(_instanceBuffer, shadows, count * sizeof(ShadowInstance));
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // With culling off the quads show whichever way their corners turn on screen.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_shadowVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::DrawParticles(const Material* material, const ParticleInstance* particles,
                                    size_t count) {
    UseProgram(_particle);
    glUniform3f(_uRight, _pass.cameraRight.x, _pass.cameraRight.y, _pass.cameraRight.z);
    glUniform3f(_uUp, _pass.cameraUp.x, _pass.cameraUp.y, _pass.cameraUp.z);
    // Without a material the tint is white and uTextured is 0; the white pixel is bound all the
    // same.
    Color tint = material ? material->GetColor() : Color::White();
    glUniform4f(_uTint, tint.r, tint.g, tint.b, tint.a);
    const Texture2D* texture = material ? material->Texture().get() : nullptr;
    glUniform1i(_uTextured, texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureFor(texture));
    Upload(_instanceBuffer, particles, count * sizeof(ParticleInstance));
    glEnable(GL_BLEND);
    // Particles do not write depth, so where they overlap the order of the array decides which
    // lies on top.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_particleVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::DrawImpostors(const RenderTexture& atlas, float heightOverWidth,
                                    const ImpostorInstance* impostors, size_t count) {
    if (count == 0) {
        return;
    }
    // The cast only suits TargetFor's signature, which reads the id, size and clear colour; what
    // it changes is the cache entry.
    uint32_t texture = TargetFor(const_cast<RenderTexture&>(atlas)).color;
    UseProgram(_impostor);
    glUniform3f(_uImpostorRight, _pass.cameraRight.x, _pass.cameraRight.y, _pass.cameraRight.z);
    glUniform3f(_uImpostorUp, _pass.cameraUp.x, _pass.cameraUp.y, _pass.cameraUp.z);
    glUniform1f(_uImpostorAspect, heightOverWidth);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    Upload(_instanceBuffer, impostors, count * sizeof(ImpostorInstance));
    // Blending stays off and depth writes stay on, unlike for shadows and particles, so impostors
    // hide one another by depth whatever their order.
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_impostorVao);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(count));
    glEnable(GL_CULL_FACE);
}

// Shared path of DrawTriangles and DrawLines, which differ only in the GL primitive passed as
// mode. count is in vertices: three make a triangle and two a line, and GL drops an incomplete
// last one.
void GlRenderBackend::DrawColored(const ColorVertex* vertices, size_t count, unsigned mode) {
    UseProgram(_color);
    Upload(_colorBuffer, vertices, count * sizeof(ColorVertex));
    // Depth writes stay on, so even a see-through primitive hides what is drawn behind it
    // afterwards.
    glEnable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(_colorVao);
    glDrawArrays(mode, 0, static_cast<GLsizei>(count));
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::DrawTriangles(const ColorVertex* vertices, size_t count) {
    DrawColored(vertices, count, GL_TRIANGLES);
}

void GlRenderBackend::DrawLines(const ColorVertex* vertices, size_t count) {
    DrawColored(vertices, count, GL_LINES);
}

// Unbinds the vertex array so that later buffer calls cannot alter it. The framebuffer and
// viewport stay as the pass left them.
void GlRenderBackend::EndPass() {
    glBindVertexArray(0);
}

// Copies a rectangle into rgba, four bytes per pixel. GL counts x and y from the lower left, so
// the bottom row comes first. An empty rectangle returns false and leaves rgba as it was.
bool GlRenderBackend::ReadPixels(RenderTexture* target, int x, int y, int w, int h,
                                 std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0) {
        return false;
    }
    if (target != nullptr) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, TargetFor(*target).fbo);
        // A target's picture is in its colour attachment, while the screen's framebuffer, 0, is
        // read from its back buffer.
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    // Widened before multiplying, so a large rectangle does not overflow int.
    rgba.resize(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

// Creates or refreshes the copy before returning its id. The backend still owns the texture, so
// callers must not delete it.
uint32_t GlRenderBackend::NativeTexture(const Texture2D& texture) {
    return TextureFor(&texture);
}

// Returns the colour attachment; a target that has not been rendered into yet is created and
// cleared first.
uint32_t GlRenderBackend::NativeTexture(const RenderTexture& texture) {
    return TargetFor(const_cast<RenderTexture&>(texture)).color;
}

} // namespace Platform
