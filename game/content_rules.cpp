/*
 * Checks a game's content folder without a play session and returns what is wrong as lines of
 * text. CheckContent drives it: the scene list and trial loads come first, then clips, controllers
 * and sounds are read into one ContentRuleContext, and last the registered rules walk the authored
 * objects against it. The rules get that context as const and pass nothing to each other; they
 * only append to the problem list. Where content leaves a field out, several of them ask a
 * default-made object what value the game would use. RegisterContentRules has to run before
 * CheckContent, or none of the rules here take part.
 */
#include "game/content_rules.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "game/customers/customer.h"
#include "game/menus/main_menu_controller.h"
#include "game/player/item.h"
#include "game/quests/ac_quest_manager.h"
#include "game/quests/quest_data.h"
#include "game/shared/features.h"
#include "game/state/gameplay_manager.h"
#include "game/street/traffic_sound_on_trigger.h"
#include "game/tools/iuseable.h"
#include "game/tools/razor_trimmer.h"
#include "game/tools/rocket_bag.h"
#include "platform/animation/animation_library.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/text_files.h"
#include "platform/core/type_registry.h"
#include "platform/scene/content_rules.h"
#include "platform/scene/scene_loader.h"

namespace vr::game {

using Json = nlohmann::json;

namespace {

// The game needs its start-up scene, the menu at build index 1 and the gameplay scene.
constexpr int kRequiredScenes = 3;
constexpr const char* kMenuScene = "MainMenu";

// One default-made component per type, to ask what it is and what it holds when content is silent.
const Component* Prototype(const ComponentType* type) {
    // The map owns the prototypes for the rest of the process, so the raw pointers handed out stay
    // valid after the call.
    static std::map<const ComponentType*, std::unique_ptr<Component>> made;
    // A type without a create function has no prototype. Callers must take null to mean that
    // nothing is known about the type, not that content is wrong.
    if (!type || !type->create) return nullptr;
    // made[type] adds an empty slot on the first request and create() fills it; later requests for
    // the same type return the same object.
    auto& slot = made[type];
    if (!slot) slot = type->create();
    return slot.get();
}

// The dynamic_cast also matches base classes and interfaces, so asking for IUseable finds each
// tool class derived from it. A null prototype casts to null, so no check is needed before the
// call.
template <class T>
const T* PrototypeAs(const ComponentType* type) {
    return dynamic_cast<const T*>(Prototype(type));
}

// rfind with position 0 can only match at the very start, so the rest of the string is not
// searched: "Tool_Razor" gives 0 and true, "MyTool_Razor" gives npos and false.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A reference field as authored: a path, or {"path": ...}.
std::string RefPath(const Json& component, const char* field) {
    // An absent field, a value of another type and an object without a string "path" all come back
    // as "", so a caller cannot tell them apart and treats each as not set.
    auto it = component.find(field);
    if (it == component.end()) return "";
    if (it->is_string()) return it->get<std::string>();
    if (it->is_object() && it->contains("path") && (*it)["path"].is_string())
        return (*it)["path"].get<std::string>();
    return "";
}

// An enum value as authored, by name or by number; "" if it is neither.
template <class E>
std::string EnumValueName(const Json& value) {
    // A string is passed through without a look at the enum's names, so a misspelt name comes back
    // as written and fails later, when it is compared or looked up.
    if (value.is_string()) return value.get<std::string>();
    const auto& names = EnumNames<E>::names;
    if (value.is_number_integer()) {
        const long long i = value.get<long long>();
        // The range test has to come before the index. With three names, 2 gives the third, while
        // 3 and -1 fall through to "".
        if (i >= 0 && i < static_cast<long long>(names.size())) return std::string(names[size_t(i)]);
    }
    return "";
}

// Uses the enum value directly as an index into its names, with no range test. That suits the
// callers here, which pass the fields of default-made objects and not authored numbers.
std::string DefaultFeatureName(Features f) {
    return std::string(EnumNames<Features>::names[size_t(f)]);
}

// ---- tools -------------------------------------------------------------------------------------

void ToolRule(const ContentRuleContext& context, std::vector<std::string>& problems) {
    // A return inside the callback ends the check of this one object only; the walk goes on with
    // the next.
    context.ForEachObject([&](const ContentObject& o) {
        if (!StartsWith(o.templateName, "Tool_")) return;
        if (!o.FirstComponent("Item")) {
            problems.push_back(o.Where() + ": a tool template needs an Item on its root");
            return;
        }
        // One component that is an IUseable is enough. The question goes to the type's prototype,
        // since the authored JSON says nothing about base classes.
        for (auto& [json, type] : o.AllComponents())
            if (PrototypeAs<IUseable>(type)) return;
        problems.push_back(o.Where() + ": no tool component beside its Item");
    });
}

// ---- customers ---------------------------------------------------------------------------------

struct Vocabulary {
    // Holds bare pointers and copies no text, so the names must outlive the vocabulary. String
    // constants do.
    std::vector<const char*> states;
    std::vector<const char*> parameters;
};

// What the customer code plays and sets on its own animator.
const Vocabulary kCustomerVocabulary{
    {Customer::kWalking, Customer::kBreathingIdle, Customer::kHappyWalk, Customer::kSadWalk,
     Customer::kWaveHand, Customer::kChickenDance, Customer::kFaceLockState, Customer::kHorseFaceState,
     Customer::kDrunkMeterState, Customer::kHelmetState, Customer::kRocketBagState, Customer::kTalk,
     Customer::kInPain, Customer::kHitReaction},
    {Customer::kKnockOut, Customer::kHit}};

// Compares in one direction only: each wanted name must be in the controller, while further states
// and parameters there are fine. Each name not found gets its own problem, so one run lists them
// all. An Animator without a "controller" field is looked up as "" and reported under that name.
void CheckVocabulary(const ContentRuleContext& context, const ContentObject& where, const Json& animator,
                     const Vocabulary& wanted, std::vector<std::string>& problems) {
    const std::string controllerName = animator.value("controller", std::string());
    const std::string at = where.Where("Animator", "controller");
    const ContentController* controller = context.Controller(controllerName);
    if (!controller) {
        problems.push_back(at + ": no controller \"" + controllerName + "\" in animation/controllers/");
        return;
    }
    // LoadAnimation enters a controller it could not load with empty lists. Going on would report
    // all 14 customer states and both parameters as not there, 16 lines that hide the one real
    // cause.
    if (!controller->loaded) return;  // its own problems are reported with its file
    auto has = [](const std::vector<std::string>& list, const char* name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    for (const char* state : wanted.states)
        if (!has(controller->states, state))
            problems.push_back(at + ": controller \"" + controllerName + "\" (" + controller->file +
                               ") has no state \"" + state + "\", which the customer plays");
    for (const char* parameter : wanted.parameters)
        if (!has(controller->parameters, parameter))
            problems.push_back(at + ": controller \"" + controllerName + "\" (" + controller->file +
                               ") has no parameter \"" + parameter + "\", which the customer sets");
}

// The Animator at a Customer's reference field (razorAnim, trimmerAnim) must hold the state played there.
void CheckToolAnimator(const ContentRuleContext& context, const ContentObject& customer,
                       const Json& component, const char* field, const char* state,
                       std::vector<std::string>& problems) {
    const std::string path = RefPath(component, field);
    if (path.empty()) return;  // left out: the customer skips that animation
    const Json* target = context.FindBelow(customer, path);
    if (!target) return;  // a path to nowhere is the loader's to report
    // Works on a copy of the customer's entry, pointed at the object found below it, so that
    // FirstComponent searches that object and Where names its path. The fields not set here remain
    // the customer's.
    ContentObject at = customer;
    at.json = target;
    at.path = customer.path + "/" + path;
    // Builds a vocabulary of one state and no parameters, so the tool's Animator goes through the
    // same check as the customer's own. The temporary lives until the call returns.
    if (const Json* animator = at.FirstComponent("Animator"))
        CheckVocabulary(context, at, *animator, {{state}, {}}, problems);
    else
        problems.push_back(customer.Where("Customer", field) + ": no Animator on \"" + path + "\"");
}

void CustomerRule(const ContentRuleContext& context, std::vector<std::string>& problems) {
    context.ForEachObject([&](const ContentObject& o) {
        // The prefix decides what is meant to be a customer, not the component; otherwise a
        // template that lost its Customer would drop out of the rule unnoticed.
        if (!StartsWith(o.templateName, "Customer_")) return;
        const Json* customer = o.FirstComponent("Customer");
        if (!customer) problems.push_back(o.Where() + ": no Customer component on a customer template");
        const Json* animator = o.FirstComponent("Animator");
        // A template without a Customer still has its Animator checked, so both faults show in one
        // run. Only the razor and trimmer checks need the Customer, as they read its fields.
        if (!animator) {
            problems.push_back(o.Where() + ": no Animator on a customer template");
        } else {
            CheckVocabulary(context, o, *animator, kCustomerVocabulary, problems);
        }
        if (customer) {
            CheckToolAnimator(context, o, *customer, "razorAnim", Customer::kRazorAnimation, problems);
            CheckToolAnimator(context, o, *customer, "trimmerAnim", Customer::kTrimmerAnimation, problems);
        }
    });
}

// A manager whose queue can never fill leaves the door idle with nothing said.
void CustomerQueueRule(const ContentRuleContext& context, std::vector<std::string>& problems) {
    // Takes a full pass of its own before any manager is looked at, because a manager may come up
    // in the walk before the templates it names. Here the component counts and not the name
    // prefix: any template with a Customer may be queued.
    std::set<std::string> customerTemplates;
    context.ForEachObject([&](const ContentObject& o) {
        if (!o.templateName.empty() && o.FirstComponent("Customer")) customerTemplates.insert(o.templateName);
    });
    context.ForEachObject([&](const ContentObject& o) {
        for (const Json* manager : o.Components("CustomerManager")) {
            if (RefPath(*manager, "playerPosition").empty())
                problems.push_back(o.Where("CustomerManager", "playerPosition") +
                                   ": not set: customers have nowhere to stand");
            auto prefabs = manager->find("customerPrefabs");
            // Absent, not an array and empty all come to the same: nobody to spawn. With no
            // entries left to check, the loop moves on to the next manager on the object.
            if (prefabs == manager->end() || !prefabs->is_array() || prefabs->empty()) {
                problems.push_back(o.Where("CustomerManager", "customerPrefabs") +
                                   ": no customer templates: nobody will come to the door");
                continue;
            }
            for (size_t i = 0; i < prefabs->size(); ++i) {
                const Json& name = (*prefabs)[i];
                // is_string must come first, since get throws on any other type. Such an entry
                // falls through to the report, where dump prints it as authored: the number 7 in
                // second place reads "customerPrefabs[1]: 7 is not a template".
                if (name.is_string() && customerTemplates.count(name.get<std::string>())) continue;
                problems.push_back(o.Where("CustomerManager", "customerPrefabs[" + std::to_string(i) + "]") +
                                   ": " + name.dump() + " is not a template with a Customer component");
            }
        }
    });
}

// ---- sounds ------------------------------------------------------------------------------------

// A component field naming sounds: its authored value, or the component's own default.
struct SoundField {
    // The key looked up in the authored JSON, so it must match the authored spelling letter for
    // letter. If it did not, the lookup would miss and SoundRule would check the default instead
    // of what was written.
    const char* name;
    std::function<std::vector<std::string>(const Component&)> defaults;
};

// The fields may only be asked for defaults on a component for which applies is true: Field casts
// to a reference, and that throws std::bad_cast on a component of another class.
struct SoundFields {
    std::function<bool(const Component&)> applies;
    std::vector<SoundField> fields;
};

// This and the overload below give single names and lists the same shape, so Field and the table
// need not care which kind a member is.
std::vector<std::string> Names(const std::string& s) {
    return {s};
}
std::vector<std::string> Names(const std::vector<std::string>& v) {
    return v;
}

// T and M are deduced from the member pointer: T is the class that declares the member, and M
// picks the Names overload. The default is read from the prototype when asked for, not when the
// table is built.
template <class T, class M>
SoundField Field(const char* name, M T::*member) {
    return {name, [member](const Component& c) { return Names(dynamic_cast<const T&>(c).*member); }};
}

// Casts a pointer, not a reference, so a component of another class gives null and thus false
// instead of an exception.
template <class T>
std::function<bool(const Component&)> Is() {
    return [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
}

// Rows do not exclude each other: SoundRule uses each one that applies, so a component that is
// both an IUseable and of a class with its own row is checked for both sets. A new sound field on
// a component needs an entry here, or its names go unchecked.
const std::vector<SoundFields>& SoundFieldTable() {
    static const std::vector<SoundFields> table = {
        {Is<AudioSource>(), {Field("clipName", &AudioSource::clipName)}},
        {Is<Customer>(),
         {Field("hurtSounds", &Customer::hurtSounds), Field("ohNoSound", &Customer::ohNoSound),
          Field("razorCutSound", &Customer::razorCutSound),
          Field("trimmerCutSound", &Customer::trimmerCutSound)}},
        {Is<Item>(),
         {Field("throwFx", &Item::throwFx), Field("HitAiFx", &Item::HitAiFx),
          Field("DropSoundFx", &Item::DropSoundFx)}},
        {Is<IUseable>(),
         {Field("pickedResponse_Male", &IUseable::pickedResponse_Male),
          Field("UsedResponse_Male", &IUseable::UsedResponse_Male),
          Field("pickedResponse_Female", &IUseable::pickedResponse_Female),
          Field("UsedResponse_Female", &IUseable::UsedResponse_Female)}},
        {Is<Trimmer>(), {Field("pickSound", &Trimmer::pickSound), Field("dropSound", &Trimmer::dropSound)}},
        {Is<RocketBag>(),
         {Field("whoosh", &RocketBag::whoosh), Field("rocketEngine", &RocketBag::rocketEngine),
          Field("rocketflashed", &RocketBag::rocketflashed)}},
        {Is<GameplayManager>(),
         {Field("clickSoundClick", &GameplayManager::clickSoundClick),
          Field("punch1", &GameplayManager::punch1), Field("punch2", &GameplayManager::punch2),
          Field("coineReciveSound", &GameplayManager::coineReciveSound)}},
        {Is<MainMenuController>(),
         {{"clickSoundClick",
           [](const Component& c) {
               // The name is reached through a method and not a data member, so Field, which takes
               // a member pointer, cannot build this entry.
               return Names(dynamic_cast<const MainMenuController&>(c).clickSound());
           }}}},
        {Is<TrafficSoundOnTrigger>(), {Field("trafficSounds", &TrafficSoundOnTrigger::trafficSounds)}},
        {Is<AC_QuestManager>(),
         {Field("playfullCompletionSound", &AC_QuestManager::playfullCompletionSound),
          Field("crowdAplauseSound", &AC_QuestManager::crowdAplauseSound),
          Field("success", &AC_QuestManager::success), Field("wrong", &AC_QuestManager::wrong)}},
    };
    return table;
}

void SoundRule(const ContentRuleContext& context, std::vector<std::string>& problems) {
    context.ForEachObject([&](const ContentObject& o) {
        for (auto& [json, type] : o.AllComponents()) {
            const Component* prototype = Prototype(type);
            // Without a prototype there is no way to ask which rows apply, so such a component is
            // passed over even if it has a field with a listed name.
            if (!prototype) continue;
            for (const SoundFields& set : SoundFieldTable()) {
                if (!set.applies(*prototype)) continue;
                for (const SoundField& f : set.fields) {
                    std::vector<std::string> names;
                    auto authored = json->find(f.name);
                    // An authored value replaces the default completely, so the default is looked
                    // up only when the key is absent. A value that is neither string nor array
                    // leaves names empty and adds no problem here.
                    if (authored == json->end()) {
                        names = f.defaults(*prototype);
                    } else if (authored->is_string()) {
                        names = {authored->get<std::string>()};
                    } else if (authored->is_array()) {
                        for (const Json& n : *authored)
                            if (n.is_string()) names.push_back(n.get<std::string>());
                    }
                    // An empty name stands for no sound and is not looked up. For an authored
                    // ["a", "", 3] the number was already dropped above, "" is skipped here, and
                    // only "a" has to exist.
                    for (const std::string& name : names)
                        if (!name.empty() && !context.HasSound(name))
                            problems.push_back(o.Where(type->name, f.name) + ": no sound \"" + name +
                                               "\" in sounds/sounds.json");
                }
            }
        }
    });
}

// ---- clip events -------------------------------------------------------------------------------

bool AnswersOn(const ContentObject& o, const std::string& function) {
    // Operations with and without an argument are kept in separate tables, and a clip event may
    // name either kind, so both are searched.
    for (auto& [json, type] : o.AllComponents())
        if (type && (type->methods.count(function) || type->methodsWithArg.count(function))) return true;
    return false;
}

// A weaker question than AnswersOn: does any registered component type have the operation, on
// whatever object it may sit?
bool AnyTypeAnswers(const std::string& function) {
    for (auto& [name, type] : ComponentTypes::Get().All())
        if (type->methods.count(function) || type->methodsWithArg.count(function)) return true;
    return false;
}

// An event goes to the components beside the Animator playing the clip; a clip no authored
// Animator plays must at least name an operation some component type has.
void ClipEventRule(const ContentRuleContext& context, std::vector<std::string>& problems) {
    // Splits the clips between the two passes. One played by an authored Animator gets the strict
    // check against that object; the loop at the end gives the others the loose one and skips
    // these, so a bad event is not reported in two ways.
    std::set<std::string> played;
    context.ForEachObject([&](const ContentObject& o) {
        for (const Json* animator : o.Components("Animator")) {
            const ContentController* controller =
                context.Controller(animator->value("controller", std::string()));
            // The clips of a controller that is unknown or did not load are not marked as played,
            // so they still get the loose check unless another Animator plays them.
            if (!controller || !controller->loaded) continue;
            for (const std::string& clipName : controller->clips) {
                played.insert(clipName);
                auto clip = context.clips.find(clipName);
                // The controller names a clip with no entry in the context, so there are no events
                // to compare.
                if (clip == context.clips.end()) continue;
                for (const std::string& function : clip->second.eventFunctions)
                    if (!AnswersOn(o, function))
                        problems.push_back(o.Where("Animator", "controller") + ": clip \"" + clipName +
                                           "\" (" + clip->second.file + ") calls \"" + function +
                                           "\", which no component on the object has");
            }
        }
    });
    for (auto& [clipName, clip] : context.clips) {
        if (played.count(clipName)) continue;
        for (const std::string& function : clip.eventFunctions)
            if (!AnyTypeAnswers(function))
                problems.push_back(clip.file + ": event \"" + function +
                                   "\": no component type has that operation");
    }
}

// ---- quests ------------------------------------------------------------------------------------

// A pick-up or use quest can only finish if some tool on offer carries its feature.
void QuestRule(const ContentRuleContext& context, std::vector<std::string>& problems) {
    // Filled by a complete walk before any quest is read, since a tool template may come after the
    // quest manager. Names are stored, not numbers, so a feature authored as a number on the tool
    // matches the same one authored by name on the quest.
    std::set<std::string> toolFeatures;
    const std::string defaultFeature = DefaultFeatureName(Item{}.features);
    context.ForEachObject([&](const ContentObject& o) {
        if (!StartsWith(o.templateName, "Tool_")) return;
        if (const Json* item = o.FirstComponent("Item"))
            toolFeatures.insert(item->contains("features") ? EnumValueName<Features>((*item)["features"])
                                                           : defaultFeature);
    });
    const AC_QuestData defaults;
    const std::string defaultRequired = DefaultFeatureName(defaults.requiredItem);
    const auto& objectives = EnumNames<QuestObjectiveType>::names;
    const std::string pick(objectives[size_t(QuestObjectiveType::PickItem)]);
    const std::string use(objectives[size_t(QuestObjectiveType::UseItem)]);
    context.ForEachObject([&](const ContentObject& o) {
        for (const Json* manager : o.Components("AC_QuestManager")) {
            // With no "questPackages" field the fallback is an empty array and the loop does
            // nothing; a value of another type is left by the next line.
            const Json packages = manager->value("questPackages", Json::array());
            if (!packages.is_array()) continue;
            for (size_t p = 0; p < packages.size(); ++p) {
                // A package that is not an object becomes a null value, which fails the array test
                // and is skipped. It still takes up an index, so the positions in later messages
                // match the authored list.
                const Json quests =
                    packages[p].is_object() ? packages[p].value("quests", Json::array()) : Json();
                if (!quests.is_array()) continue;
                for (size_t q = 0; q < quests.size(); ++q) {
                    const Json& quest = quests[q];
                    if (!quest.is_object()) continue;
                    // A quest that names no objective counts as a pick-up quest and so needs a
                    // matching tool.
                    const std::string objective =
                        quest.contains("objectiveType")
                            ? EnumValueName<QuestObjectiveType>(quest["objectiveType"])
                            : pick;
                    if (objective != pick && objective != use) continue;
                    const std::string required = quest.contains("requiredItem")
                                                     ? EnumValueName<Features>(quest["requiredItem"])
                                                     : defaultRequired;
                    // The message gives the exact spot: the first quest of the second package
                    // reads questPackages[1].quests[0].requiredItem.
                    if (!toolFeatures.count(required))
                        problems.push_back(o.Where("AC_QuestManager", "questPackages[" + std::to_string(p) +
                                                                          "].quests[" + std::to_string(q) +
                                                                          "].requiredItem") +
                                           ": no Tool_ template's Item has the feature \"" + required + "\"");
                }
            }
        }
    });
}

// ---- loading what the rules look at ------------------------------------------------------------

// Clips first, since controllers name them; each file on its own so a problem names its file.
void LoadAnimation(const std::string& root, ContentRuleContext& context, std::vector<std::string>& problems) {
    // One library serves both folders, because a controller's states find their clips among those
    // added before it.
    AnimationLibrary library;
    const std::filesystem::path folder = std::filesystem::path(root) / "animation";
    for (const char* kind : {"clips", "controllers"}) {
        const bool clips = std::string(kind) == "clips";
        for (const std::string& fileName : JsonFileNames(folder / kind)) {
            const std::string file = std::string("animation/") + kind + "/" + fileName;
            std::string text;
            if (!ReadTextFile(folder / kind / fileName, text)) {
                problems.push_back(file + ": cannot be read");
                continue;
            }
            // Adding a file only says whether it worked, not which name it brought in, so the
            // names before and after are compared: {A, C} and then {A, B, C} leaves B.
            // set_difference needs both lists in sorted order, which ClipNames and ControllerNames
            // therefore have to keep.
            const std::vector<std::string> before = clips ? library.ClipNames() : library.ControllerNames();
            const bool added =
                clips ? library.AddClipText(text, file) : library.AddControllerText(text, file);
            const std::vector<std::string> after = clips ? library.ClipNames() : library.ControllerNames();
            std::vector<std::string> fresh;
            std::set_difference(after.begin(), after.end(), before.begin(), before.end(),
                                std::back_inserter(fresh));
            // A file that was accepted but brought no new name counts as failed too. A failed
            // controller is entered under its file name without the extension, marked as not
            // loaded, so CheckVocabulary stays quiet about it. A failed clip gets no entry.
            if (!added || fresh.empty()) {
                if (!clips)
                    context.controllers[std::filesystem::path(fileName).stem().string()] = {
                        file, false, {}, {}, {}};
                continue;
            }
            const std::string& name = fresh.front();
            if (clips) {
                ContentClip& c = context.clips[name];
                c.file = file;
                for (const AnimationEvent& e : library.Clip(name)->events)
                    c.eventFunctions.push_back(e.function);
            } else {
                ContentController& c = context.controllers[name];
                c.file = file;
                auto controller = library.Controller(name);
                for (const AnimatorParameter& p : controller->parameters) c.parameters.push_back(p.name);
                for (const AnimatorLayer& layer : controller->layers)
                    for (const AnimatorState& s : layer.states) {
                        c.states.push_back(s.name);
                        // A state may have no clip. Two states sharing one put its name in the
                        // list twice, so ClipEventRule can report the same event twice;
                        // CheckContent removes the repeat.
                        if (s.clip) c.clips.push_back(s.clip->name);
                    }
            }
        }
    }
    // The library gathers its complaints across all files, so they are copied once after both
    // folders. That is why a failed add in the loop reports nothing itself.
    for (const std::string& e : library.errors()) problems.push_back(e);
}

void LoadSounds(const std::string& root, ContentRuleContext& context, std::vector<std::string>& problems) {
    const std::string file = "sounds/sounds.json";
    std::string text, error;
    if (!ReadTextFile(std::filesystem::path(root) / file, text)) {
        problems.push_back(file + ": cannot be read");
        return;
    }
    Json doc;
    if (!ContentLibrary::Parse(text, file, doc, error)) {
        problems.push_back(error);
        return;
    }
    // Lives only for this call: the recipes are added for the problems this turns up, and the
    // rules later need nothing but the names.
    AudioClips clips;
    clips.AddRecipes(doc, file, problems);
    // A recipe with problems still counts as named: its own problems say what is wrong.
    if (doc.is_object())
        for (auto it = doc.begin(); it != doc.end(); ++it) context.sounds.insert(it.key());
}

void CheckBuildOrder(ContentLibrary& library, std::vector<std::string>& problems) {
    std::string orderError;
    auto order = library.BuildOrder(orderError);
    // Without a readable order there is nothing to count or index, so the checks below are left
    // out.
    if (!order) {
        problems.push_back(orderError);
        return;
    }
    const std::vector<std::string> names = library.SceneNames();
    const std::set<std::string> scenes(names.begin(), names.end());
    if (static_cast<int>(order->size()) < kRequiredScenes)
        problems.push_back("scenes/scenes.json: lists " + std::to_string(order->size()) +
                           " scenes, the game needs " + std::to_string(kRequiredScenes) +
                           " (start-up, menu, gameplay)");
    // The size test guards the index. A list with one scene gets only the count problem above, not
    // a second one about the menu.
    if (order->size() > 1 && (*order)[1] != kMenuScene)
        problems.push_back("scenes/scenes.json: build index 1 must be \"" + std::string(kMenuScene) +
                           "\", not \"" + (*order)[1] + "\"");
    for (size_t i = 0; i < order->size(); ++i)
        if (!scenes.count((*order)[i]))
            problems.push_back("scenes/scenes.json: build index " + std::to_string(i) + " names \"" +
                               (*order)[i] + "\", but scenes/" + (*order)[i] + ".json does not exist");
}

// Tries each stored scene and template, not only those the build order or a scene makes use of, so
// content nobody has placed yet is checked as well. A scene that cannot be read is reported and
// the rest still get their turn.
void CheckLoads(World& world, ContentLibrary& library, std::vector<std::string>& problems) {
    for (const std::string& name : library.SceneNames()) {
        std::string error;
        auto doc = library.Scene(name, error);
        if (!doc) {
            problems.push_back(error);
            continue;
        }
        // The "name" field may be left out. If present it must equal the name the scene is stored
        // under; a value that is not a string differs as well, and dump shows it as written.
        if (doc->json.is_object() && doc->json.contains("name") && doc->json["name"] != name)
            problems.push_back(doc->file + ": field \"name\": the scene is stored as \"" + name +
                               "\" but names itself " + doc->json["name"].dump());
        for (const std::string& e : CheckScene(world, library, *doc).errors) problems.push_back(e);
    }
    for (const std::string& name : library.TemplateNames())
        for (const std::string& e : CheckTemplate(world, library, name).errors) problems.push_back(e);
}

}  // namespace

// Only enters the rules under their labels. They do their work when CheckContent calls Run.
void RegisterContentRules() {
    ContentRules& rules = ContentRules::Get();
    rules.Add("clip events", ClipEventRule);
    rules.Add("customers", CustomerRule);
    rules.Add("customer queue", CustomerQueueRule);
    rules.Add("quests", QuestRule);
    rules.Add("sounds", SoundRule);
    rules.Add("tools", ToolRule);
}

// The order matters: the rules see the context as const, so controllers, clips, sounds and
// documents must all be in it before Run. Filled later, each Animator's controller would look
// unknown. An empty result means that no check found a problem.
std::vector<std::string> CheckContent(World& world, ContentLibrary& library) {
    std::vector<std::string> problems;
    CheckBuildOrder(library, problems);
    CheckLoads(world, library, problems);
    ContentRuleContext context(library);
    LoadAnimation(library.root(), context, problems);
    LoadSounds(library.root(), context, problems);
    context.CollectDocs();
    for (const std::string& p : ContentRules::Get().Run(context)) problems.push_back(p);

    // A broken template placed by several scenes is reported by each; say it once.
    std::vector<std::string> once;
    // insert(...).second is true only the first time a line is seen, so each line keeps its first
    // place: b, a, b becomes b, a. Returning the set itself would sort the problems and lose the
    // order of the checks.
    std::set<std::string> seen;
    for (const std::string& p : problems)
        if (seen.insert(p).second) once.push_back(p);
    return once;
}

}  // namespace vr::game
