// Object templates: instantiation, references by path, nested templates and overrides, wake order,
// faults and the cycle guard (fixtures under tests/platform/res/fixtures/Prefabs/).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ResFixture.h"
#include "platform/res/Prefab.h"

namespace lantern::test {
namespace {

// Builds object trees from template files or inline JSON and checks the finished tree, the order
// of Awake calls and the exact log lines. Each test starts from the fixture's empty scene, with
// the log and gWakes cleared, so rootCount, gWakes and log counts reflect only what the test
// itself did. Probe components carry the evidence: their fields show how references were bound,
// and the values they copy in Awake show what was already bound at that moment. Tests that trigger
// a second round of waking or logging clear the shared list first.
class PrefabTest : public ResFixture {};

// A null object gives null, just as an object without a Probe does, so a failed Find can be passed
// straight in.
Probe* ProbeOn(GameObject* o) {
    return o ? o->GetComponent<Probe>() : nullptr;
}

TEST_F(PrefabTest, InstantiatesATemplateWithReferencesByPath) {
    GameObject* parent = GameObject::Create("Hud");
    GameObject* panel = Prefab::Instantiate("Prefabs/Basic/Panel", parent);
    ASSERT_NE(panel, nullptr);
    // The streamed front() is evaluated only when the expectation fails, which is when the log has
    // at least one line; on an empty log it is never reached.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(panel->parent(), parent);
    EXPECT_EQ(panel->name(), "Panel");
    EXPECT_EQ(panel->tag(), "PanelTag");

    GameObject* body = panel->Find("Body");
    GameObject* exit = panel->Find("Body/ExitBtn");
    GameObject* picture = panel->Find("Body/Picture");
    ASSERT_TRUE(body && exit && picture);
    EXPECT_EQ(body->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_NEAR(body->localEulerZ(), 90.0f, 1e-3f);
    EXPECT_EQ(body->localScale(), glm::vec3(2, 3, 1)) << "a two-number scale keeps z at 1";
    EXPECT_EQ(picture->localPosition(), glm::vec3(0.5f, -0.5f, 0));
    EXPECT_EQ(exit->tag(), "Exit");

    auto* renderer = picture->GetComponent<SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->typeName(), "SpriteRenderer");
    EXPECT_EQ(renderer->sprite->name, "Fixture/Dot");
    EXPECT_EQ(renderer->sortingOrder, 3);
    // The expected alpha is a byte divided by 255: 128 / 255 is about 0.502, not exactly one half.
    EXPECT_FLOAT_EQ(renderer->color.a, 128.0f / 255.0f);

    Probe* p = ProbeOn(panel);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->typeName(), "Probe");
    EXPECT_EQ(p->target.get(), exit);
    EXPECT_EQ(p->peer.get(), ProbeOn(exit))
        << "a component reference is the first of its type there";
    // The size check is fatal because the lines below index up to items[3].
    ASSERT_EQ(p->items.size(), 4u);
    EXPECT_EQ(p->items[0].get(), exit);
    EXPECT_EQ(p->items[1].get(), panel) << "\".\" is the template root";
    EXPECT_EQ(p->items[2].get(), panel) << "\"\" is the template root";
    EXPECT_EQ(p->items[3].get(), body);
    EXPECT_EQ(p->renderer.get(), renderer);
    EXPECT_EQ(ProbeOn(exit)->target.get(), panel);
}

TEST_F(PrefabTest, EachCopyResolvesItsReferencesInsideItself) {
    GameObject* a = Prefab::Instantiate("Basic/Panel");
    GameObject* b = Prefab::Instantiate("Basic/Panel");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(ProbeOn(a)->target.get(), a->Find("Body/ExitBtn"));
    EXPECT_EQ(ProbeOn(b)->target.get(), b->Find("Body/ExitBtn"));
    // Both copies hold the same names, so a lookup by name across the whole scene could give both
    // the same object; differing targets show that the search starts at each copy's own root.
    EXPECT_NE(ProbeOn(a)->target.get(), ProbeOn(b)->target.get());
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(a->scene(), &engine->scenes().active());
}

TEST_F(PrefabTest, PathsWithOrWithoutThePrefabsRootNameTheSameFile) {
    // The resolved path carries the Prefabs/ prefix exactly once and no extension: a missing
    // prefix is added, a present one is kept, and a trailing .json is dropped.
    EXPECT_EQ(Prefab::ResolvePath("UI/NextChapterPanel"), "Prefabs/UI/NextChapterPanel");
    EXPECT_EQ(Prefab::ResolvePath("Prefabs/UI/DialogPanel"), "Prefabs/UI/DialogPanel");
    EXPECT_EQ(Prefab::ResolvePath("Prefabs/UI/DialogPanel.json"), "Prefabs/UI/DialogPanel");
    EXPECT_EQ(Prefab::ResolvePath("MiniGame/MiniGame7"), "Prefabs/MiniGame/MiniGame7");
    // The same three spellings must also work through Instantiate, not just as resolved text.
    for (const char* path : {"Basic/Button", "Prefabs/Basic/Button", "Prefabs/Basic/Button.json"}) {
        GameObject* o = Prefab::Instantiate(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_EQ(o->name(), "Button");
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PrefabTest, LoadTellsWhetherATemplateExistsAndCachesTheParse) {
    auto a = Prefab::Load("Basic/Button");
    ASSERT_NE(a, nullptr);
    // The two calls spell the path differently yet must give the same pointer, so the cache has to
    // be keyed by the resolved path.
    EXPECT_EQ(a, Prefab::Load("Prefabs/Basic/Button")) << "parsed once";
    EXPECT_EQ((*a)["name"], "Button");
    EXPECT_EQ(Prefab::Load("Basic/NoSuchTemplate"), nullptr);
    EXPECT_FALSE(Prefab::Exists("Basic/NoSuchTemplate"));
    EXPECT_TRUE(Prefab::Exists("Basic/Dialog"));
    EXPECT_TRUE(log.Lines().empty()) << "a missing template is not a fault for Load";
    // Zero is the right count because the fixture's "Test" scene is built by an empty builder.
    EXPECT_EQ(engine->scenes().active().rootCount(), 0) << "Load instantiates nothing";
}

TEST_F(PrefabTest, AMissingTemplateGivesNullAndOneLogLine) {
    GameObject* o = Prefab::Instantiate("UI/NoSuchPanel", GameObject::Create("Hud"));
    EXPECT_EQ(o, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    // The message names the resolved path, with the prefix the caller left out.
    EXPECT_EQ(log.Lines()[0], "template missing: Prefabs/UI/NoSuchPanel");
    EXPECT_EQ(engine->scenes().active().Find("Hud")->childCount(), 0);
}

TEST_F(PrefabTest, ATemplateThatDoesNotParseGivesNullAndOneLogLine) {
    EXPECT_EQ(Prefab::Instantiate("Faults/Broken"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    // rfind with start position 0 can match only at the beginning, so this is a prefix check; the
    // wording after the bracket is left open.
    EXPECT_EQ(log.Lines()[0].rfind("template unreadable: Prefabs/Faults/Broken (", 0), 0u)
        << log.Lines()[0];
}

TEST_F(PrefabTest, NestedTemplatesWithOverrides) {
    GameObject* dialog = Prefab::Instantiate("Basic/Dialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    GameObject* ok = dialog->Find("Ok");
    GameObject* cancel = dialog->Find("Cancel");
    ASSERT_TRUE(ok && cancel) << "the nested roots take the node's name";
    EXPECT_EQ(ok->localPosition(), glm::vec3(-1, 0, 0));
    EXPECT_EQ(ok->tag(), "Confirm") << "\".\" overrides the nested root";
    EXPECT_FALSE(cancel->activeSelf());

    // The nested template's own references resolve inside its copy.
    EXPECT_EQ(ProbeOn(ok)->target.get(), ok->Find("Label"));
    EXPECT_EQ(ProbeOn(cancel)->target.get(), cancel->Find("Label"));
    // The nested Label points back at its own root, which is the object now called Cancel, so
    // renaming a nested root must not disturb references to it.
    EXPECT_EQ(ProbeOn(cancel->Find("Label"))->target.get(), cancel);
    // Cancel's label keeps 7 while Ok's label below has 42: an override changes one copy and
    // leaves the template and its other copies alone.
    EXPECT_EQ(ProbeOn(cancel->Find("Label"))->answer, 7);

    // Overrides bind over the nested fields, with paths from the outer root.
    Probe* okLabel = ProbeOn(ok->Find("Label"));
    EXPECT_EQ(okLabel->id, "label") << "fields not overridden keep the template's value";
    EXPECT_EQ(okLabel->answer, 42);
    EXPECT_EQ(okLabel->target.get(), cancel);
    EXPECT_EQ(ok->Find("Label")->localPosition(), glm::vec3(0, 0.25f, 0));
    EXPECT_EQ(ok->Find("Label")->GetComponents<Probe>().size(), 1u)
        << "an override adds no component";

    // Components and children given on the nesting node are added to the nested root.
    ASSERT_NE(cancel->GetComponent<Sibling>(), nullptr);
    EXPECT_EQ(cancel->GetComponent<Sibling>()->value, 9);
    EXPECT_NE(cancel->Find("Extra"), nullptr);
    // The nested template's own child keeps index 0, so children given on the nesting node come
    // after it.
    EXPECT_EQ(cancel->GetChild(0)->name(), "Label");

    // The outer template reaches into the nested copies.
    Probe* top = ProbeOn(dialog);
    EXPECT_EQ(top->target.get(), ok->Find("Label"));
    EXPECT_EQ(top->peer.get(), ProbeOn(cancel));
    ASSERT_EQ(top->items.size(), 3u);
    EXPECT_EQ(top->items[1].get(), cancel);
}

TEST_F(PrefabTest, ATemplateMayBeAVariantOfAnother) {
    GameObject* big = Prefab::Instantiate("Basic/BigButton");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(big->name(), "BigButton");
    EXPECT_EQ(big->localScale(), glm::vec3(2.0f));
    // References between the root and Label work in both directions although the root has a new
    // name, because they are resolved by position in the copy and not by the root's name.
    EXPECT_EQ(ProbeOn(big)->target.get(), big->Find("Label"));
    EXPECT_EQ(ProbeOn(big->Find("Label"))->target.get(), big);
    EXPECT_EQ(ProbeOn(big->Find("Label"))->answer, 7);
    EXPECT_NE(big->Find("Label/Icon"), nullptr) << "overrides may add children";
}

TEST_F(PrefabTest, AwakeSeesBoundReferencesAndSiblingsAndWakesParentFirstInChildOrder) {
    GameObject* root = Prefab::Instantiate("Life/Wake");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    // Waking goes depth first: root, then A and its child A1, then C. B and B1 are absent because
    // B is inactive, and comparing the whole list also catches an extra or repeated wake.
    EXPECT_EQ(gWakes, (std::vector<std::string>{"root", "a", "a1", "c"}));
    EXPECT_EQ(ProbeOn(root)->targetAtAwake, "A1");
    // Root wakes before A, so reading A's id here works only if binding is finished for the whole
    // tree before the first Awake runs.
    EXPECT_EQ(ProbeOn(root)->peerAtAwake, "a") << "peer fields are bound before anything wakes";
    EXPECT_EQ(ProbeOn(root->Find("A"))->siblingAtAwake, 5)
        << "a later sibling's fields are bound too";
    EXPECT_EQ(ProbeOn(root->Find("A/A1"))->targetAtAwake, "B1")
        << "references into inactive nodes resolve";
    Probe* c = ProbeOn(root->Find("C"));
    // Waking depends on the object being active, not on the component being enabled.
    EXPECT_TRUE(c->woke) << "a disabled component still wakes on an active object";
    EXPECT_FALSE(c->enabled());
}

TEST_F(PrefabTest, InactiveNodesWakeWhenFirstActivated) {
    GameObject* root = Prefab::Instantiate("Life/Wake");
    ASSERT_NE(root, nullptr);
    GameObject* b = root->Find("B");
    EXPECT_FALSE(ProbeOn(b)->woke);
    EXPECT_FALSE(ProbeOn(b->Find("B1"))->woke);
    // Clearing drops the wakes from instantiation, so the list below holds only what SetActive
    // caused.
    gWakes.clear();
    b->SetActive(true);
    EXPECT_EQ(gWakes, (std::vector<std::string>{"b", "b1"}));
}

TEST_F(PrefabTest, NothingWakesUnderAnInactiveParent) {
    GameObject* parent = GameObject::Create("Closed");
    // The parent has to be closed before the template is instantiated under it; otherwise the tree
    // would wake during Instantiate.
    parent->SetActive(false);
    GameObject* root = Prefab::Instantiate("Life/Wake", parent);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(gWakes.empty());
    parent->SetActive(true);
    // The delayed wake follows the same order as a direct one, and B's branch still stays out
    // because B itself is inactive.
    EXPECT_EQ(gWakes, (std::vector<std::string>{"root", "a", "a1", "c"}));
}

TEST_F(PrefabTest, NestedDisabledNodesWakeWhenActivated) {
    GameObject* dialog = Prefab::Instantiate("Basic/Dialog");
    ASSERT_NE(dialog, nullptr);
    // Only one button and label pair wakes here, the one under Ok; the pair under Cancel waits
    // until Cancel is activated below.
    EXPECT_EQ(gWakes, (std::vector<std::string>{"dialog", "button", "label"}));
    gWakes.clear();
    dialog->Find("Cancel")->SetActive(true);
    EXPECT_EQ(gWakes, (std::vector<std::string>{"button", "label"}));
}

TEST_F(PrefabTest, EachFaultIsLoggedAndSkipped) {
    GameObject* f = Prefab::Instantiate("Faults/Everything");
    ASSERT_NE(f, nullptr) << "faults never stop the instantiation";
    // Each line gives the template's path, then the object's path from the root, then the field or
    // key where there is one. List entries carry their index, as in items[1], and a node that is
    // not an object is shown under the name GameObject.
    const char* expected[] = {
        "Prefabs/Faults/Everything: F: unknown component type \"NoSuchComponent\"",
        "Prefabs/Faults/Everything: F: Probe.nosuchfield: unknown field",
        "Prefabs/Faults/Everything: F: Probe.answer: expected a whole number, got string \"seven\"",
        "Prefabs/Faults/Everything: F: Probe.target: no object at \"Missing/Path\"",
        "Prefabs/Faults/Everything: F: Probe.items[1]: no object at \"Nope\"",
        "Prefabs/Faults/Everything: F: Probe.items[2]: expected a path",
        "Prefabs/Faults/Everything: F: Probe.peer: no Probe on the object at that path",
        "Prefabs/Faults/Everything: F: Probe.self: expected a path",
        "Prefabs/Faults/Everything: F: a component must be an object with a \"type\"",
        "Prefabs/Faults/Everything: F/Ghost: nested template missing: Prefabs/Faults/DoesNotExist",
        "Prefabs/Faults/Everything: F/Typo: chidren: unknown key",
        "Prefabs/Faults/Everything: F/GameObject: a node must be an object, got string",
        "Prefabs/Faults/Everything: F/Btn: override target not found: \"Nope\"",
        "Prefabs/Faults/Everything: F/Btn/Label: override: no Sibling on this object",
    };
    for (const char* line : expected) EXPECT_EQ(log.Count(line), 1) << line;
    // Together with the loop above, the total rules out unexpected messages: every expected line
    // occurs once and nothing else was logged. The order is not checked. The lambda runs only on
    // failure and prints the whole log.
    EXPECT_EQ(log.Lines().size(), std::size(expected)) << [&] {
        std::string all;
        for (const auto& l : log.Lines()) all += l + "\n";
        return all;
    }();

    // What could be built is there; bad fields stay as they were.
    Probe* p = ProbeOn(f);
    ASSERT_NE(p, nullptr);
    // Asking for the base type Component counts components of every type, so the unknown type and
    // the malformed entry are shown to have added nothing.
    EXPECT_EQ(f->GetComponents<Component>().size(), 1u);
    EXPECT_EQ(p->id, "f");
    // 0 is the default in Probe; the string "seven" is refused and leaves it in place.
    EXPECT_EQ(p->answer, 0);
    EXPECT_FALSE(p->target);
    EXPECT_FALSE(p->peer);
    // Bad entries keep their place as empty references, so the list stays at 3 and the indexes of
    // good entries do not shift.
    ASSERT_EQ(p->items.size(), 3u);
    EXPECT_EQ(p->items[0].get(), f->Find("Kid"));
    EXPECT_FALSE(p->items[1]);
    EXPECT_FALSE(p->items[2]);
    // An unknown key costs only that key and the node is still built, while a node whose nested
    // template is missing, like Ghost, is dropped as a whole.
    EXPECT_NE(f->Find("Typo"), nullptr);
    EXPECT_EQ(f->Find("Ghost"), nullptr);
    EXPECT_NE(f->Find("Btn/Label"), nullptr);
    EXPECT_TRUE(p->woke);
}

TEST_F(PrefabTest, ATemplateThatIncludesItselfIsCutOff) {
    GameObject* a = Prefab::Instantiate("Cycle/A");
    ASSERT_NE(a, nullptr);
    // The cut falls on the node that would open A a second time: B is built with its Leaf, and
    // only BackToA is left out.
    EXPECT_NE(a->Find("B/Leaf"), nullptr);
    EXPECT_EQ(a->Find("B/BackToA"), nullptr);
    // The message lists the chain of open templates, ending with the one that repeats: A > B > A.
    EXPECT_EQ(log.Count("Prefabs/Cycle/B: B/BackToA: template includes itself: Prefabs/Cycle/A > "
                        "Prefabs/Cycle/B > "
                        "Prefabs/Cycle/A"),
              1)
        << (log.Lines().empty() ? "" : log.Lines()[0]);
    EXPECT_EQ(log.Lines().size(), 1u);

    // The second half counts its own messages, so those from the A and B cycle have to go first.
    log.Clear();
    GameObject* self = Prefab::Instantiate("Cycle/Self");
    ASSERT_NE(self, nullptr);
    EXPECT_EQ(self->childCount(), 1);
    EXPECT_EQ(log.Count("template includes itself: Prefabs/Cycle/Self > Prefabs/Cycle/Self"), 1);
}

TEST_F(PrefabTest, EqualMaterialsAreSharedWithinOneInstantiationOnly) {
    auto node = nlohmann::json::parse(R"({"name": "Pair", "children": [
        {"name": "L", "components": [{"type": "SpriteRenderer", "material": {"shader": "Fog", "floats": {"_A": 1}}}]},
        {"name": "R", "components": [{"type": "SpriteRenderer", "material": {"shader": "Fog", "floats": {"_A": 1}}}]}]})");
    // Both calls use the same JSON, so the material descriptions are equal and only the call
    // differs.
    GameObject* first = Prefab::InstantiateJson(node, nullptr, "pair");
    GameObject* second = Prefab::InstantiateJson(node, nullptr, "pair");
    ASSERT_TRUE(first && second);
    auto m1 = first->Find("L")->GetComponent<SpriteRenderer>()->sharedMaterial();
    // Without this check two null materials would compare equal in the next line and pass as
    // shared.
    ASSERT_TRUE(m1);
    EXPECT_EQ(m1, first->Find("R")->GetComponent<SpriteRenderer>()->sharedMaterial());
    // Sharing ends with the call, so changing a material in one instance does not alter another
    // instance made from the same template.
    EXPECT_NE(m1, second->Find("L")->GetComponent<SpriteRenderer>()->sharedMaterial());
    EXPECT_FLOAT_EQ(m1->GetFloat("_A"), 1.0f);
}

// A component whose Awake instantiates another template: the inner one wakes at once, in full.
class Spawner : public Component {
public:
    GameObject* spawned = nullptr;
    bool innerWokeDuringAwake = false;
    // Runs while the outer instantiation is still waking its objects, so the inner Instantiate
    // must do its own binding and waking without disturbing the outer one. The flag is read before
    // Awake returns, which tells an immediate wake from one put off until the outer call ends.
    void Awake() override {
        spawned = Prefab::Instantiate("Basic/Button", gameObject());
        innerWokeDuringAwake = spawned && spawned->GetComponent<Probe>()->woke;
    }
};
// The test below names this type in JSON, so it has to be registered under that name.
LANTERN_COMPONENT(Spawner)

TEST_F(PrefabTest, InstantiatingFromAwakeWorks) {
    GameObject* o = Prefab::InstantiateJson(
        nlohmann::json::parse(R"({"name": "S", "components": [{"type": "Spawner"}]})"));
    ASSERT_NE(o, nullptr);
    auto* s = o->GetComponent<Spawner>();
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_TRUE(s->innerWokeDuringAwake);
    EXPECT_EQ(ProbeOn(s->spawned)->target.get(), s->spawned->Find("Label"));
}

TEST_F(PrefabTest, StartAndUpdateFollowOnTheNextFrame) {
    // Counter is added by its C++ type and never named in a template, so it needs no registration.
    class Counter : public Component {
    public:
        int updates = 0;
        void Update() override { ++updates; }
    };
    GameObject* root = Prefab::Instantiate("Basic/Button");
    auto* counter = root->AddComponent<Counter>();
    Frame();
    // Exactly 1 shows that adding the component does not call Update by itself and that one frame
    // calls it once.
    EXPECT_EQ(counter->updates, 1);
    EXPECT_TRUE(ProbeOn(root)->woke);
}

}  // namespace
}  // namespace lantern::test
