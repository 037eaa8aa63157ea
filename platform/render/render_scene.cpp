#include "platform/render/render_scene.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"

namespace vr {

namespace {
Vec3 Rgb(const Color& c) {
    return {c.r, c.g, c.b};
}
Vec4 Rgba(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

InstanceData ShapeInstance(const MeshRenderer& m, const Mat4& model) {
    Vec3 glow = Rgb(m.emissive) * m.emissiveStrength;
    return {model, Rgba(m.color), Vec4(glow, m.unlit ? 1.0f : 0.0f), Vec4(-1), &m};
}

// The shape fills its unit box: a sphere of half its diagonal holds it.
float BoundingRadius(const Mat4& model) {
    return 0.5f *
           std::sqrt(glm::dot(Vec3(model[0]), Vec3(model[0])) + glm::dot(Vec3(model[1]), Vec3(model[1])) +
                     glm::dot(Vec3(model[2]), Vec3(model[2])));
}

// What the gather step needs to know of the camera; without one nothing is culled or simplified.
struct View {
    bool active = false;
    Frustum frustum{};
    Vec3 eye{0};
    float pixelsPerUnit = 0;  // on screen, per metre at one metre away

    bool Sees(Vec3 centre, float radius) const { return !active || frustum.SeesSphere(centre, radius); }
    // Pixels on screen of `metres` seen at `centre` (as if facing the camera).
    float Pixels(float metres, Vec3 centre) const {
        float d = glm::length(centre - eye);
        return d > 1e-4f ? metres * pixelsPerUnit / d : 1e9f;
    }
    bool TooSmall(Vec3 centre, float radius) const { return active && Pixels(radius, centre) < kCullPixels; }
    MeshKey Key(const MeshRenderer& m, const Mat4& model, Vec3 centre) const {
        float x = glm::length(Vec3(model[0])), y = glm::length(Vec3(model[1])),
              z = glm::length(Vec3(model[2]));
        // The round part of a lathed shape spans the middle one of its three sizes.
        float middle = std::max(std::min(x, y), std::min(std::max(x, y), z));
        int segments = active ? SegmentsForSize(m.segments, Pixels(0.5f * middle, centre)) : m.segments;
        MeshKey key = MeshKeyFor(m.shape, segments);
        key.large = std::max({x, y, z}) > kLargeShape;
        return key;
    }
};

void AddParticles(const ParticleSystem& p, const View& view, std::vector<ParticleInstance>& out,
                  size_t& culled) {
    for (const Particle& q : p.particles()) {
        float t = q.lifetime > 0 ? Clamp01(q.age / q.lifetime) : 1.0f;
        float size = Lerp(p.startSize, p.endSize, t);
        if (size <= 0) continue;
        // A camera-facing square: its corners lie within size / sqrt(2) of the middle.
        if (!view.Sees(q.position, size * 0.7072f)) {
            ++culled;
            continue;
        }
        Vec4 c = glm::mix(Rgba(p.startColor), Rgba(p.endColor), t);
        if (c.w <= 0.003f) continue;
        out.push_back({Vec4(q.position, size), c});
    }
}

void SetLook(SceneLook& look, const RenderSettings& s) {
    look.ambient = Rgb(s.ambient);
    look.fogColor = Rgb(s.fogColor);
    look.skyTop = Rgb(s.skyTop);
    look.skyHorizon = Rgb(s.skyHorizon);
    look.fogStart = s.fogStart;
    look.fogEnd = std::max(s.fogEnd, s.fogStart + 0.01f);
}
}  // namespace

Frustum Frustum::FromViewProjection(const Mat4& m) {
    // Each clip plane is the last row plus or minus one of the others (GL clip space, -w..w).
    auto row = [&](int i) { return Vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    Frustum f;
    for (int i = 0; i < 3; ++i) {
        f.planes[2 * i] = row(3) + row(i);
        f.planes[2 * i + 1] = row(3) - row(i);
    }
    for (Vec4& p : f.planes) {
        float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::SeesSphere(Vec3 centre, float radius) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    return true;
}

int SegmentsForSize(int segments, float roundPixels) {
    // Steps rather than every count, so that shapes of similar size share one batch.
    static constexpr int kSteps[] = {48, 32, 24, 16, 12, 8, kLodMinSegments};
    const float wanted = 2.0f * 3.14159265f * std::max(roundPixels, 0.0f) / kLodFacetPixels;
    int fit = kLodMinSegments;
    for (int step : kSteps)
        if (static_cast<float>(step) <= wanted) {
            fit = step;
            break;
        }
    return std::min(segments, fit);
}

size_t RenderScene::InstanceCount() const {
    size_t n = 0;
    for (const MeshBatch& b : batches) n += b.instances.size();
    for (const MeshBatch& b : outlines) n += b.instances.size();
    return n;
}

void SceneGatherer::Add(std::vector<MeshBatch>& into, std::map<MeshKey, size_t>& slots, MeshKey key,
                        const InstanceData& d) {
    auto it = slots.find(key);
    if (it == slots.end()) {
        it = slots.emplace(key, into.size()).first;
        into.push_back({key, {}});
    }
    into[it->second].instances.push_back(d);
}

void SceneGatherer::Compact(std::vector<MeshBatch>& batches, std::map<MeshKey, size_t>& slots) {
    // Batches kept from earlier frames hold their capacity; only a change of the key set reshuffles.
    bool sorted = std::is_sorted(batches.begin(), batches.end(),
                                 [](const MeshBatch& a, const MeshBatch& b) { return a.key < b.key; });
    bool anyEmpty =
        std::any_of(batches.begin(), batches.end(), [](const MeshBatch& b) { return b.instances.empty(); });
    if (sorted && !anyEmpty) return;
    std::erase_if(batches, [](const MeshBatch& b) { return b.instances.empty(); });
    std::sort(batches.begin(), batches.end(),
              [](const MeshBatch& a, const MeshBatch& b) { return a.key < b.key; });
    slots.clear();
    for (size_t i = 0; i < batches.size(); ++i) slots[batches[i].key] = i;
}

const RenderScene& SceneGatherer::Gather(const World& world, const Camera* camera, float aspect,
                                         int viewportHeight) {
    static const RenderSettings kDefaults;
    RenderScene& s = scene_;
    for (MeshBatch& b : s.batches) b.instances.clear();
    for (MeshBatch& b : s.outlines) b.instances.clear();
    s.additiveParticles.clear();
    s.blendedParticles.clear();
    s.pointLights.clear();
    allLights_.clear();
    s.eye = camera ? camera->gameObject()->transform().position() : Vec3{0};
    s.culled = 0;
    View view;
    if (camera) {
        view.active = true;
        view.eye = s.eye;
        Mat4 proj = camera->ProjectionMatrix(aspect);
        view.frustum = Frustum::FromViewProjection(proj * camera->ViewMatrix());
        view.pixelsPerUnit = ScreenPixelsPerUnit(proj, viewportHeight);
    }
    s.look.hasSun = false;
    SetLook(s.look, kDefaults);
    bool haveSettings = false;

    for (const auto& object : world.Objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            if (!c->enabled()) continue;
            Component* raw = c.get();
            if (auto* m = dynamic_cast<MeshRenderer*>(raw)) {
                Mat4 model = m->ShapeMatrix();
                Vec3 centre{model[3]};
                float radius = BoundingRadius(model);
                if (!view.Sees(centre, radius) || view.TooSmall(centre, radius)) {
                    ++s.culled;
                    continue;
                }
                Add(s.batches, batchSlots_, view.Key(*m, model, centre), ShapeInstance(*m, model));
            } else if (auto* o = dynamic_cast<Outline*>(raw)) {
                // The hull covers the object and everything under it that draws.
                for (MeshRenderer* part : object->GetComponentsInChildren<MeshRenderer>()) {
                    if (!part->enabled()) continue;
                    Mat4 model = part->ShapeMatrix();
                    Vec3 centre{model[3]};
                    float radius = BoundingRadius(model);
                    // The hull grows by its width, up to three times that at sharp corners.
                    if (!view.Sees(centre, radius + 3 * std::abs(o->outlineWidth)) ||
                        view.TooSmall(centre, radius)) {
                        ++s.culled;
                        continue;
                    }
                    InstanceData d{model, Rgba(o->outlineColor), Vec4(0, 0, 0, o->outlineWidth), Vec4(-1),
                                   part};
                    // Same sides as the shape it wraps, so the hull follows its facets.
                    Add(s.outlines, outlineSlots_, view.Key(*part, model, centre), d);
                }
            } else if (auto* l = dynamic_cast<Light*>(raw)) {
                Vec3 color = Rgb(l->color) * l->intensity;
                const Transform& t = object->transform();
                if (l->type == LightType::Directional) {
                    if (!s.look.hasSun) {
                        s.look.hasSun = true;
                        s.look.sunDirection = t.forward();
                        s.look.sunColor = color;
                    }
                } else if (l->range > 0) {
                    allLights_.push_back({t.position(), l->range, color});
                }
            } else if (auto* p = dynamic_cast<ParticleSystem*>(raw)) {
                AddParticles(*p, view, p->additive ? s.additiveParticles : s.blendedParticles, s.culled);
            } else if (auto* r = dynamic_cast<RenderSettings*>(raw)) {
                if (!haveSettings) SetLook(s.look, *r);
                haveSettings = true;
            }
        }
    }
    Compact(s.batches, batchSlots_);
    Compact(s.outlines, outlineSlots_);
    // Nearest first: what is hidden behind them then fails the depth test before it is shaded.
    if (camera)
        for (MeshBatch& b : s.batches) {
            auto dist = [&](const InstanceData& d) {
                Vec3 v = Vec3(d.model[3]) - s.eye;
                return glm::dot(v, v);
            };
            std::sort(b.instances.begin(), b.instances.end(),
                      [&](const InstanceData& a, const InstanceData& c) { return dist(a) < dist(c); });
        }

    // The lights whose reach comes closest to the eye matter most on screen.
    auto nearness = [&](const PointLightData& l) { return glm::length(l.position - s.eye) - l.range; };
    size_t keep = std::min(allLights_.size(), static_cast<size_t>(RenderScene::kMaxPointLights));
    std::partial_sort(
        allLights_.begin(), allLights_.begin() + static_cast<long>(keep), allLights_.end(),
        [&](const PointLightData& a, const PointLightData& b) { return nearness(a) < nearness(b); });
    s.pointLights.assign(allLights_.begin(), allLights_.begin() + static_cast<long>(keep));
    AssignLights();
    return s;
}

void SceneGatherer::AssignLights() {
    // Lights are ordered nearest the eye first, so a shape reached by many keeps the ones that show.
    for (MeshBatch& b : scene_.batches)
        for (InstanceData& d : b.instances) {
            d.lights = Vec4(-1);
            if (d.extra.w > 0.5f) continue;  // unlit
            Vec3 centre{d.model[3]};
            float radius = BoundingRadius(d.model);
            int n = 0;
            for (size_t i = 0; i < scene_.pointLights.size() && n < RenderScene::kLightsPerInstance; ++i) {
                const PointLightData& l = scene_.pointLights[i];
                float reach = l.range + radius;
                Vec3 d2 = l.position - centre;
                if (glm::dot(d2, d2) < reach * reach) d.lights[n++] = static_cast<float>(i);
            }
        }
}

Mat4 GrownBox(const Mat4& model, float share, float metres) {
    Mat4 m = model;
    for (int i = 0; i < 3; ++i) {
        Vec3 axis{model[i]};
        float len = glm::length(axis);
        if (len < 1e-6f) {
            axis = glm::cross(Vec3(model[(i + 1) % 3]), Vec3(model[(i + 2) % 3]));
            float n = glm::length(axis);
            axis = n > 1e-12f ? axis / n : Vec3(0, 1, 0);
            len = 0;
        } else {
            axis /= len;
        }
        m[i] = Vec4(axis * (len * (1 + share) + 2 * metres), 0);
    }
    return m;
}

}  // namespace vr
