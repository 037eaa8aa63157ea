/*
 * Draws a gathered scene with OpenGL, either as a whole frame or only inside the screen boxes that
 * changed. Render gathers the scene, asks the damage tracker what differs from the picture already
 * in the framebuffer and chooses DrawWhole or DrawDamaged. With a camera, both draw shapes first,
 * then inverted hulls, sky and particles, because the later steps depend on the depth the shapes
 * leave. The two paths share one vertex and index buffer, so a range can only be drawn while its
 * own geometry is the last uploaded. Init has to succeed first, and the GL context must be current
 * for it, for drawing and for clean-up.
 */
#include "platform/render/gl/renderer.h"

#include <algorithm>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl/png_writer.h"
#include "platform/render/gl/shaders.h"

namespace vr {

namespace {
// A box of pixels as x0 y0 x1 y1 in normalised device coordinates.
Vec4 NdcOf(const PixelRect& r, int width, int height) {
    // Maps 0..width and 0..height onto -1..1, with y counted from the bottom as glScissor does. In
    // a width of 800, x0 = 200 gives 2 * 200 / 800 - 1 = -0.5. The 2.0f keeps the division in
    // floating point.
    return {2.0f * r.x0 / width - 1, 2.0f * r.y0 / height - 1, 2.0f * r.x1 / width - 1,
            2.0f * r.y1 / height - 1};
}

// Buffers grow in steps so a scene that slowly gains objects does not reallocate every frame.
size_t Grown(size_t needed) {
    // Doubles from 256 until the need fits: 300 gives 512, and anything from 0 to 256 gives 256.
    size_t n = 256;
    while (n < needed) n *= 2;
    return n;
}
}  // namespace

// Deletes GL objects if Init succeeded, so the context must still be current when such a renderer
// is destroyed.
Renderer::~Renderer() {
    Release();
}

void Renderer::Release() {
    // Makes a second call harmless and keeps a renderer that was never set up from calling GL at
    // all. Init relies on this, since it starts with Release.
    if (!ready_) return;
    sky_.Release();
    occlusion_.Release();
    if (skyQuery_) glDeleteQueries(1, &skyQuery_);
    skyQuery_ = 0;
    // A pending flag left over from the old query would make SkyWanted ask for the result of a new
    // one that was never begun.
    skyQueryPending_ = false;
    skyVisibility_ = {};
    for (GLuint p : {meshProgram_, particleProgram_})
        if (p) glDeleteProgram(p);
    meshProgram_ = particleProgram_ = 0;
    // Lets the particle program be tried again after the next Init, as a new context may build
    // what the old one could not.
    particleProgramFailed_ = false;
    for (GLuint b : {vertexBuffer_, indexBuffer_, particleQuad_, particleBuffer_})
        if (b) glDeleteBuffers(1, &b);
    for (GLuint v : {geometryVao_, particleVao_})
        if (v) glDeleteVertexArrays(1, &v);
    vertexBuffer_ = indexBuffer_ = particleQuad_ = particleBuffer_ = geometryVao_ = particleVao_ = 0;
    particleCapacity_ = 0;
    ready_ = false;
}

// A name the linked program does not use gives -1, and glUniform calls ignore that location. For
// the point light arrays the plain name finds element 0, from which SetMeshUniforms fills the
// rest.
void Renderer::FindUniforms(GLuint program, MeshUniforms& u) {
    u.viewProj = glGetUniformLocation(program, "uViewProj");
    u.outline = glGetUniformLocation(program, "uOutline");
    u.eye = glGetUniformLocation(program, "uEye");
    u.ambient = glGetUniformLocation(program, "uAmbient");
    u.sunToward = glGetUniformLocation(program, "uSunToward");
    u.sunColor = glGetUniformLocation(program, "uSunColor");
    u.pointPositionRange = glGetUniformLocation(program, "uPointPositionRange");
    u.pointColor = glGetUniformLocation(program, "uPointColor");
    u.fogColor = glGetUniformLocation(program, "uFogColor");
    u.fogRange = glGetUniformLocation(program, "uFogRange");
}

bool Renderer::Init() {
    Release();
    error_.clear();
    // epoxy packs the version as major * 10 + minor, so 4.6 is 46 and 3.1 is 31; dividing and
    // taking the remainder by 10 gets the two digits back for the message. An OpenGL ES context is
    // refused whatever its number.
    int version = epoxy_gl_version();
    if (epoxy_is_desktop_gl() == 0 || version < 33) {
        error_ = "OpenGL 3.3 core is needed; the context offers " +
                 (version ? std::to_string(version / 10) + "." + std::to_string(version % 10)
                          : std::string("none"));
        return false;
    }
    // Each entry refers to the member itself, so a program built in the loop is stored where
    // Release finds it if a later step fails.
    struct {
        GLuint& program;
        const char* vertex;
        const char* fragment;
        const char* name;
    } programs[] = {
        {meshProgram_, shaders::kMeshVertex, shaders::kMeshFragment, "mesh"},
    };
    ready_ = true;  // from here on Release() cleans up whatever was made
    for (auto& p : programs) {
        std::string why;
        p.program = shaders::Build(p.vertex, p.fragment, why);
        if (!p.program) {
            error_ = std::string("the ") + p.name + " program does not build: " + why;
            Release();
            return false;
        }
    }
    // Stops at the first failure, with the reason already in error_; Release then runs for both
    // helpers, including one whose Init was never reached.
    if (!sky_.Init(error_) || !occlusion_.Init(error_)) {
        Release();
        return false;
    }
    FindUniforms(meshProgram_, meshU_);
    glGenQueries(1, &skyQuery_);

    glGenVertexArrays(1, &geometryVao_);
    // The index buffer binding belongs to the vertex array, so the array has to be bound before
    // the buffers below are attached. Drawing later needs only the array.
    glBindVertexArray(geometryVao_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    {
        const auto stride = static_cast<GLsizei>(sizeof(WorldVertex));
        auto at = [](size_t bytes) { return reinterpret_cast<const void*>(bytes); };
        const struct {
            GLuint slot;
            GLint size;
            size_t offset;
        } slots[] = {{0, 3, offsetof(WorldVertex, position)},
                     {1, 3, offsetof(WorldVertex, normal)},
                     {7, 4, offsetof(WorldVertex, color)},
                     {8, 4, offsetof(WorldVertex, extra)},
                     {9, 4, offsetof(WorldVertex, lights)}};
        // Each pointer remembers the vertex buffer bound now. Upload can therefore refill that
        // buffer every frame without describing the layout again, as long as the buffer keeps its
        // name.
        for (const auto& a : slots) {
            glEnableVertexAttribArray(a.slot);
            glVertexAttribPointer(a.slot, a.size, GL_FLOAT, GL_FALSE, stride, at(a.offset));
        }
    }
    glBindVertexArray(0);

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    // Two triangles forming a unit square centred on the origin; these are the six vertices
    // DrawParticles repeats for each particle.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenBuffers(1, &particleQuad_);
    glBindBuffer(GL_ARRAY_BUFFER, particleQuad_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &particleBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    // A divisor of 1 moves to the next particle once per instance, so all six corners read the
    // same values. Slot 0 keeps the default of 0 and advances per corner.
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(sizeof(Vec4)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);

    // GL holds an error until it is read, so one check here covers the whole set-up above.
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error_ = "OpenGL error " + std::to_string(e) + " while setting up";
        Release();
        return false;
    }
    return true;
}

// Leaves geometryVao_ bound, which DrawRanges needs. Binding it first also matters for the index
// data: the element buffer target would otherwise refer to whichever vertex array was bound
// before.
void Renderer::Upload(const WorldGeometry& g) {
    glBindVertexArray(geometryVao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const size_t vbytes = g.vertices().size() * sizeof(WorldVertex),
                 ibytes = g.indices().size() * sizeof(uint32_t);
    // Fresh stores of just the size sent: the driver keeps drawing earlier frames' copies while
    // these are filled, and gives every new store memory of its own anyway, so room to spare
    // would only be memory held by each copy in flight.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), g.vertices().data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), g.indices().data(),
                 GL_STREAM_DRAW);
}

int Renderer::DrawRanges(const WorldGeometry& g, size_t first, size_t last) {
    int calls = 0;
    for (size_t i = first; i < last; ++i) {
        const DrawRange& r = g.ranges()[i];
        // Only the culling switch changes, not which face is culled, so this works for shapes and
        // for hulls alike. Callers must have culling on, because it is turned on again after a
        // two-sided range.
        if (r.twoSided) glDisable(GL_CULL_FACE);
        // GL wants the start as a byte offset into the index buffer: firstIndex 300 becomes 1200
        // with four-byte indices.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(r.firstIndex * sizeof(uint32_t)));
        if (r.twoSided) glEnable(GL_CULL_FACE);
        stats_.triangles += r.count / 3;
        ++calls;
    }
    return calls;
}

int Renderer::DrawGeometry(const WorldGeometry& g) {
    if (g.indices().empty()) return 0;
    Upload(g);
    return DrawRanges(g, 0, g.ranges().size());
}

bool Renderer::SkyWanted(const Mat4& viewProj) {
    // Asks whether the result is there before reading it, since reading an unfinished query would
    // stall until the GPU caught up. Until then the query stays pending and the decision rests on
    // earlier findings.
    if (skyQueryPending_) {
        GLuint ready = 0;
        glGetQueryObjectuiv(skyQuery_, GL_QUERY_RESULT_AVAILABLE, &ready);
        if (ready) {
            GLuint passed = 0;
            glGetQueryObjectuiv(skyQuery_, GL_QUERY_RESULT, &passed);
            // The count is filed under the view it was taken from, which may be several frames
            // older than viewProj.
            skyVisibility_.Found(passed, skyQueryView_);
            skyQueryPending_ = false;
        }
    }
    return skyVisibility_.ShouldDraw(viewProj);
}

int Renderer::DrawSky(const SceneLook& look, const Mat4& view, const Mat4& proj, int height) {
    stats_.skyDrawn = true;
    GLuint query = 0;
    // One query object serves all frames, so a new count starts only after SkyWanted has read the
    // last one. In between, the sky is drawn with query 0, meaning uncounted.
    if (!skyQueryPending_) {
        query = skyQuery_;
        skyQueryPending_ = true;
        skyQueryView_ = proj * view;
    }
    return sky_.Draw(look, view, proj, height, query);
}

bool Renderer::ParticleProgramReady() {
    // The failed flag tells "tried and broken" apart from "not tried yet"; without it a broken
    // program would be compiled and logged again on every frame with particles.
    if (particleProgram_ || particleProgramFailed_) return particleProgram_ != 0;
    // Built the first time something emits: many views never show a particle, and each program
    // the driver holds costs memory for the whole run.
    std::string why;
    particleProgram_ = shaders::Build(shaders::kParticleVertex, shaders::kParticleFragment, why);
    if (!particleProgram_) {
        particleProgramFailed_ = true;
        Log::Error("The particle program does not build; particles are not drawn: {0}", why);
    }
    return particleProgram_ != 0;
}

void Renderer::DrawParticles(const RenderScene& scene, const Mat4& viewProj, Vec3 right, Vec3 up) {
    size_t total = scene.additiveParticles.size() + scene.blendedParticles.size();
    // Assigned rather than added, because DrawDamaged calls this once per box with the same
    // particles.
    stats_.particles = total;
    if (total == 0 || !ParticleProgramReady()) return;
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // Capacity counts particles, not bytes, and covers both lists together, since they are stored
    // one after the other.
    if (total > particleCapacity_) particleCapacity_ = Grown(total);
    // Passing no data gives the buffer a fresh store, so the writes below need not wait for draws
    // still reading the old one.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleCapacity_ * sizeof(ParticleInstance)),
                 nullptr, GL_STREAM_DRAW);
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(glGetUniformLocation(particleProgram_, "uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProj));
    glUniform3fv(glGetUniformLocation(particleProgram_, "uRight"), 1, glm::value_ptr(right));
    glUniform3fv(glGetUniformLocation(particleProgram_, "uUp"), 1, glm::value_ptr(up));
    GLint additive = glGetUniformLocation(particleProgram_, "uAdditive");
    glBindVertexArray(particleVao_);
    glEnable(GL_BLEND);
    // Particles are still hidden by nearer shapes but write no depth, so they do not cut holes in
    // one another.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    size_t at = 0;
    // Smoke first, then the glow on top of it.
    for (const auto* list : {&scene.blendedParticles, &scene.additiveParticles}) {
        if (list->empty()) continue;
        bool add = list == &scene.additiveParticles;
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(ParticleInstance)),
                        static_cast<GLsizeiptr>(list->size() * sizeof(ParticleInstance)), list->data());
        const auto stride = static_cast<GLsizei>(sizeof(ParticleInstance));
        size_t base = at * sizeof(ParticleInstance);
        // OpenGL 3.3 has no first-instance argument for instanced draws, so the pointers are moved
        // instead. After 10 blended particles the additive list starts 10 *
        // sizeof(ParticleInstance) bytes in. This needs particleBuffer_ still bound as the array
        // buffer.
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base));
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + sizeof(Vec4)));
        glUniform1i(additive, add ? 1 : 0);
        if (add)
            glBlendFunc(GL_ONE, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(list->size()));
        ++stats_.drawCalls;
        at += list->size();
    }
    // glClear obeys the depth mask, so leaving it off would keep the old depth when DrawDamaged
    // clears its next box.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Sets the full state instead of assuming it, because particles switch the program and turn
