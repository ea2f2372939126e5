/*
 * Draws the list that FrameBuilder makes through OpenGL ES 3: instanced draws for meshes, and
 * quads from one shared vertex buffer for effects, labels and the interface. Initialize gathers
 * the programs, vertex arrays and atlas texture in a Gpu and hands it to mGpu last, so a null mGpu
 * means not ready. Render packs the frame's sprite vertices pass by pass and then walks the same
 * order to draw them, so the two loops have to change together. Without PIXELMAW_WITH_GLES the
 * list is still built, but nothing is drawn.
 */
#include "platform/render/gl_renderer.h"

#include "platform/base/assert.h"
#include "platform/base/foreign_allocations.h"

#include <chrono>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/base/log.h"
#include "platform/render/frame_builder.h"

#if defined(PIXELMAW_WITH_GLES)
#include <GLES3/gl3.h>
#endif

namespace pm {

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<uint8_t>& rgba) {
    // The product is taken in size_t so that a large image does not overflow int. A 2 x 2 image
    // needs 16 bytes; a longer buffer passes and its tail is ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        return false;
    }
    return stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

#if defined(PIXELMAW_WITH_GLES)

namespace {

using Clock = std::chrono::steady_clock;

// Takes a steady clock's time point, so a change of the system time cannot bend the measurement.
double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Rotate applies a quaternion without building a matrix and expects it to have unit length. The
// normal takes only the sign of the scale, so a mirrored axis flips it; the tiny 1e-9 turns a
// scale of zero into sign 1, where sign 0 could leave a zero vector to normalize. Light runs from
// 0.55 on faces turned away to 1.0 on faces straight towards the light.
constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 iPosition;
layout(location = 3) in vec4 iRotation;
layout(location = 4) in vec3 iScale;
layout(location = 5) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
out vec4 vColor;
vec3 Rotate(vec4 q, vec3 v) {
    vec3 t = 2.0 * cross(q.xyz, v);
    return v + q.w * t + cross(q.xyz, t);
}
void main() {
    vec3 world = iPosition + Rotate(iRotation, aPosition * iScale);
    vec3 normal = normalize(Rotate(iRotation, aNormal * sign(iScale + vec3(1e-9))));
    float light = 0.55 + 0.45 * max(dot(normal, -uLightDirection), 0.0);
    vColor = vec4(iColor.rgb * light, iColor.a);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The #version line has to be the very first line of an ES 3 shader, so the raw string starts with
// it and not with a line break.
constexpr const char* kSpriteVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// ES fragment shaders have no default precision for float, so without the precision line this does
// not compile.
constexpr const char* kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

// The atlas holds coverage in its red channel alone. It scales the alpha and leaves the colour as
// it is, which matches the unpremultiplied blending set in Render.
constexpr const char* kSpriteFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r); }
)";

// Returns 0 on failure, which GL never hands out as a shader name, so callers can test the result
// as a flag. The driver's message is cut to fit the log buffer.
GLuint CompileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        LogErrorF("renderer: a shader does not compile: %s", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint LinkProgram(const char* vertex, const char* fragment) {
    GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex), fs = CompileShader(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here; GL frees it together with the program,
    // so the program is the one name left to keep.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        LogErrorF("renderer: a shader program does not link: %s", log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// With a buffer bound, GL reads the pointer arguments of attribute and index calls as byte offsets
// into that buffer; this makes the cast.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Uploads `bytes` into a stream buffer. The old storage is orphaned first, so the driver never
// waits for last frame's draws to finish reading it.
void Upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Grows by half as much again, so a slowly rising load does not enlarge the storage every
    // frame: 1000 bytes into an empty buffer reserve 1500, and 1200 the next time still fit.
    if (bytes > capacity) capacity = bytes + bytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Draws `vertexCount` sprite vertices from `firstVertex` as quads through the shared quad
// indices (bound with the sprite vertex array). Both are whole quads.
void DrawQuads(GLint firstVertex, size_t vertexCount) {
    PM_ASSERT(firstVertex % 4 == 0 && vertexCount % 4 == 0);
    // Four vertices make a quad, so vertex 8 starts quad 2 and its indices start at 2 *
    // kQuadCorners.size(). The indices are absolute, so no base vertex is needed.
    const size_t firstIndex = static_cast<size_t>(firstVertex) / 4 * kQuadCorners.size();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(vertexCount / 4 * kQuadCorners.size()), GL_UNSIGNED_INT,
                   Offset(firstIndex * sizeof(uint32_t)));
}

}  // namespace

