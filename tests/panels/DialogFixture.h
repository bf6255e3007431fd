// The event engine's fixture with dialog lines and groups of a test's own, and the dialog panels
// the scene shows: the ground of the dialog panel's tests.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "events/EventFixture.h"
#include "panels/DialogPanel.h"
#include "platform/app/Engine.h"

namespace lantern::test {

class DialogFixture : public EventFixture {
protected:
    void AddLine(int index, const std::string& text, const std::string& name = "",
                 const std::string& audio = "") {
        DialogData d;
        d.index = index;
        d.text = text;
        d.name = name;
        d.audio = audio;
        Add(d);
    }
    DialogGroup& AddGroup(int index, std::vector<int> lines, bool enforce = false) {
        DialogGroup g;
        g.index = index;
        g.dialogList = std::move(lines);
        g.isEnforce = enforce;
        Add(g);
        return res().dialogGroupList.back();
    }
    // The live panels of the scene (under the HUD when there is one), oldest first.
    std::vector<DialogPanel*> Panels() const {
        std::vector<DialogPanel*> all, out;
        for (const auto& root : engine->scenes().active().roots())
            root->GetComponentsInChildren<DialogPanel>(all);
        for (DialogPanel* panel : all)
            if (!panel->gameObject()->IsDestroyPending()) out.push_back(panel);
        return out;
    }
    DialogPanel* Open(int group) {
        events->SetDialogGroup(group);
        auto panels = Panels();
        return panels.empty() ? nullptr : panels.back();
    }
};

}  // namespace lantern::test