// culling off, and a hull pass leaves uOutline at 1. Call it before every pass of shapes.
void Renderer::BeginShapes(const RenderScene& scene, const Mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    // The view flips Z (left-handed world), which turns outward faces clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glUseProgram(meshProgram_);
    SetMeshUniforms(scene, viewProj, false);
}

void Renderer::SetMeshUniforms(const RenderScene& scene, const Mat4& viewProj, bool outline) {
    const MeshUniforms& u = meshU_;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform1i(u.outline, outline ? 1 : 0);
    // For hulls only the matrix and the flag are sent; the lighting uniforms keep what BeginShapes
    // set.
    if (outline) return;
    const SceneLook& l = scene.look;
    glUniform3fv(u.eye, 1, glm::value_ptr(scene.eye));
    glUniform3fv(u.ambient, 1, glm::value_ptr(l.ambient));
    // sunDirection is the way the light travels, so it is negated to point at the sun. Without a
    // sun the colour is sent as black.
    Vec3 toward = -l.sunDirection;
    Vec3 sun = l.hasSun ? l.sunColor : Vec3(0);
    glUniform3fv(u.sunToward, 1, glm::value_ptr(toward));
    glUniform3fv(u.sunColor, 1, glm::value_ptr(sun));
    // These arrays set the limit: scene.pointLights may hold at most kMaxPointLights entries. The
    // range travels in the w component beside the position.
    Vec4 posRange[RenderScene::kMaxPointLights];
    Vec3 colors[RenderScene::kMaxPointLights];
    int n = static_cast<int>(scene.pointLights.size());
    for (int i = 0; i < n; ++i) {
        const PointLightData& p = scene.pointLights[static_cast<size_t>(i)];
        posRange[i] = Vec4(p.position, p.range);
        colors[i] = p.color;
    }
    if (n > 0) {
        glUniform4fv(u.pointPositionRange, n, glm::value_ptr(posRange[0]));
        glUniform3fv(u.pointColor, n, glm::value_ptr(colors[0]));
    }
    glUniform3fv(u.fogColor, 1, glm::value_ptr(l.fogColor));
    glUniform2f(u.fogRange, l.fogStart, l.fogEnd);
}

