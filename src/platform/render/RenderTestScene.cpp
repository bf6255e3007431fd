// The renderer's showcase scene, built in code from the test art.
#include "platform/render/RenderTestScene.h"

#include <cmath>

#include "platform/app/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace lantern {

namespace {

// Scrolls its sprite's own material sideways, as water or fog effects do.
class TextureScroller : public Component {
public:
    // Texture offset gained per second of engine time; at 0.25 the offset grows by one whole
    // texture in 4 s.
    float speed = 0.25f;
    // The offset is computed from the total time instead of being added up, so the frame rate does
    // not affect the speed.
    void Update() override {
        if (auto* r = gameObject()->GetComponent<SpriteRenderer>())
            r->material().mainTextureOffset.x = float(Engine::Get().time().time()) * speed;
    }
};

// Takes the sprite from the "Test" atlas and returns the renderer, so that callers can go on to
// change its material.
SpriteRenderer* AddSprite(const std::string& name, const std::string& sprite, glm::vec3 pos,
                          glm::vec3 scale, Color color = Color::White(), int order = 0) {
    GameObject* o = GameObject::Create(name);
    o->SetLocalPosition(pos);
    o->SetLocalScale(scale);
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = SpriteAtlas::Get("Test", sprite);
    r->color = color;
    r->sortingOrder = order;
    return r;
}

// The outer radius comes before the inner one in the parameters; swapping two such floats would
// still compile.
Light2D* AddPointLight(const std::string& name, glm::vec3 pos, Color color, float intensity,
                       float outer, float inner) {
    GameObject* o = GameObject::Create(name);
    o->SetLocalPosition(pos);
    auto* l = o->AddComponent<Light2D>();
    l->lightType = Light2D::Type::Point;
    l->color = color;
    l->intensity = intensity;
    l->pointLightOuterRadius = outer;
    l->pointLightInnerRadius = inner;
    return l;
}

// Creates the whole scene in one pass. Most things sit at z 0, so the sorting orders decide what
// overlaps what: -10 for the backdrop, then 1 to 6 from the table up to the upper card.
void Build(Scene&) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color(0.03f, 0.03f, 0.05f);

    // A dim, bluish base light, kept low so that the candle and lamp stand out.
    GameObject* global = GameObject::Create("Global Light");
    auto* g = global->AddComponent<Light2D>();
    g->lightType = Light2D::Type::Global;
    g->color = Color(0.45f, 0.5f, 0.7f);
    g->intensity = 0.35f;

    AddSprite("Backdrop", "Backdrop", {0, 0, 0}, {3, 3, 1}, Color::White(), -10);

    // A table with a candle; the flame ignores light, the wax and table are lit by it.
    AddSprite("Table", "WhiteSquare", {-3.5f, -2.6f, 0}, {3.2f, 0.3f, 1}, Color(0.45f, 0.3f, 0.2f),
              1);
    AddSprite("Candle", "WhiteSquare", {-3.5f, -2.0f, 0}, {0.22f, 0.9f, 1},
              Color(0.95f, 0.92f, 0.85f), 2);
    // Order 3 puts the flame over the candle's 2, and the embers follow with 4.
    auto* flame = AddSprite("Flame", "Disc", {-3.5f, -1.42f, 0}, {0.16f, 0.26f, 1},
                            Color(1.0f, 0.85f, 0.5f), 3);
    flame->SetSharedMaterial(std::make_shared<Material>("Sprite-Unlit"));
    AddPointLight("Candle Light", {-3.5f, -1.4f, 0}, Color(1.0f, 0.72f, 0.4f), 1.6f, 3.6f, 0.15f);

    // Embers are born in a small box near the flame's tip. At about 0.5 units per second for about
    // 1.6 s they travel roughly 0.8 units. Some 14 * 1.6, or 22, are alive at once, well below the
    // default cap of 200.
    GameObject* embers = GameObject::Create("Embers");
    embers->SetLocalPosition({-3.5f, -1.3f, 0});
    auto* ps = embers->AddComponent<ParticleSystem>();
    ps->startColor = Color(1.0f, 0.7f, 0.3f, 1.0f);
    ps->startLifetime = 1.6f;
    ps->startSpeed = 0.5f;
    ps->startSize = 0.1f;
    ps->emissionRate = 14.0f;
    ps->emissionArea = {0.12f, 0.05f};
    ps->spreadAngle = 20.0f;
    ps->sortingOrder = 4;
    ps->SetSharedMaterial(std::make_shared<Material>("Sprite-Unlit"));
    ps->prewarm = true;  // already burning on the first frame

