// OpenGL 3.3 core drawing of the frame: sorting, batching, materials as uniforms, the light pass,
// texture uploads by version, and frame read-back for screenshots.
#include "platform/render/GlRenderer.h"
#include "platform/app/FrameStats.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <set>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/app/Engine.h"
#include "platform/core/FileText.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/DrawableRegistry.h"
#include "platform/render/Light2D.h"
#include "platform/res/Resources.h"
#include "platform/scene/GameObject.h"

namespace lantern {

namespace {

// Turns the active drawables and lights into one picture in an off-screen framebuffer and, when
// presenting, copies it to the window. Render drives it: drawables fill list_, Sort reorders their
// vertices and cuts batches, GatherLights collects light quads, and a byte key built from the
// frame's inputs can end the frame early when it has not changed. Otherwise the lights are drawn
// into a texture first, since lit sprites sample it, and then the batches. Programs and GL
// textures are made on first use and cached for later frames. The GL context must be current on
// the calling thread.
constexpr const char* kDefaultLit = "Sprite-Lit";
constexpr const char* kDefaultUnlit = "Sprite-Unlit";
constexpr int kFirstMaterialUnit = 2;  // 0: _MainTex, 1: _LightTex
// OpenGL 3.3 guarantees a fragment shader at least 16 units, so with two taken a material can bind
// 14 more, on units 2 to 15.
constexpr int kMaxTextureUnits = 16;
constexpr std::uint64_t kSweepEveryFrames = 300;
// The limit is 8 MiB: the staging copy of a 1024x1024 RGBA picture (4 MiB) stays allocated for
// reuse, that of a 2048x2048 one (16 MiB) is freed after its upload.
constexpr std::size_t kKeptStaging = std::size_t(8) << 20;  // bytes

// Used only when the shader files cannot be read or compiled: the lit sprite shader.
constexpr const char* kFallbackVert = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 _MVP;
uniform vec4 _MainTex_ST;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
    vColor = aColor;
    gl_Position = _MVP * vec4(aPosition, 0.0, 1.0);
}
)";
// The light texture has the size of the frame, so dividing the fragment's pixel position by
// _ScreenParams finds the light at that same pixel. _LightOn at 0 mixes to plain white and leaves
// the colour as it is; at 1 the colour is multiplied by the light.
constexpr const char* kFallbackFrag = R"(#version 330 core
in vec2 vUV;
in vec4 vColor;
uniform sampler2D _MainTex;
uniform sampler2D _LightTex;
uniform vec4 _Color;
uniform vec4 _ScreenParams;
uniform float _LightOn;
out vec4 fragColor;
void main() {
    vec4 c = texture(_MainTex, vUV) * vColor * _Color;
    c.rgb *= mix(vec3(1.0), texture(_LightTex, gl_FragCoord.xy / _ScreenParams.xy).rgb, _LightOn);
    fragColor = c;
}
)";

// Point lights, drawn additively into the light texture: full strength inside the inner radius,
// then a smooth (C1) fall to zero at the outer radius, steeper as falloffIntensity grows. The light
// texture is half-float, so dim overlapping glows add up without banding.
constexpr const char* kLightVert = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aCenter;
layout(location = 2) in vec3 aParams;
layout(location = 3) in vec3 aColor;
uniform mat4 _MVP;
out vec2 vPosition;
out vec2 vCenter;
out vec3 vParams;
out vec3 vColor;
void main() {
    vPosition = aPosition;
    vCenter = aCenter;
    vParams = aParams;
    vColor = aColor;
    gl_Position = _MVP * vec4(aPosition, 0.0, 1.0);
}
)";
// With inner 1, outer 3 and a distance of 2, t and a are 0.5 and the smoothing keeps 0.5; a
// falloff of 0.5 then squares it to 0.25. The 1e-4 floor avoids a division by zero when both radii
// are equal.
constexpr const char* kLightFrag = R"(#version 330 core
in vec2 vPosition;
in vec2 vCenter;
in vec3 vParams;
in vec3 vColor;
out vec4 fragColor;
void main() {
    float inner = vParams.x, outer = vParams.y;
    float t = clamp((distance(vPosition, vCenter) - inner) / max(outer - inner, 1e-4), 0.0, 1.0);
    float a = 1.0 - t;
    a = a * a * (3.0 - 2.0 * a);
    a = pow(a, 1.0 + 2.0 * vParams.z);
    fragColor = vec4(vColor * a, 1.0);
}
)";

// Returns a shader name that the caller must delete, or 0 with the compiler's log in `error`; the
// log is cut to the buffer's size. On success `error` is left untouched.
GLuint CompileStage(GLenum stage, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint okFlag = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &okFlag);
    if (!okFlag) {
        char buf[2048];
        GLsizei len = 0;
        glGetShaderInfoLog(s, sizeof buf, &len, buf);
        error = std::string(buf, len);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// A width of 0 or less means no clip, so two such rectangles match whatever their other numbers
// are: (0, 0, 0, 0) and (5, 5, 0, 9) can share a batch.
bool SameClip(const glm::vec4& a, const glm::vec4& b) {
    if (a.z <= 0.0f && b.z <= 0.0f) return true;
    return a == b;
}

}  // namespace

// A linked program with its active uniforms by name. The setters write to whichever program is in
// use, so glUseProgram(id) must come first. A name the shader lacks, or a type the setter does not
// handle, is ignored, which lets DrawBatches offer the same values to every shader.
struct GlRenderer::Program {
    struct Uniform {
        GLint location;
        GLenum type;
    };
    GLuint id = 0;
    std::string name;
    std::unordered_map<std::string, Uniform> uniforms;

