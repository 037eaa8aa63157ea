/*
 * Hooks pass through Note into the journal, and tests compare its joined text. Updates are noted
 * only when logUpdates is set, so stepping does not flood the text.
 */
#pragma once
// A component that writes each hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace vrtest {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    std::string Joined() const {
        std::string out;
        for (auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

class Recorder : public vr::Component {
public:
    explicit Recorder(Journal* j, std::string tag = "") : journal(j), id(std::move(tag)) {}
    // Not owned: it must outlive the component, whose destroy hook still writes to it.
    Journal* journal;
    std::string id;
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override {
        if (logUpdates) Note("update");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    bool logUpdates = false;

private:
    // With id "c" the entry is "c:awake", with an empty id plain "awake".
    void Note(const std::string& what) { journal->Add(id.empty() ? what : id + ":" + what); }
};

}  // namespace vrtest
