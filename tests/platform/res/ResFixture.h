// Components and an engine for the template and scene-file tests: the engine's assets folder is
// tests/platform/res/fixtures.
#pragma once

#include <string>
#include <vector>

#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "support/EngineFixture.h"

namespace lantern::test {

// Every Probe's Awake, in order: "<id>".
extern std::vector<std::string> gWakes;

class Sibling : public Component {
public:
    int value = -1;
    static void Bind(FieldBinder<Sibling>& b) { b.Field("value", &Sibling::value); }
};

// Records what it could see when it woke.
class Probe : public Component {
public:
    std::string id;
    Ref<GameObject> target;
    Ref<Probe> peer;
    std::vector<Ref<GameObject>> items;
    Ref<SpriteRenderer> renderer;
    Ref<GameObject> self;
    int answer = 0;

    bool woke = false;
    std::string targetAtAwake;  // name of `target` when Awake ran ("" if empty)
    std::string peerAtAwake;    // `peer->id` when Awake ran
    int siblingAtAwake = -2;    // value of a Sibling on the same object (-2: none)

    void Awake() override {
        woke = true;
        gWakes.push_back(id);
        targetAtAwake = target ? target->name() : "";
        peerAtAwake = peer ? peer->id : "";
        if (auto* s = gameObject()->GetComponent<Sibling>()) siblingAtAwake = s->value;
    }

    static void Bind(FieldBinder<Probe>& b) {
        b.Field("id", &Probe::id);
        b.Field("target", &Probe::target);
        b.Field("peer", &Probe::peer);
        b.Field("items", &Probe::items);
        b.Field("renderer", &Probe::renderer);
        b.Field("self", &Probe::self);
        b.Field("answer", &Probe::answer);
    }
};

class ResFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine.reset();
        Engine::Options options;
        options.headless = true;
        options.assetsDir = LANTERN_SOURCE_DIR "/tests/platform/res/fixtures";
        engine = std::make_unique<Engine>(options);
        engine->scenes().RegisterBuilder("Test", [](Scene&) {});
        engine->scenes().LoadSceneNow("Test");
        SpriteAtlas::ClearCache();
        gWakes.clear();
        log.Clear();
    }
    void TearDown() override {
        SpriteAtlas::ClearCache();
        EngineFixture::TearDown();
    }
};

}  // namespace lantern::test
