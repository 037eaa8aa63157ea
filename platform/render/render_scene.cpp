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

InstanceData ShapeInstance(const MeshRenderer& m) {
    Vec3 glow = Rgb(m.emissive) * m.emissiveStrength;
    return {m.ShapeMatrix(), Rgba(m.color), Vec4(glow, m.unlit ? 1.0f : 0.0f), Vec4(-1)};
}

void AddParticles(const ParticleSystem& p, std::vector<ParticleInstance>& out) {
    for (const Particle& q : p.particles()) {
        float t = q.lifetime > 0 ? Clamp01(q.age / q.lifetime) : 1.0f;
        float size = Lerp(p.startSize, p.endSize, t);
        if (size <= 0) continue;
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

const RenderScene& SceneGatherer::Gather(const World& world, const Camera* camera) {
    static const RenderSettings kDefaults;
    RenderScene& s = scene_;
    for (MeshBatch& b : s.batches) b.instances.clear();
    for (MeshBatch& b : s.outlines) b.instances.clear();
    s.additiveParticles.clear();
    s.blendedParticles.clear();
    s.pointLights.clear();
    allLights_.clear();
    s.eye = camera ? camera->gameObject()->transform().position() : Vec3{0};
    s.look.hasSun = false;
    SetLook(s.look, kDefaults);
    bool haveSettings = false;

    for (const auto& object : world.Objects()) {
        if (!object->activeInHierarchy()) continue;
        for (const auto& c : object->components()) {
            if (!c->enabled()) continue;
            Component* raw = c.get();
            if (auto* m = dynamic_cast<MeshRenderer*>(raw)) {
                Add(s.batches, batchSlots_, MeshKeyFor(m->shape, m->segments), ShapeInstance(*m));
            } else if (auto* o = dynamic_cast<Outline*>(raw)) {
                // The hull covers the object and everything under it that draws.
                for (MeshRenderer* m : object->GetComponentsInChildren<MeshRenderer>()) {
                    if (!m->enabled()) continue;
                    InstanceData d{m->ShapeMatrix(), Rgba(o->outlineColor), Vec4(0, 0, 0, o->outlineWidth),
                                   Vec4(-1)};
                    Add(s.outlines, outlineSlots_, MeshKeyFor(m->shape, m->segments), d);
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
                AddParticles(*p, p->additive ? s.additiveParticles : s.blendedParticles);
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
            // The shape fills its unit box: a sphere of half its diagonal holds it.
            Vec3 centre{d.model[3]};
            float radius = 0.5f * std::sqrt(glm::dot(Vec3(d.model[0]), Vec3(d.model[0])) +
                                            glm::dot(Vec3(d.model[1]), Vec3(d.model[1])) +
                                            glm::dot(Vec3(d.model[2]), Vec3(d.model[2])));
            int n = 0;
            for (size_t i = 0; i < scene_.pointLights.size() && n < RenderScene::kLightsPerInstance; ++i) {
                const PointLightData& l = scene_.pointLights[i];
                float reach = l.range + radius;
                Vec3 d2 = l.position - centre;
                if (glm::dot(d2, d2) < reach * reach) d.lights[n++] = static_cast<float>(i);
            }
        }
}

}  // namespace vr
