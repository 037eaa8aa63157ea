#include "platform/render/gl/occlusion_queries.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/gl/shaders.h"
#include "platform/render/mesh_builder.h"

namespace vr {

namespace {

// Shapes fill their unit box. The tested box is a little larger, so its faces lie in front of the
// shape's own and the shape never hides itself through rounding.
Mat4 GrownBounds(const Mat4& model) {
    constexpr float kGrowth = 0.01f, kMargin = 0.02f;  // share of the size, and metres each side
    return GrownBox(model, kGrowth, kMargin);
}

float BoundingRadius(const Mat4& model) {
    return 0.5f *
           std::sqrt(glm::dot(Vec3(model[0]), Vec3(model[0])) + glm::dot(Vec3(model[1]), Vec3(model[1])) +
                     glm::dot(Vec3(model[2]), Vec3(model[2])));
}

// Whether the whole box lies at least kNearMargin in front of the eye.
bool WellInFront(const Mat4& viewProj, const Mat4& bounds) {
    const Mat4 m = viewProj * bounds;
    for (int k = 0; k < 8; ++k) {
        Vec4 corner{(k & 1) ? 0.5f : -0.5f, (k & 2) ? 0.5f : -0.5f, (k & 4) ? 0.5f : -0.5f, 1};
        if ((m * corner).w < OcclusionQueries::kNearMargin) return false;
    }
    return true;
}
}  // namespace

bool OcclusionQueries::Init(std::string& error) {
    Release();
    std::string why;
    program_ = shaders::Build(shaders::kPositionVertex, shaders::kPositionFragment, why);
    if (!program_) {
        error = "the bounds program does not build: " + why;
        return false;
    }
    mvp_ = glGetUniformLocation(program_, "uMvp");
    // The shapes' own box, so its faces wind the way the renderer culls.
    const MeshData& box = CachedMesh(MeshKeyFor(MeshShape::Box, 0));
    std::vector<Vec3> positions;
    for (const MeshVertex& v : box.vertices) positions.push_back(v.position);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vertices_);
    glGenBuffers(1, &indices_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(positions.size() * sizeof(Vec3)), positions.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(box.indices.size() * sizeof(uint32_t)),
                 box.indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glBindVertexArray(0);
    indexCount_ = static_cast<GLsizei>(box.indices.size());
    return true;
}

void OcclusionQueries::Release() {
    for (const Test& t : inFlight_) freeQueries_.push_back(t.query);
    if (!freeQueries_.empty())
        glDeleteQueries(static_cast<GLsizei>(freeQueries_.size()), freeQueries_.data());
    freeQueries_.clear();
    inFlight_.clear();
    due_.clear();
    if (program_) glDeleteProgram(program_);
    for (GLuint b : {vertices_, indices_})
        if (b) glDeleteBuffers(1, &b);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    program_ = vao_ = vertices_ = indices_ = 0;
    visibility_ = {};
    leftOutIds_.clear();
    frames_ = 0;
}

void OcclusionQueries::Collect() {
    std::erase_if(inFlight_, [&](const Test& t) {
        GLuint ready = 0;
        glGetQueryObjectuiv(t.query, GL_QUERY_RESULT_AVAILABLE, &ready);
        if (!ready) return false;
        GLuint passed = 0;
        glGetQueryObjectuiv(t.query, GL_QUERY_RESULT, &passed);
        visibility_.Found(t.id, passed, t.viewProj, t.model);
        freeQueries_.push_back(t.query);
        return true;
    });
}

const std::vector<MeshBatch>& OcclusionQueries::Visible(const std::vector<MeshBatch>& batches,
                                                        const std::vector<MeshBatch>& outlines,
                                                        const Mat4& viewProj, float heightsPerUnit) {
    viewProj_ = viewProj;
    due_.clear();
    leftOutIds_.clear();
    // Nothing in the first frame: the driver compiles the bounds program at its first draw, and
    // the first frame is the one a player waits for.
    if (!program_ || !enabled_ || ++frames_ == 1) return batches;
    visibility_.BeginFrame(viewProj);
    const Vec4 eyeRow{viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]};
    outlined_.clear();
    for (const MeshBatch& b : outlines)
        for (const InstanceData& d : b.instances) outlined_.push_back(d.source);
    bool anyHidden = false;
    auto candidate = [&](const InstanceData& d) {
        // Clip w is the distance along the view: size on screen without the camera's position.
        float depth = glm::dot(eyeRow, d.model[3]);
        return d.source && depth > 0 && BoundingRadius(d.model) * heightsPerUnit >= kTestShare * depth &&
               std::find(outlined_.begin(), outlined_.end(), d.source) == outlined_.end();
    };
    for (const MeshBatch& b : batches)
        for (const InstanceData& d : b.instances) {
            if (!candidate(d)) continue;
            const Mat4 bounds = GrownBounds(d.model);
            if (!WellInFront(viewProj, bounds)) continue;
            if (visibility_.ShouldTest(d.source)) due_.push_back({d.source, d.model, viewProj, 0});
            if (!visibility_.ShouldDraw(d.source, d.model)) anyHidden = true;
        }
    visibility_.EndFrame();
    if (!anyHidden) return batches;
    // Again, keeping only what is to be drawn; the decisions do not change within a frame.
    kept_.resize(batches.size());
    for (size_t i = 0; i < batches.size(); ++i) {
        kept_[i].key = batches[i].key;
        kept_[i].instances.clear();
        for (const InstanceData& d : batches[i].instances) {
            if (candidate(d) && WellInFront(viewProj, GrownBounds(d.model)) &&
                !visibility_.ShouldDraw(d.source, d.model)) {
                leftOutIds_.push_back(d.source);
                continue;
            }
            kept_[i].instances.push_back(d);
        }
    }
    return kept_;
}

int OcclusionQueries::TestBounds() {
    if (due_.empty() || !program_) return 0;
    glUseProgram(program_);
    glBindVertexArray(vao_);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    int calls = 0;
    for (Test& t : due_) {
        if (freeQueries_.empty()) {
            GLuint q = 0;
            glGenQueries(1, &q);
            freeQueries_.push_back(q);
        }
        t.query = freeQueries_.back();
        freeQueries_.pop_back();
        const Mat4 bounds = GrownBounds(t.model);
        const Mat4 mvp = viewProj_ * bounds;
        // The view flips Z, so outward faces wind clockwise; a mirrored shape turns that round.
        glFrontFace(glm::determinant(glm::mat3(bounds)) < 0 ? GL_CCW : GL_CW);
        glUniformMatrix4fv(mvp_, 1, GL_FALSE, glm::value_ptr(mvp));
        glBeginQuery(GL_ANY_SAMPLES_PASSED, t.query);
        glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
        glEndQuery(GL_ANY_SAMPLES_PASSED);
        inFlight_.push_back(t);
        ++calls;
    }
    due_.clear();
    glFrontFace(GL_CW);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    return calls;
}

}  // namespace vr
