/*
 * Builds an AnimationClip from JSON and gathers problems as it goes, so one run can report several
 * mistakes. The small readers fill a field or leave its default, and report into the shared
 * Problems. ParseClip reads tracks and events first, because their latest time may have to supply
 * the length, and only then checks times against it. A clip is returned only if no problem was
 * recorded, so later code never gets a half-read one.
 */
#include "platform/animation/animation_json.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <type_traits>

#include "platform/scene/field_reader.h"

namespace vr::animjson {

namespace {
// A double beyond float range would turn into an infinity and poison every pose it touches.
bool FitsFloat(const Json& v) {
    // Compared as a double, before any narrowing: 1e39 is a valid double but lies above the float
    // maximum of about 3.4e38.
    return std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}
}  // namespace

void Problems::Add(const std::string& where, const std::string& message) {
    ++count_;
    // Callers may pass a prefix that already ends in a separator; trimming it avoids a doubled
    // colon. "clip 'a': " becomes "clip 'a'", and an empty place leaves just the file name before
    // the message.
    std::string at = where;
    while (!at.empty() && (at.back() == ' ' || at.back() == ':')) at.pop_back();
    out_.push_back(file_ + ": " + (at.empty() ? "" : at + ": ") + message);
}

namespace {

// Gives "clip 'a': 'length'" inside a clip and plain "'length'" at the top level.
std::string Join(const std::string& where, const char* key) {
    return where.empty() ? std::string("'") + key + "'" : where + ": '" + key + "'";
}
}  // namespace

void CheckKeys(const Json& object, std::initializer_list<const char*> known, const std::string& where,
               Problems& problems) {
    // An unknown field is reported but does not stop the reading. Since any problem rejects the
    // clip in the end, a misspelt optional field such as "lop" fails loudly instead of silently
    // leaving its default. The callers make sure beforehand that the value is an object.
    std::set<std::string> names(known.begin(), known.end());
    for (auto it = object.begin(); it != object.end(); ++it)
        if (!names.count(it.key())) problems.Add(where, "unknown field '" + it.key() + "'");
}

bool ReadNumber(const Json& object, const char* key, float& out, const std::string& where,
                Problems& problems) {
    auto it = object.find(key);
    // False means "not read", for an absent field as well as a bad one, but only the bad one is
    // reported. In both cases `out` is untouched, so the caller's default stands. ReadBool and
    // ReadString follow the same rule.
    if (it == object.end()) return false;
    if (!it->is_number()) {
        problems.Add(Join(where, key), "expected a number, got " + JsonKind(*it));
        return false;
    }
    if (!FitsFloat(*it)) {
        problems.Add(Join(where, key), "number out of range");
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadBool(const Json& object, const char* key, bool& out, const std::string& where, Problems& problems) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_boolean()) {
        problems.Add(Join(where, key), "expected true or false, got " + JsonKind(*it));
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadString(const Json& object, const char* key, std::string& out, const std::string& where,
                Problems& problems) {
    auto it = object.find(key);
    if (it == object.end()) return false;
    if (!it->is_string()) {
        problems.Add(Join(where, key), "expected a string, got " + JsonKind(*it));
        return false;
    }
    out = it->get<std::string>();
    return true;
}

namespace {

// Keys are [time, x, y, z]; rotations are Euler degrees.
template <class V>
bool ReadKeys(const Json& track, const char* key, std::vector<Keyframe<V>>& out, const std::string& where,
              Problems& problems) {
    auto it = track.find(key);
    // Absent keys are fine, as a track may animate only some of its parts; an empty array that is
    // written out is reported instead.
    if (it == track.end()) return true;
    const std::string at = where + " " + key;
    if (!it->is_array() || it->empty()) {
        problems.Add(at, "expected a non-empty array of [time, x, y, z] keys");
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < it->size(); ++i) {
        const Json& k = (*it)[i];
        bool shape = k.is_array() && k.size() == 4;
        bool fits = true;
        // Stops at the first entry that is not a number, and the range test runs only on numbers.
        // A key with both faults gets the shape message if the non-number comes up in this scan.
        for (size_t c = 0; shape && c < 4; ++c) {
            shape = k[c].is_number();
            fits = fits && shape && FitsFloat(k[c]);
        }
        if (!shape || !fits) {
            problems.Add(at + " key " + std::to_string(i),
                         shape ? "a number out of range" : "expected [time, x, y, z]");
            ok = false;
            // A malformed key is not stored, so the next one is compared with the last stored key.
            continue;
        }
        Vec3 v{k[1].get<float>(), k[2].get<float>(), k[3].get<float>()};
        Keyframe<V> frame;
        frame.time = k[0].get<float>();
        if constexpr (std::is_same_v<V, Quat>)
            frame.value = Euler(v);
        else
            frame.value = v;
        // Equal times are refused too, since two neighbouring keys need a time span between them
        // to blend over. The offending key is still stored and becomes the new reference: for
        // times 0, 2, 1, 1.5 only the 1 is reported.
        if (!out.empty() && frame.time <= out.back().time) {
            problems.Add(at + " key " + std::to_string(i), "key times must increase");
            ok = false;
        }
        out.push_back(frame);
    }
    return ok;
}

template <class V>
float LastTime(const std::vector<Keyframe<V>>& keys) {
    return keys.empty() ? 0 : keys.back().time;
}

}  // namespace

std::optional<AnimationClip> ParseClip(const Json& doc, const std::string& defaultName, Problems& problems) {
    if (!doc.is_object()) {
        problems.Add("", "expected a clip object, got " + JsonKind(doc));
        return std::nullopt;
    }
    CheckKeys(doc, {"name", "length", "loop", "tracks", "events"}, "", problems);
    AnimationClip clip;
    // Set before the read, so an absent or mistyped name leaves the caller's default, which the
    // messages below then use.
    clip.name = defaultName;
    ReadString(doc, "name", clip.name, "", problems);
    const std::string where = "clip '" + clip.name + "'";
    // Remembered because clip.length starts at 1, so its value alone cannot tell whether the
    // document gave one.
    bool hasLength = ReadNumber(doc, "length", clip.length, where, problems);
    ReadBool(doc, "loop", clip.loop, where, problems);

    float latest = 0;
    if (auto tracks = doc.find("tracks"); tracks != doc.end()) {
        // Only reported here; the loop condition tests the type again, so a non-array is not
        // walked and the events are still examined.
        if (!tracks->is_array()) problems.Add(where, "'tracks' must be an array");
        std::set<std::string> paths;
        for (size_t i = 0; tracks->is_array() && i < tracks->size(); ++i) {
            const Json& t = (*tracks)[i];
            std::string at = where + ": track " + std::to_string(i);
            if (!t.is_object()) {
                problems.Add(at, "expected an object, got " + JsonKind(t));
                continue;
            }
            ClipTrack track;
            ReadString(t, "path", track.path, at, problems);
            // From here on messages name the track by its path, which is easier to find than its
            // index.
            at = where + ": track '" + track.path + "'";
            CheckKeys(t, {"path", "position", "rotation", "scale", "step"}, at, problems);
            ReadBool(t, "step", track.step, at, problems);
            ReadKeys(t, "position", track.position, at, problems);
            ReadKeys(t, "rotation", track.rotation, at, problems);
            // Must follow the reading of the rotation keys and be redone if they change: the
            // sampler counts on one span per neighbouring pair, so 4 keys give 3 spans and 1 key
            // gives none.
            track.rotationSpans = PrepareSpans(track.rotation);
            ReadKeys(t, "scale", track.scale, at, problems);
            // Two tracks on one path would both drive the same transform. Two tracks that leave
            // the path out collide as well, as both have the empty path.
            if (!paths.insert(track.path).second) problems.Add(at, "the same path has two tracks");
            if (track.position.empty() && track.rotation.empty() && track.scale.empty())
                problems.Add(at, "no position, rotation or scale keys");
            latest =
                std::max({latest, LastTime(track.position), LastTime(track.rotation), LastTime(track.scale)});
            clip.tracks.push_back(std::move(track));
        }
    }

    if (auto events = doc.find("events"); events != doc.end()) {
        if (!events->is_array()) problems.Add(where, "'events' must be an array");
        for (size_t i = 0; events->is_array() && i < events->size(); ++i) {
            const Json& e = (*events)[i];
            const std::string at = where + ": event " + std::to_string(i);
            if (!e.is_object()) {
                problems.Add(at, "expected an object, got " + JsonKind(e));
                continue;
            }
            CheckKeys(e, {"time", "function", "arg"}, at, problems);
            AnimationEvent ev;
            if (!ReadNumber(e, "time", ev.time, at, problems)) problems.Add(at, "'time' is missing");
            if (!ReadString(e, "function", ev.function, at, problems) || ev.function.empty())
                problems.Add(at, "'function' names no operation");
            ev.hasArgument = ReadString(e, "arg", ev.argument, at, problems);
            // Events count towards a missing length: keys ending at 2.0 and an event at 2.25 give
            // a clip of 2.25 s.
            latest = std::max(latest, ev.time);
            clip.events.push_back(std::move(ev));
        }
    }

    // Replaces the struct's default of 1. A document without keys, events or length ends up at 0
    // and is rejected just below.
    if (!hasLength) clip.length = latest;
    if (clip.length <= 0) {
        problems.Add(where,
                     hasLength ? "'length' must be above 0" : "'length' is missing and no key sets it");
        return std::nullopt;
    }
    // Keys past the end would never be reached; events there would never fire.
    for (auto& t : clip.tracks) {
        float last = std::max({LastTime(t.position), LastTime(t.rotation), LastTime(t.scale)});
        // Looking at the first key is enough, because a list whose times do not increase has
        // already been reported.
        bool early = (!t.position.empty() && t.position.front().time < 0) ||
                     (!t.rotation.empty() && t.rotation.front().time < 0) ||
                     (!t.scale.empty() && t.scale.front().time < 0);
        // The small tolerance absorbs rounding: with length 1, a key at 1.00005 passes and one at
        // 1.001 does not.
        if (last > clip.length + 1e-4f || early)
            problems.Add(where + ": track '" + t.path + "'",
                         "key times must lie within 0.." + std::to_string(clip.length));
    }
    // Done before the sort, so the reports follow the document's order.
    for (size_t i = 0; i < clip.events.size(); ++i)
        if (clip.events[i].time < 0 || clip.events[i].time > clip.length + 1e-4f)
            problems.Add(where + ": event " + std::to_string(i) + " '" + clip.events[i].function + "'",
                         "time " + std::to_string(clip.events[i].time) + " lies outside the clip");
    // Stable, so events that share a time keep the order in which they were written.
    std::stable_sort(clip.events.begin(), clip.events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    // Looks at the whole Problems object, so a caller that reuses one which already holds problems
    // gets no clip, even from a good document.
    if (problems.any()) return std::nullopt;
    return clip;
}

}  // namespace vr::animjson