    const Uniform* Find(const std::string& n) const {
        auto it = uniforms.find(n);
        return it == uniforms.end() ? nullptr : &it->second;
    }
    void SetFloat(const std::string& n, float v) const {
        if (auto* u = Find(n)) {
            // Material floats may also feed int and bool uniforms; the conversion cuts the
            // fraction, so 2.9 arrives as 2 and 0.5 as false.
            if (u->type == GL_FLOAT)
                glUniform1f(u->location, v);
            else if (u->type == GL_INT || u->type == GL_BOOL)
                glUniform1i(u->location, int(v));
        }
    }
    void SetVector(const std::string& n, glm::vec4 v) const {
        auto* u = Find(n);
        if (!u) return;
        // A narrower uniform takes the leading components: a vec2 in the shader gets x and y and
        // drops the rest.
        switch (u->type) {
            case GL_FLOAT:
                glUniform1f(u->location, v.x);
                break;
            case GL_FLOAT_VEC2:
                glUniform2f(u->location, v.x, v.y);
                break;
            case GL_FLOAT_VEC3:
                glUniform3f(u->location, v.x, v.y, v.z);
                break;
            case GL_FLOAT_VEC4:
                glUniform4f(u->location, v.x, v.y, v.z, v.w);
                break;
            default:
                break;
        }
    }
    void SetMatrix(const std::string& n, const glm::mat4& m) const {
        if (auto* u = Find(n); u && u->type == GL_FLOAT_MAT4)
            glUniformMatrix4fv(u->location, 1, GL_FALSE, glm::value_ptr(m));
    }
    void SetSampler(const std::string& n, int unit) const {
        if (auto* u = Find(n); u && u->type == GL_SAMPLER_2D) glUniform1i(u->location, unit);
    }
};

// The GL side of one Texture. `version` is the one last uploaded, and the size and coverage flag
// describe the storage that Upload may reuse. `source` is weak so that this cache does not keep a
// texture alive and SweepTextures can tell when it is gone.
struct GlRenderer::GlTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    bool coverage = false;
    std::weak_ptr<Texture> source;
};

// Each corner repeats its light's centre, radii and colour, so all point lights go out in a single
// draw call without uniforms per light. The fields must stay in step with the attribute pointers
// set in the constructor and the locations in kLightVert.
struct GlRenderer::LightVertex {
    glm::vec2 position;
    glm::vec2 center;
    glm::vec3 params;  // inner radius, outer radius, falloff intensity
    glm::vec3 color;   // colour x intensity
};

// The vertex range counts into sorted_, while `item` indexes list_.items() directly and not
// order_. Both containers must therefore stay unchanged from Sort until the batches are drawn.
struct GlRenderer::Batch {
    std::uint32_t firstVertex;
    std::uint32_t vertexCount;
    std::uint32_t item;  // the first item, whose texture, material and space the batch shares
};

// Builds what does not depend on the frame size; Resize makes the framebuffers later. `ok_` is
// assigned only after the earlier steps have passed, and Render, Finish and ReadFrame do nothing
// while it is false.
GlRenderer::GlRenderer(bool present) : present_(present) {
    // The version is major times 10 plus minor, so 3.3 reads as 33, and a 3.2 context gives 32 and
    // is logged as "3.2".
    if (epoxy_gl_version() < 33) {
        Log::Line("renderer: OpenGL 3.3 is needed, the context has ", epoxy_gl_version() / 10, ".",
                  epoxy_gl_version() % 10);
        return;
    }
    std::string error;
    fallback_.reset(Compile("fallback", kFallbackVert, kFallbackFrag));
    lightProgram_.reset(Compile("light", kLightVert, kLightFrag));
    if (!fallback_ || !lightProgram_) {
        Log::Write("renderer: the built-in shaders do not compile");
        return;
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // glVertexAttribPointer records the buffer bound at that moment in the vertex array, so the
    // buffer has to be bound before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          (void*)offsetof(Vertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));

    glGenVertexArrays(1, &lightVao_);
    glGenBuffers(1, &lightVbo_);
    glBindVertexArray(lightVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lightVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(LightVertex),
                          (void*)offsetof(LightVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(LightVertex),
                          (void*)offsetof(LightVertex, center));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(LightVertex),
                          (void*)offsetof(LightVertex, params));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, sizeof(LightVertex),
                          (void*)offsetof(LightVertex, color));
    glBindVertexArray(0);

    // Stands in for a missing texture: sampling it gives 1 everywhere, so only the vertex colour
    // and the material show. Its pixels reach GL when Bind first uses it.
    white_ = Texture::Create(1, 1);
    white_->Fill(Color::White());
    white_->name = "white";
    ok_ = glGetError() == GL_NO_ERROR;
    if (!ok_) Log::Write("renderer: setting up OpenGL objects failed");
}

GlRenderer::~GlRenderer() {
    if (!SDL_GL_GetCurrentContext()) return;  // the context went first; the driver freed everything
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t->id);
    for (auto& [name, p] : programs_)
        if (p) glDeleteProgram(p->id);
    if (fallback_) glDeleteProgram(fallback_->id);
    if (lightProgram_) glDeleteProgram(lightProgram_->id);
    // GL ignores the name 0 in these delete calls, so objects that were never created, such as
    // framebuffers before the first Resize, need no check.
    glDeleteFramebuffers(1, &sceneFbo_);
    glDeleteFramebuffers(1, &lightFbo_);
    glDeleteTextures(1, &sceneTex_);
    glDeleteTextures(1, &lightTex_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &lightVbo_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteVertexArrays(1, &lightVao_);
}