    // A green lamp across the room; sorting order decides which card is on top.
    AddPointLight("Lamp", {4.5f, 1.2f, 0}, Color(0.5f, 1.0f, 0.7f), 1.2f, 2.8f, 0.3f);
    // The cards are 1.2 wide and high if the sprite is one unit across, with centres 0.7 and 0.6
    // apart, so they overlap by 0.5 by 0.6. The upper card's alpha of 0.8 lets the lower one show
    // through there.
    AddSprite("Card Under", "WhiteSquare", {4.1f, 0.9f, 0}, {1.2f, 1.2f, 1},
              Color(0.85f, 0.2f, 0.2f), 5);
    AddSprite("Card Over", "WhiteSquare", {4.8f, 1.5f, 0}, {1.2f, 1.2f, 1},
              Color(0.2f, 0.35f, 0.9f, 0.8f), 6);

    // Lit coins in the dark, and one unlit coin that shows at full brightness anyway.
    for (int i = 0; i < 5; ++i)
        AddSprite("Coin", "Disc", {-0.5f + i * 0.9f, -3.4f, 0}, {0.6f, 0.6f, 1}, Color::White(), 2);
    // The row of coins runs from x -0.5 to 3.1. The first coin's centre is about 3.61 from the
    // candle light, just past its outer radius of 3.6, so the row stays dark beside this unlit
    // coin.
    auto* unlit =
        AddSprite("Unlit Coin", "Disc", {7.5f, -3.4f, 0}, {0.6f, 0.6f, 1}, Color::White(), 2);
    unlit->SetSharedMaterial(std::make_shared<Material>("Sprite-Unlit"));

    // Changes go through material(), the sprite's own material, because TextureScroller rewrites
    // its offset on each update and a shared one would scroll other sprites too.
    auto* stripes =
        AddSprite("Scrolling", "Stripes", {0.5f, 3.2f, 0}, {4, 1.5f, 1}, Color::White(), 2);
    stripes->material().mainTextureScale = {3, 1};
    stripes->material().lit = false;
    stripes->gameObject()->AddComponent<TextureScroller>();

    GameObject* wire = GameObject::Create("Wire");
    auto* line = wire->AddComponent<LineRenderer>();
    std::vector<glm::vec3> pts;
    // The inclusive bound gives 41 points, so the line reaches both ends: x runs from -8 at t = 0
    // to -2 at t = 1. The sine covers 9 radians, about 1.4 waves, between y 1.4 and 2.6.
    for (int i = 0; i <= 40; ++i) {
        float t = i / 40.0f;
        pts.push_back({-8.0f + t * 6.0f, 2.0f + 0.6f * std::sin(t * 9.0f), 0});
    }
    line->SetPositions(pts);
    line->startWidth = 0.06f;
    line->endWidth = 0.14f;
    line->startColor = Color(1.0f, 0.85f, 0.3f);
    line->endColor = Color(0.9f, 0.3f, 0.2f);
    line->sortingOrder = 3;
    line->SetSharedMaterial(std::make_shared<Material>("Sprite-Unlit"));

    // A caption on the screen canvas (1920 x 1080 layout units, centred), with a coloured word.
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    auto* rect = GameObject::Create("Caption", canvas->gameObject())->AddComponent<RectTransform>();
    rect->SetSizeDelta({1400, 120});
    // Offset from the canvas centre: the 120-high box spans 370 to 490, which leaves 50 units
    // below the top edge at 540.
    rect->SetAnchoredPosition({0, 430});
    auto* caption = rect->gameObject()->AddComponent<Text>();
    // The colour tag is markup inside the string and tints the one character it encloses; the rest
    // uses the colour set below.
    caption->text = "烛光摇曳，<color=#FFCC66>灯</color>影幢幢";
    caption->fontSize = 64;
    caption->alignment = TextAnchor::MiddleCenter;
    caption->color = Color(0.92f, 0.9f, 0.85f);
}

}  // namespace

// Hands Build over without calling it, so the scene's objects come into being when the manager
// runs the builder.
void RegisterRenderTestScene(SceneManager& scenes) {
    scenes.RegisterBuilder(kRenderTestScene, Build);
}

}  // namespace lantern
