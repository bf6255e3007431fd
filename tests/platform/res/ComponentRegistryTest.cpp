// The component registry: registration, class names, and every field type as a table of JSON
// forms, plus the faults each reader reports.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "ResFixture.h"
#include "platform/render/Camera.h"

namespace lantern::test {

// Registers probe components by name during static initialisation, creates them through
// ComponentRegistry::Add and fills them from JSON through ComponentRegistry::Bind, whose result is
// the number of faults. Each probe with fields lists its keys in a static Bind on a FieldBinder.
// The fixture builds a small object tree so that paths in the JSON have something to reach. Two
// tables then run accepted and rejected forms, each row on a newly added AllFields, so that no
// value carries over from the row before.
enum class Mood { Calm = 0, Sad = 1, Angry = 2 };

// Holds one member for each kind of value the binder reads. The starting values matter: the fault
// cases compare against them to show that a rejected value left its member alone. customSeen and
// setterCalls are not bound as fields; they record what the custom reader and the setter did.
class AllFields : public Component {
public:
    bool b = false;
    int i = 0;
    unsigned u = 0;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    glm::vec2 v2{0.0f};
    glm::vec3 v3{0.0f};
    glm::vec4 v4{0.0f};
    // Starts fully clear, which none of the accepted colour cases produces, so an unread colour
    // cannot pass for a read one.
    Color c = Color::Clear();
    SpritePtr sprite;
    std::shared_ptr<Texture> texture;
    MaterialPtr material;
    Ref<GameObject> obj;
    Ref<SpriteRenderer> renderer;
    // Accepts a component of any class: the path "Kid" is expected to give the SpriteRenderer
    // there.
    Ref<Component> anyComp;
    Mood mood = Mood::Calm;
    std::vector<int> ints;
    std::vector<Color> colors;
    std::vector<Ref<GameObject>> objs;
    std::vector<std::vector<float>> grid;
    std::string customSeen;
    int setterCalls = 0;