// Compiles both stages, links them and records the active uniforms. Returns a new Program that the
// caller must own, or null after logging the reason; each failing path deletes the GL objects made
// so far.
GlRenderer::Program* GlRenderer::Compile(const std::string& name, const std::string& vert,
                                         const std::string& frag) {
    std::string error;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, vert, error);
    if (!vs) {
        Log::Line("shader ", name, ": vertex shader does not compile: ", error);
        return nullptr;
    }
    GLuint fs = CompileStage(GL_FRAGMENT_SHADER, frag, error);
    if (!fs) {
        glDeleteShader(vs);
        Log::Line("shader ", name, ": fragment shader does not compile: ", error);
        return nullptr;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    // Attached shaders are only marked for deletion here; GL frees them together with the program,
    // so no stage names need to be kept.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &linked);
    if (!linked) {
        char buf[2048];
        GLsizei len = 0;
        glGetProgramInfoLog(prog, sizeof buf, &len, buf);
        Log::Line("shader ", name, ": does not link: ", std::string(buf, len));
        glDeleteProgram(prog);
        return nullptr;
    }
    auto* p = new Program;
    p->id = prog;
    p->name = name;
    GLint count = 0;
    glGetProgramiv(prog, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char uname[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(prog, GLuint(i), sizeof uname, &len, &size, &type, uname);
        std::string n(uname, len);
        // GL reports an array uniform as "name[0]"; the bracket is cut so that it is found under
        // its plain name, which also gives the location of its first element.
        if (auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
        p->uniforms[n] = {glGetUniformLocation(prog, n.c_str()), type};
    }
    // Sampler units are program state and need the program in use. These two hold the same unit in
    // every program, so they are set once here and not again for each draw.
    glUseProgram(prog);
    p->SetSampler("_MainTex", 0);
    p->SetSampler("_LightTex", 1);
    glUseProgram(0);
    return p;
}

// Falls back in steps: the named shader, then Sprite-Lit, then the built-in program. A shader
// "Glow" without a .frag file gets a null entry and is drawn with Sprite-Lit from then on. The
// recursion ends because the second call carries the default's own name. The result is owned by
// this renderer.
GlRenderer::Program* GlRenderer::ProgramFor(const std::string& shader) {
    auto it = programs_.find(shader);
    if (it == programs_.end()) {
        Program* p = nullptr;
        Engine* engine = Engine::Current();
        std::string root = engine ? engine->resources().root() : std::string("assets");
        auto frag = ReadFileText(root + "/Shaders/" + shader + ".frag");
        auto vert = ReadFileText(root + "/Shaders/" + shader + ".vert");
        // A shader may consist of a .frag file alone; it then borrows the default lit vertex
        // shader, or the built-in one if that cannot be read either.
        if (!vert) vert = ReadFileText(root + "/Shaders/" + kDefaultLit + ".vert");
        if (!vert) vert = kFallbackVert;
        if (!frag)
            Log::Line("shader not found: ", shader, " (Shaders/", shader, ".frag); drawing with ",
                      kDefaultLit);
        else
            p = Compile(shader, *vert, *frag);
        // The entry is stored even when null, so a missing or broken shader is read from disk and
        // logged once, not on every batch.
        it = programs_.emplace(shader, std::unique_ptr<Program>(p)).first;
    }
    if (it->second) return it->second.get();
    if (shader != kDefaultLit) return ProgramFor(kDefaultLit);
    return fallback_.get();
}

// The GL names are generated once and kept; a change of size only gives them new storage, so the
// attachments and the texture names used elsewhere stay valid. The old contents are lost.
void GlRenderer::Resize(glm::ivec2 size) {
    if (size == frameSize_) return;
    frameSize_ = size;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenFramebuffers(1, &lightFbo_);
        glGenTextures(1, &sceneTex_);
        glGenTextures(1, &lightTex_);
    }
    // Nearest filtering fits because both textures are used pixel for pixel, and clamping keeps
    // reads at the border from wrapping round to the other side. The new framebuffer stays bound
    // on return.
    auto setup = [&](GLuint fbo, GLuint tex, GLenum internal, GLenum type) {
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), size.x, size.y, 0, GL_RGBA, type, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Line("renderer: framebuffer of ", size.x, "x", size.y, " is incomplete");
    };
    setup(sceneFbo_, sceneTex_, GL_RGBA8, GL_UNSIGNED_BYTE);
    // Opaque parts are drawn first, nearest first, and hide what is behind them by depth.
    if (!sceneDepth_) glGenRenderbuffers(1, &sceneDepth_);
    // The depth storage has to follow the colour texture's size: drawing is limited to the area
    // that all attachments cover, so a smaller depth buffer would cut the picture.
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    // Checked a second time because the check inside `setup` ran before the depth buffer was
    // attached at this size.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Line("renderer: framebuffer of ", size.x, "x", size.y, " is incomplete");
    setup(lightFbo_, lightTex_, GL_RGBA16F, GL_HALF_FLOAT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies a texture's pixels to the GL texture bound on the active unit, so Bind must have bound it
// first. The CPU pixels are released at the end; a later upload without new pixels needs the
// texture's reload callback to bring them back.
void GlRenderer::Upload(GlTexture& gl, Texture& tex) {
    const int w = tex.width(), h = tex.height();
    const bool coverage = tex.format() == Texture::Format::Coverage;
    const std::size_t row = std::size_t(w) * tex.bytesPerPixel();
    if (!tex.hasPixels() && !(tex.reload && tex.reload(tex))) {
        Log::Line("renderer: the pixels of ", tex.name, " could not be made again");
        tex.reload = nullptr;  // said once; the texture stays clear
        tex.RestorePixels(std::vector<std::uint8_t>(row * h, 0));
    }
    // The picture's row 0 is its top; OpenGL's first row is the bottom (v = 0).
    staging_.resize(row * h);
    // Rows are written in reverse: with a height of 4, picture row 0 goes to staging row 3 and row
    // 3 to row 0.
    for (int y = 0; y < h; ++y)
        std::memcpy(&staging_[std::size_t(h - 1 - y) * row], tex.data() + std::size_t(y) * row,
                    row);
    // A coverage texture is one red channel that every shader samples as white with that alpha.
    const GLenum format = coverage ? GL_RED : GL_RGBA;
    // GL expects rows to start at multiples of 4 bytes by default. A coverage row 5 pixels wide
    // has 5 bytes, which GL would take for 8 and so read the following rows shifted.
    glPixelStorei(GL_UNPACK_ALIGNMENT, coverage ? 1 : 4);
    // Equal size and format let the existing storage be refilled. The recorded size starts at 0,
    // so the first upload of a picture takes the other branch, which also sets the swizzle; that
    // is texture state and lasts until the format changes.
    if (gl.width == w && gl.height == h && gl.coverage == coverage) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, format, GL_UNSIGNED_BYTE, staging_.data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, coverage ? GL_R8 : GL_RGBA8, w, h, 0, format,
                     GL_UNSIGNED_BYTE, staging_.data());
        const GLint swizzle[4] = {coverage ? GL_ONE : GL_RED, coverage ? GL_ONE : GL_GREEN,
                                  coverage ? GL_ONE : GL_BLUE, coverage ? GL_RED : GL_ALPHA};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        gl.width = w;
        gl.height = h;
        gl.coverage = coverage;
    }
    // Filter and wrap are applied only during an upload, so a change to either reaches GL when the
    // texture's version changes too.
    const bool point = tex.filter == Texture::Filter::Point;
    const GLint wrap = tex.wrap == Texture::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    if (tex.mipmaps && !point) {
        // The smaller levels are derived from level 0 and have to be rebuilt after each upload, or
        // the texture would show old pixels when drawn small.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR);
    }
    // Read after the restore step above, so that a version raised while the pixels were brought
    // back counts as uploaded and does not cause another upload at the next Bind.
    gl.version = tex.version();
    ++stats_.textureUploads;
    // A large picture's staging copy is not kept for the small uploads that mostly follow.
    if (staging_.capacity() > kKeptStaging) std::vector<std::uint8_t>().swap(staging_);
    tex.ReleasePixels();
}

