// AudioSource in object templates: registered by name with its bindable fields.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/res/Prefab.h"
#include "support/EngineFixture.h"

namespace lantern::test {
namespace {

// Builds audio players from JSON object templates inside a running engine and reads back what
// their fields became. The template names the component type, the registry supplies that type and
// its fields by name, and the values are bound before the component wakes, so that playing on
// waking already has its clip. Loaded clips stay in a cache that outlives the engine, so the
// fixture clears it before the engine's own teardown.
class AudioRegistrationTest : public EngineFixture {
protected:
    void TearDown() override {
        AudioClip::ClearCache();
        EngineFixture::TearDown();
    }
};

TEST_F(AudioRegistrationTest, RegisteredWithItsFields) {
    const ComponentType* type = ComponentRegistry::Find("AudioSource");
    ASSERT_NE(type, nullptr);
    // These names are the keys that templates use, so renaming a field in the registry breaks the
    // templates that set it.
    for (const char* field : {"clip", "loop", "volume", "playOnAwake", "group"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
}

TEST_F(AudioRegistrationTest, TemplateFillsFieldsAndPlaysOnAwake) {
    auto node = nlohmann::json::parse(R"({
        "name": "Music",
        "components": [{"type": "AudioSource", "clip": "Audio/Test/beeps", "loop": true,
                        "volume": 0.5, "playOnAwake": true, "group": "BGM"}]
    })");
    GameObject* o = Prefab::InstantiateJson(node, nullptr, "test");
    ASSERT_NE(o, nullptr);
    auto* s = o->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clipPath(), "Audio/Test/beeps");
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->volume(), 0.5f);
    EXPECT_TRUE(s->playOnAwake());
    EXPECT_EQ(s->outputGroup(), "BGM");
    EXPECT_TRUE(s->isPlaying());  // fields were bound before it woke
    engine->audio()->mixer().SetFloat("BGMVolume", -20.0f);
    Frame();
    // The player's own volume 0.5 times the group's gain of 0.1 at -20 dB gives 0.05, read after a
    // frame has run.
    EXPECT_NEAR(s->effectiveVolume(), 0.05f, 1e-6);
    // The streamed first line is evaluated only if the check fails, so an empty log is not
    // indexed.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0];
}

TEST_F(AudioRegistrationTest, DefaultsAndAMissingClip) {
    // Sets just the clip, so the other fields show their defaults. The missing clip leaves a null
    // clip and one log line, but the component is still created.
    auto node = nlohmann::json::parse(R"({
        "components": [{"type": "AudioSource", "clip": "Audio/SE/没有这个"}]
    })");
    GameObject* o = Prefab::InstantiateJson(node, nullptr, "test");
    auto* s = o->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip(), nullptr);
    EXPECT_FALSE(s->loop());
    EXPECT_EQ(s->volume(), 1.0f);
    EXPECT_FALSE(s->playOnAwake());
    EXPECT_EQ(s->outputGroup(), "Master");
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Count("audio clip missing: Audio/SE/没有这个"), 1);
}

}  // namespace
}  // namespace lantern::test