    static void Bind(FieldBinder<AllFields>& b) {
        // The strings are the JSON keys, and fault messages repeat them after the class name, as
        // in "AllFields.b". A new member needs an entry here, or its key is reported as an unknown
        // field.
        b.Field("b", &AllFields::b)
            .Field("i", &AllFields::i)
            .Field("u", &AllFields::u)
            .Field("f", &AllFields::f)
            .Field("d", &AllFields::d)
            .Field("s", &AllFields::s)
            .Field("v2", &AllFields::v2)
            .Field("v3", &AllFields::v3)
            .Field("v4", &AllFields::v4)
            .Field("c", &AllFields::c)
            .Field("sprite", &AllFields::sprite)
            .Field("texture", &AllFields::texture)
            .Field("material", &AllFields::material)
            .Field("obj", &AllFields::obj)
            .Field("renderer", &AllFields::renderer)
            .Field("anyComp", &AllFields::anyComp)
            .Field("mood", &AllFields::mood)
            .Field("ints", &AllFields::ints)
            .Field("colors", &AllFields::colors)
            .Field("objs", &AllFields::objs)
            .Field("grid", &AllFields::grid);
        // A custom reader gets the raw JSON value. dump() writes it without spaces, so {"a": 1} is
        // recorded as {"a":1}.
        b.Custom("custom", [](AllFields& self, const nlohmann::json& j, BindContext&) {
            self.customSeen = j.dump();
        });
        // The value is converted to int first and then handed to the setter. Multiplying by ten
        // tells this route from a plain write to i: 4 must arrive as 40.
        b.Property<int>("viaSetter", [](AllFields& self, int v) {
            self.i = v * 10;
            self.setterCalls++;
        });
    }
};
LANTERN_COMPONENT(AllFields)

// A class with an Extra hook reads keys no field claims.
class Animated : public Component {
public:
    float speed = 1.0f;
    std::vector<std::string> states;
    static void Bind(FieldBinder<Animated>& b) {
        b.Field("speed", &Animated::speed);
        // The hook is given the JSON object and picks out its own key. An object without a
        // controller is no fault, and one with a valid controller binds with a count of 0, so the
        // key is not reported as unknown.
        b.Extra([](Animated& self, const nlohmann::json& object, BindContext& ctx) {
            if (auto it = object.find("controller"); it != object.end()) {
                // The const operator[] used below requires the key to exist, so a controller of
                // the wrong form has to be reported and left here.
                if (!it->is_object() || !it->contains("states")) {
                    ctx.Fault("controller needs states");
                    return;
                }
                // Names are appended, so binding the same component again adds to the list instead
                // of replacing it. An entry that is not text makes get throw.
                for (const auto& s : (*it)["states"]) self.states.push_back(s.get<std::string>());
            }
        });
    }
};
LANTERN_COMPONENT(Animated)

// A subclass pulls in its base's fields.
class DerivedProbe : public Probe {
public:
    float extra = 0.0f;
    static void Bind(FieldBinder<DerivedProbe>& b) {
        // Brings in the keys bound by Probe, such as id and target, so that one JSON object can
        // set base and derived members together.
        b.Inherit<Probe>();
        b.Field("extra", &DerivedProbe::extra);
    }
};
LANTERN_COMPONENT(DerivedProbe)

// No Bind at all, and a namespaced registration.
class Bare : public Component {};
// The qualified name is registered without its namespace, so the class is found as "Bare". The
// line after it gives the same class a second name, and an instance created by that name reports
// the alias as its type.
LANTERN_COMPONENT(lantern::test::Bare)
LANTERN_COMPONENT_NAMED(Bare, "BareAlias")

// Priorities: a stand-in never replaces a normal registration, in either order.
class First : public Component {};
// Registered only as a fallback, under names that First takes too, so a cast of the created object
// shows which registration won.
class Second : public Component {};
// Initialisers in one source file run from top to bottom, and the test depends on that:
// "PriorityA" gets its normal registration first and its fallback second, while "PriorityB" gets
// them the other way round.
const bool kDupA = ComponentRegistry::Register<First>("PriorityA");
// The empty binder is there to reach the priority argument behind it; Second has no fields to
// bind.
const bool kDupB = ComponentRegistry::Register<Second>(
    "PriorityA", [](FieldBinder<Second>&) {}, ComponentRegistry::Priority::Fallback);
const bool kDupC = ComponentRegistry::Register<Second>(
    "PriorityB", [](FieldBinder<Second>&) {}, ComponentRegistry::Priority::Fallback);
const bool kDupD = ComponentRegistry::Register<First>("PriorityB");

namespace {

// The members are public because the check functions in the tables reach them through a pointer to
// this class, which protected access would not allow.
class ComponentRegistryTest : public ResFixture {
public:
    void SetUp() override {
        ResFixture::SetUp();
        // Builds R with the children Kid and Holder, and Grand under Kid. Kid has a SpriteRenderer
        // and Grand is given none, which the case for a missing component relies on.
        root = GameObject::Create("R");
        kid = GameObject::Create("Kid", root);
        grand = GameObject::Create("Grand", kid);
        kidRenderer = kid->AddComponent<SpriteRenderer>();
        holder = GameObject::Create("Holder", root);
        // The cast is unchecked and rests on the name being registered for exactly this class. A
        // null result stays null, and the first test asserts against it.
        fields = static_cast<AllFields*>(ComponentRegistry::Add(*holder, "AllFields"));
    }
    // Returns the number of faults. Object paths in the text start at root, not at the holder that
    // carries the component, and "fields" is the source label that opens each logged line. Text
    // that is not valid JSON makes parse throw.
    int Bind(const std::string& text) {
        return ComponentRegistry::Bind(*fields, nlohmann::json::parse(text), root, "fields");
    }

    GameObject* root = nullptr;
    GameObject* kid = nullptr;
    GameObject* grand = nullptr;
    GameObject* holder = nullptr;
    SpriteRenderer* kidRenderer = nullptr;
    AllFields* fields = nullptr;
};

TEST_F(ComponentRegistryTest, RegisteredClassesAreCreatedByNameWithTheirTypeName) {
    ASSERT_NE(fields, nullptr);
    EXPECT_EQ(fields->typeName(), "AllFields");
    // An unknown name gives a null pointer, so callers of Create have to check for it.
    EXPECT_EQ(ComponentRegistry::Create("NoSuchThing"), nullptr);
    EXPECT_NE(ComponentRegistry::Find("Bare"), nullptr) << "namespace is dropped from the name";
    // The type name follows the name used for creation, not the class.
    EXPECT_EQ(ComponentRegistry::Create("BareAlias")->typeName(), "BareAlias");
    EXPECT_EQ(ComponentRegistry::Find<AllFields>()->name, "AllFields");
    auto names = ComponentRegistry::Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "Probe"), names.end());
    // Components made by code get their registered name as they are attached.
    auto* made = holder->AddComponent<Probe>();
    EXPECT_EQ(made->typeName(), "Probe");
}