// Owns every GL object of the renderer. Names start at 0, which the glDelete calls ignore, so a
// Gpu that Initialize gives up halfway can be destroyed like a full one.
struct GlRenderer::Gpu {
    GLuint meshProgram = 0, spriteProgram = 0;
    GLint meshViewProjection = -1, meshLight = -1, spriteMatrix = -1, spriteAtlas = -1;
    GLuint atlas = 0;
    struct Mesh {
        GLuint vao = 0, vertices = 0, instances = 0;
        // In bytes, as Upload counts it, not in instances.
        size_t instanceCapacity = 0;
        GLsizei vertexCount = 0;
    };
    Mesh meshes[kBuiltInMeshCount];
    GLuint spriteVao = 0, spriteBuffer = 0;
    size_t spriteCapacity = 0;
    std::vector<SpriteVertex> sprites;  // this frame's sprite vertices, every pass in a row
    // Index buffer of quads 0, 1, 2, ... in a row: the sprite vertex array's element buffer.
    GLuint quadIndices = 0;
    size_t quadIndexCount = 0;  // quads it covers
    std::vector<uint32_t> quadIndexData;

    // Makes the quad indices cover at least `quads` quads; the sprite vertex array is bound.
    void CoverQuads(size_t quads) {
        // The indices depend only on a quad's position in the row, so they stay valid between
        // frames and are rebuilt only when more quads are needed. A request for 100 covers 150.
        if (quads <= quadIndexCount) return;
        quadIndexCount = quads + quads / 2;
        quadIndexData.resize(quadIndexCount * kQuadCorners.size());
        for (size_t q = 0; q < quadIndexCount; ++q) {
            for (size_t c = 0; c < kQuadCorners.size(); ++c) {
                // Quad q uses vertices 4q to 4q + 3, so quad 2 adds 8 to each corner number.
                quadIndexData[q * kQuadCorners.size() + c] = static_cast<uint32_t>(q * 4) + kQuadCorners[c];
            }
        }
        // The element buffer binding belongs to the bound vertex array. With another one bound,
        // this would change that array's indices instead.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndexData.size() * sizeof(uint32_t)),
                     quadIndexData.data(), GL_STATIC_DRAW);
    }

    // Makes GL calls, so the context has to be current when a Gpu goes away, also when Initialize
    // fails.
    ~Gpu() {
        for (Mesh& m : meshes) {
            glDeleteVertexArrays(1, &m.vao);
            glDeleteBuffers(1, &m.vertices);
            glDeleteBuffers(1, &m.instances);
        }
        glDeleteVertexArrays(1, &spriteVao);
        glDeleteBuffers(1, &spriteBuffer);
        glDeleteBuffers(1, &quadIndices);
        glDeleteTextures(1, &atlas);
        glDeleteProgram(meshProgram);
        glDeleteProgram(spriteProgram);
    }
};

GlRenderer::GlRenderer() : mBuilder(std::make_unique<FrameBuilder>()) {}
// Defaulted here and not in the header, because unique_ptr needs the full types of Gpu and
// FrameBuilder to delete them and the header only declares them.
GlRenderer::~GlRenderer() = default;

bool GlRenderer::IsReady() const { return mGpu != nullptr; }