void Renderer::DrawShapes(const std::vector<MeshBatch>& batches, const Vec3& eye) {
    shapes_.Build(batches, false, &eye);
    stats_.drawCalls += DrawGeometry(shapes_);
}

void Renderer::DrawHulls(const std::vector<MeshBatch>& hulls, const RenderScene& scene,
                         const Mat4& viewProj) {
    if (hulls.empty()) return;
    // Inverted hull: the grown copy's back faces show only where they stick out past the shape.
    // Same program, told to place the hull's colour as it is.
    SetMeshUniforms(scene, viewProj, true);
    glCullFace(GL_FRONT);
    hulls_.Build(hulls, true, &scene.eye);
    stats_.drawCalls += DrawGeometry(hulls_);
    // Back to the setting that shapes use, so the state after this call matches the state before
    // it.
    glCullFace(GL_BACK);
}

// Draws everything from a cleared buffer. The sky query is polled only with a camera; without one,
// the sky is all there is and is drawn regardless.
void Renderer::DrawWhole(const RenderScene& scene, bool camera, const Mat4& view, const Mat4& proj,
                         int height, Vec3 right, Vec3 up) {
    const Mat4 viewProj = proj * view;
    // Cleared to the fog colour, which is the sky below its lowest ring: the dome stops there, so
    // the street it used to lie behind (most of a view from above) is not tested against depth a
    // second time, and clearing is cheaper than that. Without the sky (hidden last time it was
    // looked at) a gap something opened since shows the fog colour, not an old frame.
    const bool sky = !camera || SkyWanted(viewProj);
    glClearColor(scene.look.fogColor.x, scene.look.fogColor.y, scene.look.fogColor.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (camera) {
        stats_.instances = scene.InstanceCount();
        BeginShapes(scene, viewProj);
        // Finished results are taken in before Visible decides what to leave out, so the decision
        // uses the latest findings.
        occlusion_.Collect();
        const std::vector<MeshBatch>& drawn =
            occlusion_.Visible(scene.batches, scene.outlines, viewProj, ScreenPixelsPerUnit(proj, 1));
        stats_.occluded = occlusion_.leftOut();
        DrawShapes(drawn, scene.eye);
        // Takes the full outline list, not one filtered by the occlusion findings.
        DrawHulls(scene.outlines, scene, viewProj);
        glEnable(GL_DEPTH_TEST);
        // Runs after shapes and hulls because the bounds are tested against the depth those have
        // just written.
        stats_.occlusionTests = occlusion_.TestBounds();
        if (sky) stats_.drawCalls += DrawSky(scene.look, view, proj, height);
        DrawParticles(scene, viewProj, right, up);
    } else {
        // No shapes were drawn, so there is no depth worth testing the sky against.
        glDisable(GL_DEPTH_TEST);
        stats_.skyDrawn = true;
        stats_.drawCalls += sky_.Draw(scene.look, view, proj, height);
    }
}

// Works in two rounds: the first collects the triangles for all boxes and uploads them once, the
// second clears and redraws box by box. An empty list of boxes draws nothing and leaves the kept
// picture as it is.
void Renderer::DrawDamaged(const RenderScene& scene, const Mat4& view, const Mat4& proj, int height,
                           Vec3 right, Vec3 up) {
    const Mat4 viewProj = proj * view;
    stats_.instances = scene.InstanceCount();
    stats_.skyDrawn = true;
    // No shapes are left out here: a finding that a shape is hidden behind others was made with
    // the whole screen drawn, and testing it again costs about as much as the boxes save.
    auto within = [](const std::vector<MeshBatch>& batches, const std::vector<PixelRect>& boxes,
                     const PixelRect& rect, std::vector<MeshBatch>& out) {
        out.clear();
        // Counts instances across all batches, so boxes must hold one entry per instance in the
        // same order. After a batch of 3, the next batch starts at box 3. It advances on misses
        // too, or later shapes would be matched with the wrong box.
        size_t k = 0;
        for (const MeshBatch& b : batches) {
            // A batch is added to the output only once an instance of it overlaps, so no empty
            // batches come out. The pointer stays valid because nothing else is appended to the
            // output while it is in use.
            MeshBatch* kept = nullptr;
            for (const InstanceData& d : b.instances) {
                if (boxes[k++].Overlaps(rect)) {
                    if (!kept) {
                        kept = &out.emplace_back();
                        kept->key = b.key;
                    }
                    kept->instances.push_back(d);
                }
            }
        }
    };
    // Every box's shapes and hulls in one upload: orphaning a store costs llvmpipe a fresh one.
    passRanges_.clear();
    parts_.Clear();
    for (const PixelRect& rect : drawn_.rects) {
        const Vec4 ndc = NdcOf(rect, width_, height_);
        ScreenWindow window{viewProj, ndc.x, ndc.y, ndc.z, ndc.w};
        within(scene.batches, damage_.shapeBoxes(), rect, partBatches_);
        parts_.Append(partBatches_, false, &scene.eye, &window);
        // Stores running end positions, two per box. If box 0 has 2 shape ranges and 1 hull range,
        // and box 1 has 3 and none, the list becomes 2, 3, 6, 6.
        passRanges_.push_back(parts_.ranges().size());
        within(scene.outlines, damage_.hullBoxes(), rect, partHulls_);
        parts_.Append(partHulls_, true, &scene.eye, &window);
        passRanges_.push_back(parts_.ranges().size());
    }
    if (!parts_.indices().empty()) Upload(parts_);
    glClearColor(scene.look.fogColor.x, scene.look.fogColor.y, scene.look.fogColor.z, 1);
    // The scissor confines the clears as well as the draws, while the viewport stays the full
    // screen so everything lands on the same pixels as in a whole frame.
    glEnable(GL_SCISSOR_TEST);
    size_t range = 0;
    for (size_t i = 0; i < drawn_.rects.size(); ++i) {
        const PixelRect& rect = drawn_.rects[i];
        // x1 and y1 lie just past the box, so x0 = 100 and x1 = 180 make it 80 pixels wide.
        glScissor(rect.x0, rect.y0, rect.x1 - rect.x0, rect.y1 - rect.y0);
        // What was under a moving shape may have been sky: it is drawn in every box, behind, over
        // the fog colour it shows below the dome.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        BeginShapes(scene, viewProj);
        // Particles from the box before may have left their own vertex array bound, and the ranges
        // need this one.
        glBindVertexArray(geometryVao_);
        // Shapes run from where the previous box ended to this box's first mark. In the list 2, 3,
        // 6, 6, box 1 draws ranges 3 to 5, and its hull pass is skipped because 6 is not below 6.
        stats_.drawCalls += DrawRanges(parts_, range, passRanges_[2 * i]);
        range = passRanges_[2 * i];
        if (range < passRanges_[2 * i + 1]) {
            // Inverted hulls, as in a whole frame.
            SetMeshUniforms(scene, viewProj, true);
            glCullFace(GL_FRONT);
            stats_.drawCalls += DrawRanges(parts_, range, passRanges_[2 * i + 1]);
            glCullFace(GL_BACK);
        }
        range = passRanges_[2 * i + 1];
        // Query 0 keeps this draw uncounted: samples passing in one box do not tell whether the
        // sky shows in the whole view.
        stats_.drawCalls += sky_.Draw(scene.look, view, proj, height, 0, NdcOf(rect, width_, height_));
        DrawParticles(scene, viewProj, right, up);
        // Adds up over the boxes: 200 by 100 pixels on an 800 by 500 screen adds 0.05. The product
        // is taken in floats, so large sizes cannot overflow an int.
        stats_.redrawnShare += static_cast<float>(rect.Area()) / (static_cast<float>(width_) * height_);
    }
    glDisable(GL_SCISSOR_TEST);
    stats_.damageRects = static_cast<int>(drawn_.rects.size());
}

void Renderer::Render(const World& world, int width, int height, int bufferAge) {
    // Returns before anything is touched, so stats, the drawn region and a requested screenshot
    // stay as they were.
    if (!ready_ || width <= 0 || height <= 0) return;
    width_ = width;
    height_ = height;
    stats_ = {};
    Camera* camera = Camera::Main();
    // A main camera that belongs to another world counts as none, which leaves just the sky.
    if (camera && &camera->gameObject()->world() != &world) camera = nullptr;
    float aspect = static_cast<float>(width) / static_cast<float>(height);
    const RenderScene& scene = gatherer_.Gather(world, camera, aspect, height);

    // Stands in when there is no camera. The world is left-handed and GL looks down negative z, so
    // z is flipped: a point at z = 5 ends up at -5, in front of the viewer.
    Mat4 view = glm::scale(Mat4(1), Vec3(1, 1, -1));
    Mat4 proj = glm::perspective(glm::radians(60.0f), aspect, 0.05f, 300.0f);
    Vec3 right = kRight, up = kUp;
    if (camera) {
        view = camera->ViewMatrix();
        proj = camera->ProjectionMatrix(aspect);
        Quat r = camera->gameObject()->transform().rotation();
        right = r * kRight;
        up = r * kUp;
    }

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    // Needed before any clear, since a depth mask left off by other code would keep the old depth.
    glDepthMask(GL_TRUE);
    // Without a camera or a known buffer age this default stays in place, and those cases count on
    // it being marked full to reach DrawWhole.
    drawn_ = {};
    if (camera) {
        // Runs on every frame with a camera, even when the whole screen will be drawn, so that a
        // later call to Since has this frame to compare with.
        damage_.Update(scene, view, proj, width, height);
        if (bufferAge > 0)
            drawn_ = damage_.Since(bufferAge);
        else
            damage_.MarkWhole();
    }
    if (!drawn_.full) {
        DrawDamaged(scene, view, proj, height, right, up);
    } else {
        DrawWhole(scene, camera != nullptr, view, proj, height, right, up);
    }
    // A view that keeps to one kind of frame leaves the other kind's triangles idle, a megabyte
    // or more; a view that switches back and forth keeps both.
    framesSinceWhole_ = drawn_.full ? 0 : framesSinceWhole_ + 1;
    framesSincePartial_ = drawn_.full ? framesSincePartial_ + 1 : 0;
    // Equality makes this happen once per run of frames, on the 30th without a whole frame, and
    // not on each one after. Assigning a new object gives the memory back.
    if (framesSinceWhole_ == kIdleGeometryFrames) {
        shapes_ = WorldGeometry();
        hulls_ = WorldGeometry();
    }
    if (framesSincePartial_ == kIdleGeometryFrames) parts_ = WorldGeometry();
    // Puts the vertex array, program, culling and winding back to GL's defaults for whatever draws
    // next in this context.
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);

    // Saved here while the frame is still in the framebuffer. The request is dropped even if
    // saving fails, so a bad path warns once and not every frame.
    if (!pendingShot_.empty()) {
        if (!Screenshot(pendingShot_)) Log::Warning("Could not save the screenshot {0}", pendingShot_);
        pendingShot_.clear();
    }
}

// Adds up capacity instead of size, because storage kept for reuse takes memory even while it
// holds no triangles.
size_t Renderer::geometryBytesHeld() const {
    size_t bytes = 0;
    for (const WorldGeometry* g : {&shapes_, &hulls_, &parts_})
        bytes += g->vertices().capacity() * sizeof(WorldVertex) + g->indices().capacity() * sizeof(uint32_t);
    return bytes;
}

// Empty before the first frame, when the size is still zero. Reads from whatever framebuffer is
// bound at the time of the call.
std::vector<uint8_t> Renderer::ReadPixels() const {
    std::vector<uint8_t> rgba(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    if (!ready_ || rgba.empty()) return rgba;
    // Rows come without padding, which FlipRows and WritePng expect.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    FlipRows(rgba, width_, height_);
    return rgba;
}

bool Renderer::Screenshot(const std::string& path) const {
    // Render stores width and height together and only when both are positive, so testing the
    // width is enough to know a frame was drawn.
    if (!ready_ || width_ <= 0) return false;
    std::vector<uint8_t> rgba = ReadPixels();
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the frame is opaque whatever alpha says
    return WritePng(path, width_, height_, rgba);
}

}  // namespace vr