// Binds a texture, or white for null, to the given unit and uploads it first if its version has
// moved on. The slot is keyed by texture id and made on first use. The unit stays the active one
// afterwards.
unsigned GlRenderer::Bind(const std::shared_ptr<Texture>& texture, int unit) {
    const std::shared_ptr<Texture>& t = texture ? texture : white_;
    auto& slot = textures_[t->id()];
    if (!slot) {
        slot = std::make_unique<GlTexture>();
        glGenTextures(1, &slot->id);
        slot->source = t;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, slot->id);
    if (slot->version != t->version()) Upload(*slot, *t);
    return slot->id;
}

// Frees the GL copies of textures that no longer exist on the CPU side. erase returns the next
// entry, so the iterator moves on only when nothing was removed.
void GlRenderer::SweepTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->source.expired()) {
            glDeleteTextures(1, &it->second->id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Clears the list before the camera check, so that without a camera the frame is empty and does
// not repeat the previous items.
void GlRenderer::Collect(const Camera* camera) {
    list_.Clear();
    if (!camera) return;
    // A drawable may wake or destroy others while submitting; walk a copy.
    std::vector<Drawable*> drawables = DrawableRegistry::All();
    for (Drawable* d : drawables)
        if (d->isActiveAndEnabled()) d->Submit(list_, *camera);
}

// Sorts indices instead of the items, then copies each item's vertices to sorted_ in drawing
// order. Neighbours in that order become neighbours in memory, which is what allows several items
// to go out as one draw call.
void GlRenderer::Sort() {
    auto& items = list_.items();
    order_.resize(items.size());
    for (std::uint32_t i = 0; i < order_.size(); ++i) order_[i] = i;
    // World items compare by layer, order, depth and then sequence; screen items use sequence
    // alone and ignore the other three. Sequence numbers are unique within a frame, so std::sort,
    // which is not stable, still gives the same order for the same input.
    std::sort(order_.begin(), order_.end(), [&](std::uint32_t ia, std::uint32_t ib) {
        const DrawItem& a = items[ia];
        const DrawItem& b = items[ib];
        if (a.screenSpace != b.screenSpace) return !a.screenSpace;
        if (!a.screenSpace) {
            if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
            if (a.order != b.order) return a.order < b.order;
            if (a.depth != b.depth) return a.depth > b.depth;
        }
        return a.sequence < b.sequence;
    });
    // Vertices in drawing order, cut into runs that share texture, material, space and clip.
    const auto& vertices = list_.vertices();
    sorted_.clear();
    batches_.clear();
    for (std::uint32_t idx : order_) {
        const DrawItem& it = items[idx];
        // An item without vertices, or with a range that ends past the array, is dropped here
        // before its range is copied.
        if (it.vertexCount == 0 || it.firstVertex + it.vertexCount > vertices.size()) continue;
        const std::uint32_t first = std::uint32_t(sorted_.size());
        sorted_.insert(sorted_.end(), vertices.begin() + it.firstVertex,
                       vertices.begin() + it.firstVertex + it.vertexCount);
        if (!batches_.empty()) {
            const DrawItem& prev = items[batches_.back().item];
            const std::uint64_t ta = prev.texture ? prev.texture->id() : 0,
                                tb = it.texture ? it.texture->id() : 0;
            // Only the batch just before is compared. For textures A, B, A this gives three
            // batches, because joining the two A items would change what lies over what. A missing
            // texture counts as id 0, so untextured items can join each other.
            if (ta == tb && prev.material == it.material && prev.screenSpace == it.screenSpace &&
                prev.opaque == it.opaque && SameClip(prev.clip, it.clip)) {
                batches_.back().vertexCount += it.vertexCount;
                continue;
            }
        }
        batches_.push_back({first, it.vertexCount, idx});
    }
    stats_.items = int(items.size());
    stats_.batches = int(batches_.size());
}

// Sums the global lights into ambient_ and turns each visible point light into a quad in
// lightVerts_. It makes no GL calls and has to run before BuildKey, which puts both results into
// the key.
void GlRenderer::GatherLights(const Camera* camera) {
    glm::vec3 ambient(0.0f);
    bool anyGlobal = false;
    std::vector<LightVertex>& verts = lightVerts_;
    verts.clear();
    glm::vec2 viewCentre(0.0f), viewHalf(0.0f);
    if (camera) {
        viewCentre = glm::vec2(camera->gameObject()->position());
        viewHalf = camera->viewSize() * 0.5f;
    }
    for (Light2D* l : Light2D::All()) {
        if (!l->isActiveAndEnabled()) continue;
        // A negative intensity counts as 0, so a light can add to the picture but not darken it
        // through its intensity.
        glm::vec3 c = glm::vec3(l->color.r, l->color.g, l->color.b) * std::max(0.0f, l->intensity);
        if (l->lightType == Light2D::Type::Global) {
            ambient += c;
            anyGlobal = true;
            continue;
        }
        const float outer = l->pointLightOuterRadius;
        if (!camera || outer <= 0.0f || c == glm::vec3(0.0f)) continue;
        const glm::vec2 p = glm::vec2(l->gameObject()->position());
        // Skips a light whose square lies wholly outside the view. With the view centred on 0 and
        // 5 wide to each side, a light at x 7 with radius 1.5 starts at 5.5 and is dropped; with
        // radius 3 it starts at 4 and stays.
        if (p.x + outer < viewCentre.x - viewHalf.x || p.x - outer > viewCentre.x + viewHalf.x ||
            p.y + outer < viewCentre.y - viewHalf.y || p.y - outer > viewCentre.y + viewHalf.y)
            continue;
        // The outer radius is positive here, so the clamp has valid bounds, and an inner radius
        // larger than the outer one is cut down to it.
        const glm::vec3 params(std::clamp(l->pointLightInnerRadius, 0.0f, outer), outer,
                               std::clamp(l->falloffIntensity, 0.0f, 1.0f));
        const glm::vec2 q[4] = {p + glm::vec2(-outer, -outer), p + glm::vec2(outer, -outer),
                                p + glm::vec2(outer, outer), p + glm::vec2(-outer, outer)};
        for (int i : {0, 1, 2, 0, 2, 3}) verts.push_back({q[i], p, params, c});
    }
    // A scene without an active global light is drawn at full brightness instead of black, so
    // content without lights still shows.
    ambient_ = anyGlobal ? ambient : glm::vec3(1.0f);
    // Each point light adds two triangles, hence six vertices per light.
    stats_.pointLights = int(verts.size() / 6);
}

// Fills the light texture from what GatherLights left: the clear lays down the ambient light and
// the quads add to it. It leaves the light framebuffer bound, so Render has to bind the scene's
// before drawing sprites.
void GlRenderer::DrawLights(const glm::mat4& viewProjection) {
    const glm::vec3 ambient = ambient_;
    const std::vector<LightVertex>& verts = lightVerts_;
    glBindFramebuffer(GL_FRAMEBUFFER, lightFbo_);
    glClearColor(ambient.r, ambient.g, ambient.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Lit sprites read the light under their own pixel, so lights share the world's viewport.
    SetViewport(false);
    // The clear has already written the ambient light, so lit sprites have something correct to
    // sample even without point lights.
    if (verts.empty()) return;
    glEnable(GL_BLEND);
    // Source and target are simply added: ambient 0.2 under two lights of 0.5 gives 1.2, which the
    // half-float target stores without cutting it to 1.
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(lightProgram_->id);
    lightProgram_->SetMatrix("_MVP", viewProjection);
    glBindVertexArray(lightVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lightVbo_);
    const std::size_t bytes = verts.size() * sizeof(LightVertex);
    if (bytes > lightVboCapacity_) {
        // Grows to at least twice the old size, so a slowly rising light count does not reallocate
        // each time: from 1000 bytes, a need of 1100 gives 2000 and a need of 5000 gives 5000.
        lightVboCapacity_ = std::max(bytes, lightVboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lightVboCapacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), verts.data());
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
    ++drawCalls_;
}

// Screen items cover the whole frame, world items the camera's part of it. The last value set is
// remembered, so batches in the same space cause no further GL calls.
void GlRenderer::SetViewport(bool screenSpace) {
    const glm::ivec4 v =
        screenSpace ? glm::ivec4(0, 0, frameSize_.x, frameSize_.y) : worldViewport_;
    if (v == viewport_) return;
    viewport_ = v;
    glViewport(v.x, v.y, v.z, v.w);
}

// Uploads sorted_ and draws each batch once. It expects Render to have bound the scene
// framebuffer, cleared it and set the blend function. World batches may be drawn out of order
// where opaque ones allow it; screen batches keep their order at the end.
void GlRenderer::DrawBatches(Engine& engine, const glm::mat4& world, const glm::mat4& screen) {
    if (batches_.empty()) return;
    glBindVertexArray(vao_);
    // The vertex array does not hold the GL_ARRAY_BUFFER binding that the buffer calls below act
    // on, so the buffer is bound separately.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const std::size_t bytes = sorted_.size() * sizeof(Vertex);
    if (bytes > vboCapacity_) {
        vboCapacity_ = std::max(bytes, vboCapacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vboCapacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), sorted_.data());

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, lightTex_);
    const float t = float(engine.time().time());
    // At 10 seconds the shader receives 0.5, 10, 20 and 30.
    const glm::vec4 timeVec(t / 20.0f, t, t * 2.0f, t * 3.0f);
    const glm::vec4 screenParams(float(frameSize_.x), float(frameSize_.y), 0.0f, 0.0f);
    const auto& items = list_.items();
    bool scissor = false;
    // Draws one batch using the state of its first item, which Sort has made sure the others
    // share. Both passes below call it, so it sets up all it needs and assumes nothing about which
    // batch came before.
    auto draw = [&](const Batch& b) {
        const DrawItem& it = items[b.item];
        const Material* mat = it.material;
        const std::string& shader =
            mat ? mat->shader() : std::string(it.screenSpace ? kDefaultUnlit : kDefaultLit);
        // Light applies to world items alone, and a material can switch it off. The result goes to
        // the shader as _LightOn, so the same program serves lit and unlit batches.
        const bool lit = !it.screenSpace && (!mat || mat->lit) && shader != kDefaultUnlit;
        // Unlit, the default shader draws as the unlit one, which never reads the light texture.
        Program* p =
            ProgramFor(!lit && shader == kDefaultLit ? std::string(kDefaultUnlit) : shader);
        glUseProgram(p->id);
        p->SetMatrix("_MVP", it.screenSpace ? screen : world);
        SetViewport(it.screenSpace);
        p->SetVector("_Time", timeVec);
        p->SetVector("_ScreenParams", screenParams);
        p->SetFloat("_LightOn", lit ? 1.0f : 0.0f);
        const glm::vec2 scale = mat ? mat->mainTextureScale : glm::vec2(1.0f);
        const glm::vec2 offset = mat ? mat->mainTextureOffset : glm::vec2(0.0f);
        p->SetVector("_MainTex_ST", glm::vec4(scale, offset));
        // Uniform values stay in the program from one batch to the next. The neutral white is
        // written first, so a material without _Color does not inherit the previous one's; the
        // material's own vectors come later and may replace it.
        p->SetVector("_Color", glm::vec4(1.0f));
        const std::shared_ptr<Texture>& main = it.texture ? it.texture : white_;
        Bind(main, 0);
        // For a 64x32 texture this is (1/64, 1/32, 64, 32): the size of a texel in texture
        // coordinates, then the size in pixels.
        p->SetVector("_MainTex_TexelSize", glm::vec4(1.0f / main->width(), 1.0f / main->height(),
                                                     main->width(), main->height()));
        if (mat) {
            int unit = kFirstMaterialUnit;
            for (const auto& [name, tex] : mat->textures()) {
                // The main texture comes from the item, so a material entry of that name is passed
                // over. Textures the shader does not use take up no unit.
                if (name == "_MainTex" || !p->Find(name) || unit >= kMaxTextureUnits) continue;
                const std::shared_ptr<Texture>& bound = tex ? tex : white_;
                Bind(bound, unit);
                p->SetSampler(name, unit);
                p->SetVector(name + "_ST", glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
                p->SetVector(name + "_TexelSize",
                             glm::vec4(1.0f / bound->width(), 1.0f / bound->height(),
                                       bound->width(), bound->height()));
                ++unit;
            }
            // Applied after the defaults above, so a material's value wins over them, including
            // the _ST entries of its textures.
            for (const auto& [name, v] : mat->floats()) p->SetFloat(name, v);
            for (const auto& [name, v] : mat->vectors()) p->SetVector(name, v);
        }
        // Screen clips are already in pixels. World clips go through the camera's matrix and then
        // into the world viewport: a clip-space x of 0 in a viewport 800 wide starting at 100
        // lands on pixel 500. No division by w is made, which fits an orthographic camera, where w
        // is 1.
        if (it.clip.z > 0.0f && it.clip.w > 0.0f) {
            glm::vec2 lo(it.clip.x, it.clip.y), hi(it.clip.x + it.clip.z, it.clip.y + it.clip.w);
            if (!it.screenSpace) {
                auto toPixels = [&](glm::vec2 w) {
                    glm::vec4 ndc = world * glm::vec4(w, 0.0f, 1.0f);
                    return glm::vec2(worldViewport_) +
                           (glm::vec2(ndc) * 0.5f + 0.5f) *
                               glm::vec2(worldViewport_.z, worldViewport_.w);
                };
                glm::vec2 a = toPixels(lo), c = toPixels(hi);
                // The scissor needs its lower left corner first, and the camera's matrix may have
                // swapped the two corners along an axis.
                lo = glm::min(a, c);
                hi = glm::max(a, c);
            }
            // Rounding goes outwards so that partly covered pixels stay in: 10.3 to 20.2 becomes
            // 10 to 21, a width of 11.
            glm::ivec2 l = glm::ivec2(glm::floor(lo)), h = glm::ivec2(glm::ceil(hi));
            glEnable(GL_SCISSOR_TEST);
            glScissor(l.x, l.y, std::max(0, h.x - l.x), std::max(0, h.y - l.y));
            // Remembers that the test is on, so that the next batch without a clip switches it off
            // and is not cut by this one's rectangle.
            scissor = true;
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        glDrawArrays(GL_TRIANGLES, GLint(b.firstVertex), GLsizei(b.vertexCount));
        ++drawCalls_;
    };
    // Each world batch stands at a depth by its place in the drawing order (later is nearer).
    // The opaque ones are drawn first, nearest first and without blending, so the software
    // rasteriser shades no pixel twice under them; the rest then blend in order over what no
    // nearer opaque batch hides.
    bool anyOpaque = std::any_of(batches_.begin(), batches_.end(), [&](const Batch& b) {
        return items[b.item].opaque && !items[b.item].screenSpace;
    });
    // Places lie strictly between 0 and 1: two batches stand at 0.75 and 0.5. All are thus nearer
    // than the cleared depth of 1, and no two batches share the same formula value.
    const auto depthOf = [&](std::size_t i) {
        return 1.0 - double(i + 1) / double(batches_.size() + 2);
    };
    if (anyOpaque) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        // Triangles within one batch share a single depth, so equality must pass for a later
        // triangle to cover an earlier one as it would without the depth test.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        for (std::size_t i = batches_.size(); i-- > 0;) {
            const DrawItem& it = items[batches_[i].item];
            if (!it.opaque || it.screenSpace) continue;
            // Equal near and far values pin every fragment to this depth, whatever z the vertex
            // shader writes.
            glDepthRange(depthOf(i), depthOf(i));
            draw(batches_[i]);
        }
        glEnable(GL_BLEND);
        // Blended batches test depth without writing it, so they do not hide each other and an
        // earlier one still shows through a later one. An opaque batch later in the order has a
        // smaller stored depth, and the blended pixels behind it are rejected.
        glDepthMask(GL_FALSE);
        glDepthFunc(GL_LESS);
    }
    for (std::size_t i = 0; i < batches_.size(); ++i) {
        const DrawItem& it = items[batches_[i].item];
        // These were drawn in the first pass; a second time would paint them over blended batches
        // that belong on top.
        if (anyOpaque && it.opaque && !it.screenSpace) continue;
        if (anyOpaque && it.screenSpace) {
            glDisable(GL_DEPTH_TEST);
            anyOpaque = false;  // screen items come last and draw over everything
        }
        if (anyOpaque) glDepthRange(depthOf(i), depthOf(i));
        draw(batches_[i]);
    }
    if (anyOpaque) glDisable(GL_DEPTH_TEST);
    glDepthRange(0.0, 1.0);
    // glClear obeys the depth mask, so leaving it off would keep the next frame's Render from
    // clearing the depth buffer.
    glDepthMask(GL_TRUE);
    // The scissor test also limits clears and blits; left on, it would cut the copy to the window
    // and the next frame's clears to the last clip.
    if (scissor) glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
}

namespace {
// Adds the raw bytes of a value, so T should be plain data without padding: padding bytes may
// differ between equal values and make an unchanged frame look changed.
template <typename T>
void Append(std::vector<std::uint8_t>& key, const T& value) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&value);
    key.insert(key.end(), bytes, bytes + sizeof(T));
}
// The length goes first so that neighbouring texts cannot run together: "ab" then "c" differs from
// "a" then "bc".
void AppendText(std::vector<std::uint8_t>& key, const std::string& text) {
    Append(key, text.size());
    key.insert(key.end(), text.begin(), text.end());
}
// Id and version stand for the pixels, so a picture's contents need not be compared; new pixels
// show up as a new version.
void AppendTexture(std::vector<std::uint8_t>& key, const Texture& texture) {
    Append(key, texture.id());
    Append(key, texture.version());
}
}  // namespace