TEST_F(ComponentRegistryTest, EngineComponentsAreRegistered) {
    // Neither class is registered by the code here, so finding them shows that the engine's own
    // registrations are present.
    for (const char* name : {"Camera", "SpriteRenderer"})
        EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
}

TEST_F(ComponentRegistryTest, AStandInNeverReplacesANormalRegistration) {
    // Register reports success even where the entry does not take effect: the late fallback for
    // "PriorityA" returns true as well.
    ASSERT_TRUE(kDupA && kDupB && kDupC && kDupD);
    // The temporary pointer lives to the end of the full expression, so the cast looks at an
    // object that still exists.
    EXPECT_TRUE(dynamic_cast<First*>(ComponentRegistry::Create("PriorityA").get()));
    EXPECT_TRUE(dynamic_cast<First*>(ComponentRegistry::Create("PriorityB").get()));
}

// One JSON text and the check to run once it is bound. The fixture is passed along so that a check
// can compare references with the objects in the tree.
struct Case {
    const char* json;
    std::function<void(const AllFields&, const ComponentRegistryTest*)> check;
};

TEST_F(ComponentRegistryTest, EachJsonFormGivesItsValue) {
    // Hex 80 is 128, and 128 / 255 is about 0.502. The division is written out because the colours
    // are compared with EXPECT_EQ, and 0.5 would not match.
    const float h80 = 128.0f / 255.0f;
    // Some forms fill in what is left out: a three-component vector given as [1, 2] gets z = 0,
    // and a colour without alpha gets 1. The short colour "#F00" reads as FF0000, the hash is
    // optional and the digits may be in either case. A number such as -3.0 counts as whole. For
    // objects, both "" and "." mean the root, and a leading "./" or a trailing slash makes no
    // difference.
    const std::vector<Case> cases = {
        {R"({"b": true})", [](auto& f, auto*) { EXPECT_TRUE(f.b); }},
        {R"({"i": 5})", [](auto& f, auto*) { EXPECT_EQ(f.i, 5); }},
        {R"({"i": -3.0})", [](auto& f, auto*) { EXPECT_EQ(f.i, -3); }},
        {R"({"u": 7})", [](auto& f, auto*) { EXPECT_EQ(f.u, 7u); }},
        {R"({"f": 1.5})", [](auto& f, auto*) { EXPECT_FLOAT_EQ(f.f, 1.5f); }},
        {R"({"f": 2})", [](auto& f, auto*) { EXPECT_FLOAT_EQ(f.f, 2.0f); }},
        {R"({"d": 0.25})", [](auto& f, auto*) { EXPECT_DOUBLE_EQ(f.d, 0.25); }},
        {R"({"s": "崇明"})", [](auto& f, auto*) { EXPECT_EQ(f.s, "崇明"); }},
        {R"({"v2": [1, 2]})", [](auto& f, auto*) { EXPECT_EQ(f.v2, glm::vec2(1, 2)); }},
        {R"({"v2": {"x": 3, "y": 4}})", [](auto& f, auto*) { EXPECT_EQ(f.v2, glm::vec2(3, 4)); }},
        {R"({"v3": [1, 2, 3]})", [](auto& f, auto*) { EXPECT_EQ(f.v3, glm::vec3(1, 2, 3)); }},
        {R"({"v3": [1, 2]})", [](auto& f, auto*) { EXPECT_EQ(f.v3, glm::vec3(1, 2, 0)); }},
        {R"({"v3": {"x": 1, "y": 2, "z": 3}})",
         [](auto& f, auto*) { EXPECT_EQ(f.v3, glm::vec3(1, 2, 3)); }},
        {R"({"v4": [1, 2, 3, 4]})", [](auto& f, auto*) { EXPECT_EQ(f.v4, glm::vec4(1, 2, 3, 4)); }},
        {R"({"c": "FF8000"})", [=](auto& f, auto*) { EXPECT_EQ(f.c, Color(1, h80, 0, 1)); }},
        {R"({"c": "#FF800080"})", [=](auto& f, auto*) { EXPECT_EQ(f.c, Color(1, h80, 0, h80)); }},
        {R"({"c": "ff800080"})", [=](auto& f, auto*) { EXPECT_EQ(f.c, Color(1, h80, 0, h80)); }},
        {R"({"c": "#F00"})", [](auto& f, auto*) { EXPECT_EQ(f.c, Color(1, 0, 0, 1)); }},
        {R"({"c": [0.25, 0.5, 0.75, 0.5]})",
         [](auto& f, auto*) { EXPECT_EQ(f.c, Color(0.25f, 0.5f, 0.75f, 0.5f)); }},
        {R"({"c": [0.25, 0.5, 0.75]})",
         [](auto& f, auto*) { EXPECT_EQ(f.c, Color(0.25f, 0.5f, 0.75f, 1)); }},
        {R"({"c": {"r": 1, "g": 0, "b": 0}})",
         [](auto& f, auto*) { EXPECT_EQ(f.c, Color(1, 0, 0, 1)); }},
        {R"({"sprite": "Fixture/Dot"})",
         [](auto& f, auto*) {
             // A failed ASSERT returns from this lambda, which keeps the next line from following
             // a null sprite.
             ASSERT_TRUE(f.sprite);
             EXPECT_EQ(f.sprite->name, "Fixture/Dot");
         }},
        {R"({"sprite": null})", [](auto& f, auto*) { EXPECT_FALSE(f.sprite); }},
        {R"({"sprite": ""})", [](auto& f, auto*) { EXPECT_FALSE(f.sprite); }},
        {R"({"texture": "Fixture/Dot"})",
         [](auto& f, auto*) {
             // Compares pointers: the field must share the atlas's texture, not hold an equal
             // copy.
             EXPECT_EQ(f.texture, SpriteAtlas::GetByPath("Fixture/Dot")->texture);
         }},
        {R"({"material": {"shader": "Wave", "lit": false, "floats": {"_EffectAmount": 0.5, "_Segment": 3},
                          "vectors": {"_Dir": [1, 2], "_Tint": "FF0000"}, "textures": {"_WaveTex": "Fixture/Wave"},
                          "offset": [0.1, 0.2], "scale": [2, 3]}})",
         [](auto& f, auto*) {
             ASSERT_TRUE(f.material);
             const Material& m = *f.material;
             EXPECT_EQ(m.shader(), "Wave");
             EXPECT_FALSE(m.lit);
             EXPECT_FLOAT_EQ(m.GetFloat("_EffectAmount"), 0.5f);
             EXPECT_FLOAT_EQ(m.GetFloat("_Segment"), 3.0f);
             // A vector given as a short array is filled up with zeros, so [1, 2] becomes (1, 2,
             // 0, 0). One given as colour text gets the colour's alpha instead, so "FF0000"
             // becomes (1, 0, 0, 1).
             EXPECT_EQ(m.GetVector("_Dir"), glm::vec4(1, 2, 0, 0));
             EXPECT_EQ(m.GetVector("_Tint"), glm::vec4(1, 0, 0, 1));
             EXPECT_EQ(m.GetTexture("_WaveTex"), SpriteAtlas::GetByPath("Fixture/Wave")->texture);
             EXPECT_EQ(m.mainTextureOffset, glm::vec2(0.1f, 0.2f));
             EXPECT_EQ(m.mainTextureScale, glm::vec2(2, 3));
         }},
        {R"({"material": "Sprite-Unlit"})",
         [](auto& f, auto*) {
             // A bare string is the short form of a material: it names the shader, and lit stays
             // true.
             ASSERT_TRUE(f.material);
             EXPECT_EQ(f.material->shader(), "Sprite-Unlit");
             EXPECT_TRUE(f.material->lit);
         }},
        {R"({"material": null})", [](auto& f, auto*) { EXPECT_FALSE(f.material); }},
        {R"({"obj": "Kid/Grand"})", [](auto& f, auto* t) { EXPECT_EQ(f.obj.get(), t->grand); }},
        {R"({"obj": ""})", [](auto& f, auto* t) { EXPECT_EQ(f.obj.get(), t->root); }},
        {R"({"obj": "."})", [](auto& f, auto* t) { EXPECT_EQ(f.obj.get(), t->root); }},
        {R"({"obj": "./Kid/"})", [](auto& f, auto* t) { EXPECT_EQ(f.obj.get(), t->kid); }},
        {R"({"obj": null})", [](auto& f, auto*) { EXPECT_FALSE(f.obj); }},
        {R"({"renderer": "Kid"})",
         [](auto& f, auto* t) { EXPECT_EQ(f.renderer.get(), t->kidRenderer); }},
        {R"({"anyComp": "Kid"})",
         [](auto& f, auto* t) { EXPECT_EQ(f.anyComp.get(), t->kidRenderer); }},
        {R"({"mood": 2})", [](auto& f, auto*) { EXPECT_EQ(f.mood, Mood::Angry); }},
        {R"({"ints": [1, 2, 3]})",
         [](auto& f, auto*) {
             // The extra parentheses keep the macro from splitting its arguments at the commas
             // inside the braces.
             EXPECT_EQ(f.ints, (std::vector<int>{1, 2, 3}));
         }},
        {R"({"ints": []})", [](auto& f, auto*) { EXPECT_TRUE(f.ints.empty()); }},
        {R"({"colors": ["FFFFFF", [0, 0, 0, 1]]})",
         [](auto& f, auto*) {
             // Each element is read on its own, so one array can mix hex text with number arrays.
             EXPECT_EQ(f.colors, (std::vector<Color>{Color::White(), Color::Black()}));
         }},
        {R"({"objs": ["Kid", "Kid/Grand", ""]})",
         [](auto& f, auto* t) {
             // The size has to be right before the elements are indexed, so this one stops the
             // check on failure.
             ASSERT_EQ(f.objs.size(), 3u);
             EXPECT_EQ(f.objs[0].get(), t->kid);
             EXPECT_EQ(f.objs[1].get(), t->grand);
             EXPECT_EQ(f.objs[2].get(), t->root);
         }},
        {R"({"grid": [[1, 2], [3]]})",
         [](auto& f, auto*) {
             EXPECT_EQ(f.grid, (std::vector<std::vector<float>>{{1, 2}, {3}}));
         }},
        {R"({"custom": {"a": 1}})", [](auto& f, auto*) { EXPECT_EQ(f.customSeen, R"({"a":1})"); }},
        {R"({"viaSetter": 4})",
         [](auto& f, auto*) {
             EXPECT_EQ(f.i, 40);
             // One call shows that the setter is not run a second time for the same key.
             EXPECT_EQ(f.setterCalls, 1);
         }},
        {R"({"type": "AllFields", "enabled": true, "// note": "comments are skipped"})",
         [](auto&, auto*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Each row adds another AllFields to the same holder, so the earlier ones remain there
        // while fields points to the newest.
        fields = static_cast<AllFields*>(ComponentRegistry::Add(*holder, "AllFields"));
        // Cleared after Add, so the lines examined below can only come from Bind.
        log.Clear();
        EXPECT_EQ(Bind(c.json), 0);
        // The message is evaluated only when the check fails, and then the log has at least one
        // line, so front() is never called on an empty list.
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
        c.check(*fields, this);
    }
}

// One JSON text with a single fault, the words its log line must contain, and a check of what the
// component holds afterwards.
struct FaultCase {
    const char* json;
    const char* logged;  // fragment of the one fault line
    std::function<void(const AllFields&)> unchanged;
};

TEST_F(ComponentRegistryTest, AValueOfTheWrongFormIsLoggedAndSkipped) {
    // Values are not converted between kinds: 1 is no bool, "3" is no number, and an enum takes
    // its number but not its name. Vectors reject too many elements and unknown keys. A fault
    // inside a material costs only the key at fault: with "bogus" present, the shader "X" is still
    // set.
    const std::vector<FaultCase> cases = {
        {R"({"b": 1})", "AllFields.b: expected true or false, got number 1",
         [](auto& f) { EXPECT_FALSE(f.b); }},
        {R"({"i": 1.5})", "AllFields.i: expected a whole number",
         [](auto& f) { EXPECT_EQ(f.i, 0); }},
        {R"({"i": "3"})", "AllFields.i: expected a whole number, got string \"3\"",
         [](auto& f) { EXPECT_EQ(f.i, 0); }},
        {R"({"f": "x"})", "AllFields.f: expected a number", [](auto& f) { EXPECT_EQ(f.f, 0.0f); }},
        {R"({"s": 3})", "AllFields.s: expected text", [](auto& f) { EXPECT_EQ(f.s, ""); }},
        {R"({"v2": [1]})", "AllFields.v2: expected [x, y]",
         [](auto& f) { EXPECT_EQ(f.v2, glm::vec2(0)); }},
        {R"({"v3": [1, 2, 3, 4]})", "AllFields.v3: expected [x, y, z]",
         [](auto& f) { EXPECT_EQ(f.v3, glm::vec3(0)); }},
        {R"({"v3": {"x": 1, "q": 2}})", "AllFields.v3: expected [x, y, z]",
         [](auto& f) { EXPECT_EQ(f.v3, glm::vec3(0)); }},
        {R"({"c": "GG0000"})", "AllFields.c: expected a colour",
         [](auto& f) { EXPECT_EQ(f.c, Color::Clear()); }},
        {R"({"c": [1, 0]})", "AllFields.c: expected a colour",
         [](auto& f) { EXPECT_EQ(f.c, Color::Clear()); }},
        {R"({"c": true})", "AllFields.c: expected a colour",
         [](auto& f) { EXPECT_EQ(f.c, Color::Clear()); }},
        {R"({"sprite": "NoSlash"})", "AllFields.sprite: expected a sprite \"Atlas/Name\"",
         [](auto& f) { EXPECT_FALSE(f.sprite); }},
        {R"({"sprite": 3})", "AllFields.sprite: expected a sprite",
         [](auto& f) { EXPECT_FALSE(f.sprite); }},
        {R"({"material": 3})", "AllFields.material: expected a material",
         [](auto& f) { EXPECT_FALSE(f.material); }},
        {R"({"material": {"shader": "X", "bogus": 1}})",
         "AllFields.material: unknown material key \"bogus\"",
         [](auto& f) { EXPECT_EQ(f.material->shader(), "X"); }},
        {R"({"material": {"floats": {"_A": "x"}}})", "AllFields.material: expected a number",
         [](auto& f) { EXPECT_FALSE(f.material->HasFloat("_A")); }},
        {R"({"obj": "Nope"})", "AllFields.obj: no object at \"Nope\"",
         [](auto& f) { EXPECT_FALSE(f.obj); }},
        {R"({"obj": 3})", "AllFields.obj: expected a path", [](auto& f) { EXPECT_FALSE(f.obj); }},
        {R"({"renderer": "Kid/Grand"})",
         "AllFields.renderer: no SpriteRenderer on the object at that path",
         [](auto& f) { EXPECT_FALSE(f.renderer); }},
        {R"({"mood": "Angry"})", "AllFields.mood: expected a whole number",
         [](auto& f) { EXPECT_EQ(f.mood, Mood::Calm); }},
        {R"({"ints": 3})", "AllFields.ints: expected an array",
         [](auto& f) { EXPECT_TRUE(f.ints.empty()); }},
        {R"({"ints": [1, "x", 3]})", "AllFields.ints[1]: expected a whole number",
         [](auto& f) {
             // The element that failed is kept as 0, so the 3 stays at index 2 and the positions
             // still match the JSON.
             EXPECT_EQ(f.ints, (std::vector<int>{1, 0, 3})) << "the bad element keeps its place";
         }},
        {R"({"objs": ["Kid", "Gone"]})", "AllFields.objs[1]: no object at \"Gone\"",
         [](auto& f) {
             // A path that leads nowhere leaves an empty reference in its slot, so the list keeps
             // the length of the array.
             ASSERT_EQ(f.objs.size(), 2u);
             EXPECT_TRUE(f.objs[0]);
             EXPECT_FALSE(f.objs[1]);
         }},
        {R"({"nosuch": 1})", "AllFields.nosuch: unknown field", [](auto&) {}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.json);
        fields = static_cast<AllFields*>(ComponentRegistry::Add(*holder, "AllFields"));
        log.Clear();
        // The returned count and the number of log lines must agree: one fault, one line.
        EXPECT_EQ(Bind(c.json), 1);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find(c.logged), std::string::npos) << log.Lines()[0];
        // Searching backwards from position 0 can only match at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(log.Lines()[0].rfind("fields: Holder: ", 0), 0u)
            << "names the source and the node";
        c.unchanged(*fields);
    }
}

