/*
 * Counts, for each shape and hull, the samples it rasterises, those that pass the depth test in
 * drawing order, and those still visible at the end. MeasureOverdraw gathers the scene of the main
 * camera, AppendPieces flattens it into one vertex and index buffer, and three passes draw it with
 * one query per piece. Pieces, queries and report entries share the same index throughout. A GL
 * context must be current.
 */
#include "platform/render/gl/overdraw_probe.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gl/shaders.h"
#include "platform/render/render_scene.h"
#include "platform/render/world_geometry.h"

namespace vr {

namespace {

// One instance's triangles inside the probe's own buffers.
struct Piece {
    size_t first = 0, count = 0;
    bool twoSided = false, hull = false;
};

// Builds each instance on its own, so that it gets a separate index range and can be drawn inside
// its own query. The resulting positions are drawn with the view and projection alone, without a
// model matrix.
void AppendPieces(const std::vector<MeshBatch>& batches, bool hulls, const Vec3& eye,
                  std::vector<Vec3>& positions, std::vector<uint32_t>& indices, std::vector<Piece>& pieces,
                  OverdrawReport& report) {
    WorldGeometry one;
    for (const MeshBatch& b : batches)
        for (const InstanceData& d : b.instances) {
            one.Build({MeshBatch{b.key, {d}}}, hulls, &eye);
            // Each build numbers its vertices from zero, so its indices are shifted by what is
            // already stored: after 24 positions, index 3 becomes 27.
            const auto base = static_cast<uint32_t>(positions.size());
            for (const WorldVertex& v : one.vertices()) positions.push_back(v.position);
            Piece p{indices.size(), one.indices().size(), !one.ranges().empty() && one.ranges()[0].twoSided,
                    hulls};
            for (uint32_t i : one.indices()) indices.push_back(base + i);
            // An instance without triangles is left out of both lists, which keeps entry i matched
            // to piece i.
            if (p.count == 0) continue;
            pieces.push_back(p);
            report.entries.push_back({d.source, hulls, 0, 0, 0});
        }
}
}  // namespace

// The caller picks the counter by member pointer, for example &OverdrawEntry::visible.
uint64_t OverdrawReport::Total(uint64_t OverdrawEntry::*field) const {
    uint64_t n = 0;
    for (const OverdrawEntry& e : entries) n += e.*field;
    return n;
}

// Expresses samples as layers over the screen: 1,843,200 samples at 1280 by 720 give 2. An empty
// screen gives 0 instead of dividing by zero.
double OverdrawReport::Screens(uint64_t samples) const {
    double screen = static_cast<double>(width) * static_cast<double>(height);
    return screen > 0 ? static_cast<double>(samples) / screen : 0;
}

// Without a main camera in this world, a valid size or anything to draw, the report has no
// entries. If the program does not build, the entries are there but their counters stay zero.
OverdrawReport MeasureOverdraw(const World& world, int width, int height,
                               const std::vector<const void*>& skip) {
    OverdrawReport report;
    report.width = width;
    report.height = height;
    Camera* camera = Camera::Main();
    if (!camera || &camera->gameObject()->world() != &world || width <= 0 || height <= 0) return report;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    SceneGatherer gatherer;
    const RenderScene& scene = gatherer.Gather(world, camera, aspect, height);
    const Mat4 viewProj = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();

    std::vector<Vec3> positions;
    std::vector<uint32_t> indices;
    std::vector<Piece> pieces;
    // A copy, because the gathered scene is const and the skipped shapes have to be removed.
    std::vector<MeshBatch> kept = scene.batches;
    for (MeshBatch& b : kept)
        std::erase_if(b.instances, [&](const InstanceData& d) {
            return std::find(skip.begin(), skip.end(), d.source) != skip.end();
        });
    AppendPieces(kept, false, scene.eye, positions, indices, pieces, report);
    AppendPieces(scene.outlines, true, scene.eye, positions, indices, pieces, report);
    if (pieces.empty()) return report;

    std::string why;
    GLuint program = shaders::Build(shaders::kPositionVertex, shaders::kPositionFragment, why);
    if (!program) return report;
    GLuint vao = 0, buffers[2] = {0, 0};
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)), positions.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uMvp"), 1, GL_FALSE, glm::value_ptr(viewProj));
    std::vector<GLuint> queries(pieces.size());
    glGenQueries(static_cast<GLsizei>(queries.size()), queries.data());

    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glFrontFace(GL_CW);  // as the renderer: its view flips Z
    glEnable(GL_CULL_FACE);
    // Each pass draws every piece in the renderer's order, one query each, then reads them all.
    auto pass = [&](uint64_t OverdrawEntry::*into) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Piece& p = pieces[i];
            if (p.twoSided)
                glDisable(GL_CULL_FACE);
            else
                glEnable(GL_CULL_FACE);
            // Hulls show their far inside faces, so their front faces are culled instead.
            glCullFace(p.hull ? GL_FRONT : GL_BACK);
            glBeginQuery(GL_SAMPLES_PASSED, queries[i]);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(p.count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(p.first * sizeof(uint32_t)));
            glEndQuery(GL_SAMPLES_PASSED);
        }
        // Asking for a result waits for the GPU, so the reads come after all the draws. They also
        // finish before the next pass reuses the same queries.
        for (size_t i = 0; i < pieces.size(); ++i) {
            GLuint64 samples = 0;
            glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &samples);
            report.entries[i].*into = samples;
        }
    };
    // The pass order matters: this first one starts from a cleared depth buffer and leaves the
    // finished depth that the second compares against.
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glDepthFunc(GL_LESS);
    pass(&OverdrawEntry::passed);
    // Against the finished depth a piece passes where it is the nearest surface.
    glDepthMask(GL_FALSE);
    // With GL_LESS the nearest surface would fail against its own stored depth. Surfaces at
    // exactly equal depth each count as visible.
    glDepthFunc(GL_LEQUAL);
    pass(&OverdrawEntry::visible);
    // Without the depth test, every sample left after face culling counts, hidden or not.
    glDisable(GL_DEPTH_TEST);
    pass(&OverdrawEntry::rasterised);

    // Sets fixed values, not the ones the caller had; the viewport stays changed, and the depth
    // test, scissor and blending stay off.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glDeleteQueries(static_cast<GLsizei>(queries.size()), queries.data());
    glBindVertexArray(0);
    glDeleteBuffers(2, buffers);
    glDeleteVertexArrays(1, &vao);
    glUseProgram(0);
    glDeleteProgram(program);
    return report;
}

}  // namespace vr
