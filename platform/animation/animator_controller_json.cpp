/*
 * Turns a JSON document into an AnimatorController, replacing the names in it with indexes.
 * Mistakes go into a shared Problems list and parsing mostly carries on past them, so one run can
 * report several; a controller comes back only if that list is empty at the end. Order matters:
 * parameters are parsed before layers, and a layer's states before its default state and
 * transitions, because each later step looks names up in what the earlier ones stored.
 */
#include <algorithm>
#include <cstdint>

#include "platform/animation/animation_json.h"

namespace vr::animjson {

namespace {

// Matches the text under key against EnumNames<E> and turns its position into the enumerator, so
// the names must stay in the enum's order. On failure out keeps the value the caller gave it.
template <class E>
bool ParseEnum(const Json& object, const char* key, E& out, const std::string& where, Problems& problems,
               bool required) {
    std::string text;
    if (!ReadString(object, key, text, where, problems)) {
        // Tests for absence, so a key that is there but could not be read is not also called
        // missing.
        if (required && !object.contains(key)) problems.Add(where, std::string("'") + key + "' is missing");
        return false;
    }
    const auto& names = EnumNames<E>::names;
    auto it = std::find(names.begin(), names.end(), text);
    if (it != names.end()) {
        // For AnimatorConditionMode, "Less" is found at position 3 and becomes the enumerator with
        // value 3, Less.
        out = static_cast<E>(it - names.begin());
        return true;
    }
    std::string list;
    for (auto n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    problems.Add(where, std::string("bad ") + key + " '" + text + "' (one of " + list + ")");
    return false;
}

// get<int>() would silently wrap anything wider.
bool InIntRange(const Json& v) {
    // Unsigned numbers are compared as uint64_t, since 18446744073709551615 read as int64_t would
    // become -1 and pass the range test below.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
    const int64_t x = v.get<int64_t>();
    return x >= INT32_MIN && x <= INT32_MAX;
}

// Appends the parameters in document order; a document without the key simply has none. An entry
// with mistakes is still added, so conditions that name it do not raise a second, misleading
// problem.
void ParseParameters(const Json& doc, AnimatorController& c, Problems& problems) {
    auto params = doc.find("parameters");
    if (params == doc.end()) return;
    if (!params->is_array()) {
        problems.Add("", "'parameters' must be an array");
        return;
    }
    for (size_t i = 0; i < params->size(); ++i) {
        const Json& p = (*params)[i];
        std::string at = "parameter " + std::to_string(i);
        if (!p.is_object()) {
            problems.Add(at, "expected an object");
            continue;
        }
        AnimatorParameter param;
        if (!ReadString(p, "name", param.name, at, problems) || param.name.empty())
            problems.Add(at, "'name' is missing");
        else
            at = "parameter '" + param.name + "'";
        CheckKeys(p, {"name", "type", "default"}, at, problems);
        // Must come before 'default' is read, because the type decides which member of the value
        // it fills. If the type is bad, param.type stays Bool and the default is read as a bool.
        ParseEnum(p, "type", param.type, at, problems, true);
        if (auto d = p.find("default"); d != p.end()) {
            switch (param.type) {
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger:
                    ReadBool(p, "default", param.defaultValue.b, at, problems);
                    break;
                case AnimatorParameterType::Float:
                    ReadNumber(p, "default", param.defaultValue.f, at, problems);
                    break;
                case AnimatorParameterType::Int:
                    // A JSON number written as 3.0 is stored as floating point and is refused
                    // here; 3 is accepted.
                    if (d->is_number_integer() && InIntRange(*d))
                        param.defaultValue.i = d->get<int>();
                    else
                        problems.Add(at + ": 'default'",
                                     "expected a whole number from -2147483648 to 2147483647");
                    break;
            }
        }
        // Has to run before the push, or each parameter would find itself.
        if (c.FindParameter(param.name) >= 0) problems.Add(at, "declared twice");
        c.parameters.push_back(std::move(param));
    }
}

// Fills layer.states, whose positions are the indexes that defaultState and the transitions store.
// States with a bad field are still added, so that references to them resolve.
void ParseStates(const Json& layerDoc, AnimatorLayer& layer, const std::string& where,
                 const ClipLookup& clips, Problems& problems) {
    auto states = layerDoc.find("states");
    if (states == layerDoc.end() || !states->is_array() || states->empty()) {
        problems.Add(where, "'states' must be a non-empty array");
        return;
    }
    for (size_t i = 0; i < states->size(); ++i) {
        const Json& s = (*states)[i];
        std::string at = where + "state " + std::to_string(i);
        if (!s.is_object()) {
            problems.Add(at, "expected an object");
            continue;
        }
        AnimatorState state;
        if (!ReadString(s, "name", state.name, at, problems) || state.name.empty())
            problems.Add(at, "'name' is missing");
        else
            at = where + "state '" + state.name + "'";
        CheckKeys(s, {"name", "clip", "speed", "loop"}, at, problems);
        std::string clipName;
        // A state may leave out its clip and is then an empty state; only a clip that is named but
        // not found is a problem.
        if (ReadString(s, "clip", clipName, at, problems)) {
            state.clip = clips(clipName);
            if (!state.clip) problems.Add(at, "unknown clip '" + clipName + "'");
        }
        ReadNumber(s, "speed", state.speed, at, problems);
        // Zero is allowed: playback multiplies the time step by speed, so such a state stays at
        // its start time.
        if (state.speed < 0) problems.Add(at, "'speed' must not be negative");
        bool loop;
        // The optional is set only when the document gives a value; otherwise Loops() falls back
        // on the clip's own flag.
        if (ReadBool(s, "loop", loop, at, problems)) state.loop = loop;
        if (layer.FindState(state.name) >= 0) problems.Add(at, "declared twice");
        layer.states.push_back(std::move(state));
    }
}

// Appends t's conditions to tr, each holding its parameter as an index into c.parameters, so the
// parameters must be complete by now. During playback a transition needs all of its conditions to
// hold.
void ParseConditions(const Json& t, AnimatorTransition& tr, const AnimatorController& c,
                     const std::string& at, Problems& problems) {
    auto conds = t.find("conditions");
    if (conds == t.end()) return;
    if (!conds->is_array()) {
        problems.Add(at, "'conditions' must be an array");
        return;
    }
    for (size_t k = 0; k < conds->size(); ++k) {
        const Json& cj = (*conds)[k];
        const std::string cat = at + ": condition " + std::to_string(k);
        if (!cj.is_object()) {
            problems.Add(cat, "expected an object");
            continue;
        }
        CheckKeys(cj, {"parameter", "mode", "threshold"}, cat, problems);
        AnimatorCondition cond;
        std::string param;
        if (!ReadString(cj, "parameter", param, cat, problems)) problems.Add(cat, "'parameter' is missing");
        cond.parameter = c.FindParameter(param);
        bool modeOk = ParseEnum(cj, "mode", cond.mode, cat, problems, true);
        ReadNumber(cj, "threshold", cond.threshold, cat, problems);
        if (cond.parameter < 0) {
            if (!param.empty()) problems.Add(cat, "unknown parameter '" + param + "'");
            // With index -1 there is no type to check the mode against, and playback indexes the
            // parameters without a range check.
            continue;
        }
        const auto type = c.parameters[static_cast<size_t>(cond.parameter)].type;
        const bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        const bool ifMode =
            cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
        // If and IfNot go with Bool and Trigger, the other four modes with Float and Int, so the
        // two flags must agree. Greater on a Bool gives flag true and ifMode false, which is
        // reported.
        if (modeOk && flag != ifMode)
            problems.Add(cat, "mode '" +
                                  std::string(EnumNames<AnimatorConditionMode>::names[size_t(cond.mode)]) +
                                  "' does not suit " + (flag ? "bool or trigger" : "number") +
                                  " parameter '" + param + "'");
        // IfNot on a trigger passes the check above, since both sides count as flags, so it needs
        // its own test.
        if (modeOk && type == AnimatorParameterType::Trigger && cond.mode == AnimatorConditionMode::IfNot)
            problems.Add(cat, "trigger '" + param + "' can only be tested with If");
        tr.conditions.push_back(cond);
    }
}

// Resolves both ends of each transition against layer.states, which must already be filled.
// Document order is kept, because playback takes the first transition that qualifies.
void ParseTransitions(const Json& layerDoc, AnimatorLayer& layer, const AnimatorController& c,
                      const std::string& where, Problems& problems) {
    auto list = layerDoc.find("transitions");
    if (list == layerDoc.end()) return;
    if (!list->is_array()) {
        problems.Add(where, "'transitions' must be an array");
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& t = (*list)[i];
        std::string at = where + "transition " + std::to_string(i);
        if (!t.is_object()) {
            problems.Add(at, "expected an object");
            continue;
        }
        std::string from, to;
        ReadString(t, "from", from, at, problems);
        ReadString(t, "to", to, at, problems);
        // Later messages then name both ends, such as "transition 0 (Idle -> Run)".
        at += " (" + from + " -> " + to + ")";
        CheckKeys(t, {"from", "to", "conditions", "hasExitTime", "exitTime", "duration"}, at, problems);
        AnimatorTransition tr;
        if (from.empty()) {
            problems.Add(at, "'from' is missing (a state name or \"Any\")");
        } else if (from != "Any") {
            tr.from = layer.FindState(from);
            // An unknown name gives -1, which is also kAnyState. The problem added here is what
            // keeps such a transition from being taken for one that starts from any state.
            if (tr.from < 0) problems.Add(at, "unknown state '" + from + "' in 'from'");
        }
        tr.to = layer.FindState(to);
        if (tr.to < 0)
            problems.Add(at, to.empty() ? "'to' is missing" : "unknown state '" + to + "' in 'to'");
        ReadBool(t, "hasExitTime", tr.hasExitTime, at, problems);
        ReadNumber(t, "exitTime", tr.exitTime, at, problems);
        ReadNumber(t, "duration", tr.duration, at, problems);
        // Zero is allowed and means a cut: playback switches states at once instead of fading.
        if (tr.duration < 0) problems.Add(at, "'duration' must not be negative");
        if (tr.exitTime < 0) problems.Add(at, "'exitTime' must not be negative");
        ParseConditions(t, tr, c, at, problems);
        // Looks at the conditions that were kept, so it has to follow ParseConditions.
        if (!tr.hasExitTime && tr.conditions.empty())
            problems.Add(at, "needs a condition or an exit time, else it would fire every frame");
        layer.transitions.push_back(std::move(tr));
    }
}

// Parses one layer from either document form. The text in where goes in front of each message and
// is empty when the layer's members sit at the top of the document.
void ParseLayer(const Json& layerDoc, AnimatorLayer& layer, const std::string& where,
                const AnimatorController& c, const ClipLookup& clips, Problems& problems) {
    ParseStates(layerDoc, layer, where, clips, problems);
    std::string def;
    if (ReadString(layerDoc, "defaultState", def, where, problems)) {
        layer.defaultState = layer.FindState(def);
        if (layer.defaultState < 0) {
            problems.Add(where + "'defaultState'", "unknown state '" + def + "'");
            // Puts a valid-looking index back in place of -1. Without a 'defaultState' key the
            // layer also starts in state 0, the first one listed.
            layer.defaultState = 0;
        }
    }
    ParseTransitions(layerDoc, layer, c, where, problems);
}

}  // namespace

// Builds the whole controller, or returns nothing if there is any problem. defaultName stands
// unless the document gives a name of its own.
std::optional<AnimatorController> ParseController(const Json& doc, const std::string& defaultName,
                                                  const ClipLookup& clips, Problems& problems) {
    if (!doc.is_object()) {
        problems.Add("", "expected a controller object");
        return std::nullopt;
    }
    AnimatorController c;
    c.name = defaultName;
    c.file = problems.file();
    ReadString(doc, "name", c.name, "", problems);
    ParseParameters(doc, c, problems);
    // Either a "layers" list or one layer's members at the top.
    if (auto layers = doc.find("layers"); layers != doc.end()) {
        // The key list leaves out 'states', 'transitions' and 'defaultState', since in this form
        // they belong to the single layers.
        CheckKeys(doc, {"name", "parameters", "layers"}, "", problems);
        if (!layers->is_array() || layers->empty()) problems.Add("", "'layers' must be a non-empty array");
        // The array test is repeated because the check above only reports and does not return; a
        // JSON value that is not an array cannot be indexed by number.
        for (size_t i = 0; layers->is_array() && i < layers->size(); ++i) {
            const Json& l = (*layers)[i];
            AnimatorLayer layer;
            layer.name = "Layer " + std::to_string(i);
            // The name is read before where is built, since where quotes it; a layer without one
            // keeps "Layer 0", "Layer 1" and so on.
            if (l.is_object()) ReadString(l, "name", layer.name, "layer " + std::to_string(i), problems);
            const std::string where = "layer '" + layer.name + "': ";
            if (!l.is_object()) {
                problems.Add(where, "expected an object");
                continue;
            }
            CheckKeys(l, {"name", "defaultState", "states", "transitions"}, where, problems);
            ParseLayer(l, layer, where, c, clips, problems);
            c.layers.push_back(std::move(layer));
        }
    } else {
        CheckKeys(doc, {"name", "parameters", "defaultState", "states", "transitions"}, "", problems);
        AnimatorLayer layer;
        layer.name = "Base Layer";
        ParseLayer(doc, layer, "", c, clips, problems);
        c.layers.push_back(std::move(layer));
    }
    // Counts everything in the list, so problems a caller had put there beforehand also prevent a
    // result.
    if (problems.any()) return std::nullopt;
    return c;
}

}  // namespace vr::animjson