TEST_F(ComponentRegistryTest, ExtraHookReadsTheKeysNoFieldClaims) {
    auto* a = static_cast<Animated*>(ComponentRegistry::Add(*holder, "Animated"));
    EXPECT_EQ(
        ComponentRegistry::Bind(
            *a,
            nlohmann::json::parse(R"({"speed": 2, "controller": {"states": ["Idle", "Walk"]}})"),
            root),
        0);
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
    EXPECT_EQ(a->states, (std::vector<std::string>{"Idle", "Walk"}));
    EXPECT_TRUE(log.Lines().empty());
    // The hook's own Fault call is counted in the result just like the faults of the built-in
    // readers, and its text is logged behind the class name.
    EXPECT_EQ(ComponentRegistry::Bind(*a, nlohmann::json::parse(R"({"controller": 3})"), root), 1);
    EXPECT_TRUE(log.Contains("Animated: controller needs states"));
}

TEST_F(ComponentRegistryTest, SubclassesInheritTheirBaseFields) {
    auto* d = static_cast<DerivedProbe*>(ComponentRegistry::Add(*holder, "DerivedProbe"));
    EXPECT_EQ(ComponentRegistry::Bind(
                  *d, nlohmann::json::parse(R"({"id": "d", "target": "Kid", "extra": 1.5})"), root),
              0);
    EXPECT_EQ(d->id, "d");
    // The inherited reference is resolved from the root passed to Bind, as it is for a class's own
    // fields.
    EXPECT_EQ(d->target.get(), kid);
    EXPECT_FLOAT_EQ(d->extra, 1.5f);
}