// Writes the inputs of the picture as bytes into key_, which Render compares with those of the
// last drawn frame. It reads the results of Sort and GatherLights, so both must have run. Whoever
// adds a new input to the drawing has to add it here as well, or a change in it alone goes
// unnoticed.
void GlRenderer::BuildKey(Engine& engine, const glm::mat4& world, const Color& background) {
    std::vector<std::uint8_t>& key = key_;
    key.clear();
    Append(key, frameSize_);
    Append(key, worldViewport_);
    Append(key, world);
    Append(key, background);
    Append(key, ambient_);
    // LightVertex, like Vertex below, consists of floats only, so its bytes can be compared whole
    // without padding in between.
    const auto* lights = reinterpret_cast<const std::uint8_t*>(lightVerts_.data());
    key.insert(key.end(), lights, lights + lightVerts_.size() * sizeof(LightVertex));
    const auto* vertices = reinterpret_cast<const std::uint8_t*>(sorted_.data());
    key.insert(key.end(), vertices, vertices + sorted_.size() * sizeof(Vertex));
    const auto& items = list_.items();
    bool timed = false;
    for (const Batch& b : batches_) {
        const DrawItem& it = items[b.item];
        Append(key, b.firstVertex);
        Append(key, b.vertexCount);
        Append(key, it.screenSpace);
        Append(key, it.clip);
        AppendTexture(key, it.texture ? *it.texture : *white_);
        const Material* mat = it.material;
        const std::string& shader =
            mat ? mat->shader() : std::string(it.screenSpace ? kDefaultUnlit : kDefaultLit);
        // Only active uniforms are in the table, so a shader that declares _Time without using it
        // does not force a redraw. The lookup may compile the shader on its first use.
        timed = timed || ProgramFor(shader)->Find("_Time");
        AppendText(key, shader);
        if (!mat) continue;
        Append(key, mat->lit);
        Append(key, mat->mainTextureOffset);
        Append(key, mat->mainTextureScale);
        for (const auto& [name, v] : mat->floats()) AppendText(key, name), Append(key, v);
        for (const auto& [name, v] : mat->vectors()) AppendText(key, name), Append(key, v);
        for (const auto& [name, tex] : mat->textures()) {
            AppendText(key, name);
            AppendTexture(key, tex ? *tex : *white_);
        }
    }
    // A shader that moves with time draws a new picture every frame.
    if (timed) Append(key, engine.time().time());
}