bool GlRenderer::Initialize(const std::filesystem::path& assetsDirectory) {
    ForeignAllocationsScope systemLibraries;
    // A missing font does not stop the renderer, since the atlas still holds its shapes. The load
    // has to come before the texture upload below, which copies the pixels once.
    mBuilder->LoadFont(assetsDirectory);
    auto gpu = std::make_unique<Gpu>();
    gpu->meshProgram = LinkProgram(kMeshVertex, kColorFragment);
    gpu->spriteProgram = LinkProgram(kSpriteVertex, kSpriteFragment);
    // Leaves mGpu as it was; the local Gpu cleans up whatever was created.
    if (!gpu->meshProgram || !gpu->spriteProgram) return false;
    gpu->meshViewProjection = glGetUniformLocation(gpu->meshProgram, "uViewProjection");
    gpu->meshLight = glGetUniformLocation(gpu->meshProgram, "uLightDirection");
    gpu->spriteMatrix = glGetUniformLocation(gpu->spriteProgram, "uMatrix");
    gpu->spriteAtlas = glGetUniformLocation(gpu->spriteProgram, "uAtlas");

    // Each mesh has its own vertex array: attributes 0 and 1 read the fixed geometry, 2 to 5 the
    // instance buffer that Render refills. The locations match those written in kMeshVertex.
    for (int i = 0; i < kBuiltInMeshCount; ++i) {
        Gpu::Mesh& m = gpu->meshes[i];
        std::vector<MeshVertex> geometry = BuildMeshGeometry(static_cast<BuiltInMesh>(i));
        m.vertexCount = static_cast<GLsizei>(geometry.size());
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.instances);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.size() * sizeof(MeshVertex)), geometry.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(offsetof(MeshVertex, normal)));
        // glVertexAttribPointer remembers the buffer bound at the time of the call, so the switch
        // has to fall between attributes 1 and 2. Later uploads replace the storage under the same
        // name, and the vertex array stays valid.
        glBindBuffer(GL_ARRAY_BUFFER, m.instances);
        constexpr GLsizei stride = sizeof(MeshInstance);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshInstance, position)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshInstance, rotation)));
        glEnableVertexAttribArray(4);
        glVertexAttribPointer(4, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshInstance, scale)));
        glEnableVertexAttribArray(5);
        // Normalized bytes: 255 reaches the shader as 1.0.
        glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(MeshInstance, color)));
        // A divisor of 1 steps these attributes once per instance; without it they would advance
        // with every vertex.
        for (GLuint a = 2; a <= 5; ++a) glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &gpu->spriteVao);
    glGenBuffers(1, &gpu->spriteBuffer);
    glGenBuffers(1, &gpu->quadIndices);
    glBindVertexArray(gpu->spriteVao);
    // Bound after the sprite vertex array so that the array records it; DrawQuads relies on that
    // and binds no index buffer itself.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->quadIndices);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->spriteBuffer);
    constexpr GLsizei stride = sizeof(SpriteVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, Offset(offsetof(SpriteVertex, color)));
    // Unbound so that later buffer calls cannot alter the sprite array's index binding.
    glBindVertexArray(0);

    const FontAtlas& font = mBuilder->Font();
    glGenTextures(1, &gpu->atlas);
    glBindTexture(GL_TEXTURE_2D, gpu->atlas);
    // Rows are one byte per texel without padding, while GL assumes rows aligned to 4 bytes by
    // default. A width of 1024 fits both, but a width not divisible by 4 would come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kWidth, FontAtlas::kHeight, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Pixels().data());
    // The default minifying filter wants mipmaps. Only level 0 exists here, so without this line
    // the texture would be incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    mGpu = std::move(gpu);
    return true;
}

