/*
 * Holds the GLSL text for meshes, blob shadows, particles, plain coloured vertices and impostor
 * pictures. Each vertex stage multiplies world positions by uViewProjection and passes its outputs
 * to the fragment stage that follows it. Shadows, particles and impostors expand a shared quad,
 * whose corners run from -1 to 1, around per-instance data. The attribute locations fixed here are
 * a contract with the code that sets up the vertex arrays, so both must change together.
 */
#include "platform/render/GlShaders.h"

namespace Platform {

// A mat4 attribute takes four consecutive locations, so aModel fills 3 to 6. With a scale of 2
// along x, the normal's x is divided by 4 and then multiplied by a column of length 2, which
// leaves the required half. The 1e-12 floor avoids a division by zero on a flattened axis.
const char* const GlShaders::MeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
void main() {
    // For a rotation times a scale, the inverse transpose is the matrix divided by the
    // squared scale per axis: exact without an inverse per vertex.
    mat3 m = mat3(aModel);
    vec3 s2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vNormal = m * (aNormal / s2);
    vUv = aUv;
    gl_Position = uViewProjection * aModel * vec4(aPosition, 1.0);
}
)";

// Interpolation shortens normals, hence the normalize. uLightDirection points the way the light
// travels and is expected to have unit length. Emission is added after lighting, so it also shows
// on unlit surfaces.
const char* const GlShaders::MeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uUnlit;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    vec4 base = uColor * texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        float diffuse = max(dot(normalize(vNormal), -uLightDirection), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * diffuse);
    }
    oColor = vec4(rgb + uEmission, base.a);
}
)";

// The quad lies flat in the xz plane, and the 0.01 lift keeps it from fighting for depth with
// ground at the same height.
const char* const GlShaders::ShadowVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreRadius;
layout(location = 2) in float aOpacity;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vOpacity;
void main() {
    vCorner = aCorner;
    vOpacity = aOpacity;
    vec3 p = aCentreRadius.xyz + vec3(aCorner.x, 0.0, aCorner.y) * aCentreRadius.w + vec3(0.0, 0.01, 0.0);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// Opacity is full out to 0.35 of the radius, half at 0.675 and zero from 1 on, so the quad's
// corners vanish and it reads as a disc.
const char* const GlShaders::ShadowFragment = R"(#version 330 core
in vec2 vCorner;
in float vOpacity;
out vec4 oColor;
void main() {
    float a = vOpacity * (1.0 - smoothstep(0.35, 1.0, length(vCorner)));
    oColor = vec4(0.0, 0.0, 0.0, a);
}
)";

// The w component is the full size, hence the half: a size of 2 reaches 1 unit to either side,
// provided uRight and uUp have unit length.
const char* const GlShaders::ParticleVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vec3 p = aPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * (aPositionSize.w * 0.5);
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

const char* const GlShaders::ParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
uniform vec4 uTint;
uniform int uTextured;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    vec4 shape = uTextured != 0 ? texture(uTexture, vCorner * 0.5 + 0.5)
                                : vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.5, 1.0, length(vCorner)));
    oColor = vColor * uTint * shape;
}
)";

const char* const GlShaders::ColorVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const GlShaders::ColorFragment = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Here w is already half the width, unlike a particle's size. Corner (-1, -1) maps to the cell's
// origin and (1, 1) to its far corner, so a cell at x 0.25 with width 0.125 is read from 0.25 to
// 0.375.
const char* const GlShaders::ImpostorVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreHalfWidth;
layout(location = 2) in vec4 aCell;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
uniform float uHeightOverWidth;
out vec2 vUv;
void main() {
    vUv = aCell.xy + (aCorner * 0.5 + 0.5) * aCell.zw;
    vec3 p = aCentreHalfWidth.xyz + (uRight * aCorner.x + uUp * (aCorner.y * uHeightOverWidth)) * aCentreHalfWidth.w;
    gl_Position = uViewProjection * vec4(p, 1.0);
}
)";

// The discard must stay ahead of the division, because it guarantees a divisor of at least 0.5. A
// texel with red 0.48 and alpha 0.6 comes out as red 0.8.
const char* const GlShaders::ImpostorFragment = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uTexture;
out vec4 oColor;
void main() {
    vec4 c = texture(uTexture, vUv);
    // Cut out rather than blended, so the pictures need no sorting and write depth.
    if (c.a < 0.5) {
        discard;
    }
    // The atlas is cleared to transparent black, so filtering darkens the outline texels
    // by their coverage; dividing it out keeps the outline the character's colour.
    oColor = vec4(c.rgb / c.a, 1.0);
}
)";

} // namespace Platform