// Runs just the collecting and sorting, so the list and the batches can be built without drawing
// anything.
void GlRenderer::BuildFrame() {
    Collect(Camera::main());
    Sort();
}

void GlRenderer::Render(Engine& engine) {
    if (!ok_) return;
    const glm::ivec2 size = engine.screenSize();
    if (size.x <= 0 || size.y <= 0) return;
    const double cpuStart = FrameStats::ThreadCpuMs();
    ++frame_;
    drawCalls_ = 0;
    // Cleared before Sort, GatherLights and the uploads, which each write their own counters into
    // it.
    stats_ = Stats{};
    Resize(size);

    Camera* camera = Camera::main();
    Collect(camera);
    Sort();

    const glm::mat4 world = camera ? camera->viewProjection() : glm::mat4(1.0f);
    const glm::mat4 screen = glm::ortho(0.0f, float(size.x), 0.0f, float(size.y), -1.0f, 1.0f);
    // A value no real viewport has, so the first SetViewport of the frame reaches GL even if the
    // size is the same as before.
    viewport_ = glm::ivec4(-1);
    worldViewport_ = glm::ivec4(0, 0, size.x, size.y);
    if (camera) {
        const glm::vec4 r = camera->pixelRect();
        worldViewport_ = glm::ivec4(glm::round(r));
    }
    const Color bg = camera ? camera->backgroundColor : Color::Black();
    GatherLights(camera);
    if (skipStill_) {
        BuildKey(engine, world, bg);
        // An equal key means the scene framebuffer already holds this picture, so drawing and
        // presenting are both skipped and ReadFrame still returns the right frame.
        if (key_ == lastKey_) {
            drewLast_ = false;
            stats_.cpuMs = FrameStats::ThreadCpuMs() - cpuStart;
            return;
        }
        // The swap keeps the new key without copying it, and both buffers keep their memory; the
        // old key left in key_ is cleared by the next BuildKey.
        std::swap(key_, lastKey_);
    }
    drewLast_ = true;
    DrawLights(world);

    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    // The farthest depth, behind every batch, so the first opaque batch passes wherever it is
    // drawn.
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends over; alpha accumulates coverage so the frame stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawBatches(engine, world, screen);

    if (present_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Reached only by drawn frames: the check happens on frames 300, 600 and so on, and a still
    // one among them leaves the sweep to a later multiple.
    if (frame_ % kSweepEveryFrames == 0) SweepTextures();
    stats_.cpuMs = FrameStats::ThreadCpuMs() - cpuStart;
}

// Blocks until GL has completed all commands issued so far, so that time measured around it
// includes the drawing itself.
void GlRenderer::Finish() const {
    if (ok_) glFinish();
}

// Reads the scene framebuffer, not the window, so it works with or without presenting. Returns
// RGBA rows from the top down; if there is nothing to read, the vector is empty and both sizes are
// 0.
std::vector<std::uint8_t> GlRenderer::ReadFrame(int& width, int& height) const {
    width = frameSize_.x;
    height = frameSize_.y;
    std::vector<std::uint8_t> out;
    if (!ok_ || width <= 0 || height <= 0) {
        width = height = 0;
        return out;
    }
    std::vector<std::uint8_t> raw(std::size_t(width) * height * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    out.resize(raw.size());
    const std::size_t row = std::size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[std::size_t(height - 1 - y) * row], &raw[std::size_t(y) * row], row);
    // Every fourth byte from index 3 is alpha; setting it to 255 makes the saved picture opaque
    // whatever blending left there.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

bool GlRenderer::SaveScreenshot(const std::string& path) {
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels = ReadFrame(w, h);
    if (pixels.empty()) return false;
    // The surface borrows the vector's memory instead of copying it, so `pixels` must live until
    // the surface is freed, and freeing the surface leaves the vector intact.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool saved = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!saved) Log::Line("screenshot not written: ", path, " (", IMG_GetError(), ")");
    return saved;
}

}  // namespace lantern