void GlRenderer::Render(World& world, const ScreenInfo& screen, const ScreenOverlay* overlay) {
    mStats = {};
    Clock::time_point start = Clock::now();
    const DrawList& list = mBuilder->Build(world, screen, overlay);
    // Measured before the readiness check, so the build time is filled in even when there is
    // nothing to draw with.
    mStats.buildMilliseconds = MillisecondsSince(start);
    if (!mGpu) return;
    start = Clock::now();
    Gpu& gpu = *mGpu;
    ForeignAllocationsScope systemLibraries;  // from here on: the GL driver

    // Every pass's sprite vertices in one upload; each pass draws its own range.
    gpu.sprites.clear();
    // Order per camera is effects, then labels, with the interface after the last camera. One
    // camera with 8 effect and 12 label vertices puts the interface at vertex 20.
    for (int c = 0; c < list.cameraCount; ++c) {
        const CameraPass& pass = list.cameras[static_cast<size_t>(c)];
        gpu.sprites.insert(gpu.sprites.end(), pass.effects.begin(), pass.effects.end());
        gpu.sprites.insert(gpu.sprites.end(), pass.labels.begin(), pass.labels.end());
    }
    gpu.sprites.insert(gpu.sprites.end(), list.ui.begin(), list.ui.end());
    Upload(gpu.spriteBuffer, gpu.spriteCapacity, gpu.sprites.data(), gpu.sprites.size() * sizeof(SpriteVertex));
    mStats.spriteVertices = static_cast<int>(gpu.sprites.size());
    // The sprite array has to be bound before CoverQuads, which may refill its index buffer.
    glBindVertexArray(gpu.spriteVao);
    gpu.CoverQuads(gpu.sprites.size() / 4);

    glViewport(0, 0, screen.width, screen.height);
    glEnable(GL_BLEND);
    // Alpha is blended apart from colour so that an opaque framebuffer stays opaque: alpha 0.5
    // over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // A negative scale on one axis reverses the winding, and flat meshes can be seen from behind;
    // culling would drop both.
    glDisable(GL_CULL_FACE);
    // No pass clears the target in this case, so it is cleared here, or the interface would land
    // on old contents.
    if (list.cameraCount == 0) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    GLint spriteFirst = 0;
    for (int c = 0; c < list.cameraCount; ++c) {
        const CameraPass& pass = list.cameras[static_cast<size_t>(c)];
        // glClear obeys the depth mask, and the previous camera's sprites switched it off; without
        // this line the depth clear below would do nothing.
        glDepthMask(GL_TRUE);
        if (pass.clearColor) {
            glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT);
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glUseProgram(gpu.meshProgram);
        // Passed without transposing, so the matrix has to be stored column by column.
        glUniformMatrix4fv(gpu.meshViewProjection, 1, GL_FALSE, pass.viewProjection.m.data());
        // Light from above, a little from the front-left: the tops of cubes read brightest.
        Vec3 light = Vec3{0.35f, -1.0f, 0.45f}.Normalized();
        // This is the direction the light travels; the shader negates it. The top of an upright
        // cube gets about 0.55 + 0.45 * 0.87 = 0.94, its underside 0.55.
        glUniform3f(gpu.meshLight, light.x, light.y, light.z);
        for (int m = 0; m < kBuiltInMeshCount; ++m) {
            const auto& instances = pass.meshes[static_cast<size_t>(m)];
            if (instances.empty()) continue;
            Gpu::Mesh& mesh = gpu.meshes[m];
            // Each camera refills the same buffer. Upload orphans the old storage, so the draw
            // already issued for an earlier camera keeps its own data.
            Upload(mesh.instances, mesh.instanceCapacity, instances.data(), instances.size() * sizeof(MeshInstance));
            glBindVertexArray(mesh.vao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(instances.size()));
            ++mStats.drawCalls;
            mStats.meshInstances += static_cast<int>(instances.size());
        }
        glUseProgram(gpu.spriteProgram);
        glUniform1i(gpu.spriteAtlas, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gpu.atlas);
        glUniformMatrix4fv(gpu.spriteMatrix, 1, GL_FALSE, pass.viewProjection.m.data());
        glBindVertexArray(gpu.spriteVao);
        // Sprites are still tested against the meshes' depth but write none, so translucent quads
        // that overlap do not cut each other out.
        glDepthMask(GL_FALSE);
        if (!pass.effects.empty()) {
            DrawQuads(spriteFirst, pass.effects.size());
            ++mStats.drawCalls;
        }
        // Moves past this pass's effects whether or not they were drawn, which keeps the offset in
        // step with the packing loop.
        spriteFirst += static_cast<GLint>(pass.effects.size());
        // Labels in the world stay readable: drawn over the scene.
        glDisable(GL_DEPTH_TEST);
        if (!pass.labels.empty()) {
            DrawQuads(spriteFirst, pass.labels.size());
            ++mStats.drawCalls;
        }
        spriteFirst += static_cast<GLint>(pass.labels.size());
    }

    if (!list.ui.empty()) {
        // The state is set again in full because the camera loop may not have run at all.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(gpu.spriteProgram);
        glUniform1i(gpu.spriteAtlas, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, gpu.atlas);
        // Screen pixels, bottom-left origin, to clip space.
        Mat4 pixels = Mat4::Identity();
        // Scales by 2 / width and shifts by -1: on a screen 800 wide, x = 0 goes to -1, 400 to 0
        // and 800 to 1.
        pixels.At(0, 0) = 2.0f / static_cast<float>(screen.width);
        pixels.At(1, 1) = 2.0f / static_cast<float>(screen.height);
        pixels.At(0, 3) = -1;
        pixels.At(1, 3) = -1;
        glUniformMatrix4fv(gpu.spriteMatrix, 1, GL_FALSE, pixels.m.data());
        glBindVertexArray(gpu.spriteVao);
        // By now spriteFirst has passed every camera's vertices and stands at the start of the
        // interface.
        DrawQuads(spriteFirst, list.ui.size());
        ++mStats.drawCalls;
    }
    glBindVertexArray(0);
    // Depth writes are left on so that the next frame's clear reaches the depth buffer even when
    // there is no camera.
    glDepthMask(GL_TRUE);
    mStats.submitMilliseconds = MillisecondsSince(start);
}

bool GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    ForeignAllocationsScope systemLibraries;
    if (!mGpu || width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL reads the bottom row first; images start at the top.
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3, and
    // row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = &rgba[static_cast<size_t>(y) * row];
        uint8_t* b = &rgba[static_cast<size_t>(height - 1 - y) * row];
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    return true;
}

#else  // no GL in this build

// Empty, but defined so that unique_ptr can destroy it.
struct GlRenderer::Gpu {};
GlRenderer::GlRenderer() : mBuilder(std::make_unique<FrameBuilder>()) {}
GlRenderer::~GlRenderer() = default;
bool GlRenderer::IsReady() const { return false; }
bool GlRenderer::Initialize(const std::filesystem::path&) {
    LogError("renderer: this build has no OpenGL ES");
    return false;
}
// The CPU half runs as in the GL build; the stats stay at zero.
void GlRenderer::Render(World& world, const ScreenInfo& screen, const ScreenOverlay* overlay) {
    mBuilder->Build(world, screen, overlay);
}
bool GlRenderer::ReadPixels(int, int, std::vector<uint8_t>&) const { return false; }

#endif

}  // namespace pm