TEST_F(ComponentRegistryTest, SpriteRendererAndCameraFields) {
    auto* r = static_cast<SpriteRenderer*>(ComponentRegistry::Add(*holder, "SpriteRenderer"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(ComponentRegistry::Bind(*r, nlohmann::json::parse(R"({
        "sprite": "Fixture/Dot", "color": "00FF0080", "flipX": true, "flipY": true,
        "sortingLayerName": "UI", "sortingOrder": -2, "material": {"shader": "Sprite-Unlit", "lit": false}})"),
                                      root),
              0);
    EXPECT_EQ(r->sprite->name, "Fixture/Dot");
    // Eight digits carry the alpha last: 00, FF, 00 and 80 give green at 128 / 255.
    EXPECT_EQ(r->color, Color(0, 1, 0, 128.0f / 255.0f));
    EXPECT_TRUE(r->flipX);
    EXPECT_TRUE(r->flipY);
    EXPECT_EQ(r->sortingLayerName, "UI");
    EXPECT_EQ(r->sortingOrder, -2);
    // The material must exist before its shader and lit flag are read through the pointer.
    ASSERT_TRUE(r->sharedMaterial());
    EXPECT_EQ(r->sharedMaterial()->shader(), "Sprite-Unlit");
    EXPECT_FALSE(r->sharedMaterial()->lit);

    auto* cam = static_cast<Camera*>(ComponentRegistry::Add(*holder, "Camera"));
    EXPECT_EQ(
        ComponentRegistry::Bind(
            *cam, nlohmann::json::parse(R"({"orthographicSize": 3, "backgroundColor": "#102030"})"),
            root),
        0);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 3.0f);
    // Hex 10, 20 and 30 are 16, 32 and 48. With only six digits given, alpha is 1.
    EXPECT_EQ(cam->backgroundColor, Color(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1));
}

}  // namespace
}  // namespace lantern::test
