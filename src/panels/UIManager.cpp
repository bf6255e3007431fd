// The HUD: wiring of its buttons at creation, the camera fit, and the per-frame work (back key,
// tap effect, walk buttons hidden under a page or a puzzle, the keyboard and gamepad shortcuts).
#include "panels/UIManager.h"

#include <charconv>
#include <string>

#include "core/GameManager.h"
#include "events/EventManager.h"
#include "minigames/MiniGamePanel.h"
#include "panels/ItemPanel.h"
#include "panels/PagePanel.h"
#include "panels/TipsPanel.h"
#include "platform/app/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/res/ComponentRegistry.h"
#include "platform/res/Prefab.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/ADManager.h"
#include "state/DataManager.h"
#include "world/EnemyController.h"
#include "world/MapItem.h"
#include "world/PlayerController.h"

namespace lantern {

namespace {

// Awake registers this object for its four action interfaces, wires the buttons and creates a
// puzzle host if the scene supplied none; from then on clicks arrive through handlers and keys
// through Update. The interface methods that forward to a panel do nothing, or give an empty
// answer, when that panel is absent. What is open is not stored in flags: the shown-queries ask
// the panels at the moment of the call, and Update and OpenSettingPanel decide from their answers.
// Callbacks handed to the ad service and to tweens can outlast their target, so these hold a Ref
// and test it before use.
constexpr float kNoticeFade = 1.5f;
constexpr float kClickEffectTime = 1.0f;

// The whole number at the start of a text field, or 0.
int NumberIn(const Text* text) {
    if (!text) return 0;
    const std::string& s = text->text;
    // std::from_chars does not skip leading blanks, so they are stepped over here.
    std::size_t start = s.find_first_not_of(" \t");
    if (start == std::string::npos) return 0;
    int value = 0;
    // A failed parse leaves `value` at 0, so "abc", "+5" and a number too large for int all give
    // 0, while "12x" gives 12.
    std::from_chars(s.data() + start, s.data() + s.size(), value);
    return value;
}

// The result is held at 0 or above and replaces the whole text: "0" stepped by -1 stays "0", and
// "7 x" stepped by 1 becomes "8".
void StepNumber(Text* text, int delta) {
    if (!text) return;
    int value = NumberIn(text) + delta;
    text->text = std::to_string(value < 0 ? 0 : value);
}

bool Shown(const Ref<GameObject>& object) {
    return object && object->activeInHierarchy();
}

// Compares the object's own flag, not its state in the hierarchy, so a hidden parent does not
// cause repeated SetActive calls. Update relies on this to call it every frame.
void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Every graphic of a notice: the picture and the words on it fade together.
std::vector<Graphic*> GraphicsOf(GameObject* notice) {
    std::vector<Graphic*> graphics;
    notice->GetComponentsInChildren(graphics, true);
    return graphics;
}

}  // namespace

GameObject* UIManager::DialogParent() {
    return gameObject();
}

Image* UIManager::MapChangeMask() {
    return switchMapMask.get();
}

void UIManager::ShowMainPanel() {
    if (GameObject* main = mainPanel.get()) main->SetActive(true);
}

bool UIManager::PageShown() const {
    PagePanel* page = pagePanel.get();
    return page && page->IsShown();
}

// -1 stands for "no page panel", so it cannot be mistaken for list entry 0.
int UIManager::PageListIndex() const {
    PagePanel* page = pagePanel.get();
    return page ? page->listIndex : -1;
}

// The root is the object that carries the page's picture, not the panel itself. It is the same
// object the switch listener passes to MapItem::RefreshAll.
GameObject* UIManager::PageRoot() {
    PagePanel* page = pagePanel.get();
    SpriteRenderer* picture = page ? page->pageImage.get() : nullptr;
    return picture ? picture->gameObject() : nullptr;
}

void UIManager::OpenPage(int pageIndex) {
    if (PagePanel* page = pagePanel.get()) page->SetPagePanelData(pageIndex);
}

void UIManager::HidePage() {
    if (PagePanel* page = pagePanel.get()) page->gameObject()->SetActive(false);
}

void UIManager::OpenPuzzle(int miniGameIndex) {
    if (MiniGamePanel* host = miniGamePanel.get()) host->ShowMiniGame(miniGameIndex);
}

void UIManager::GiveItem(int itemIndex) {
    if (ItemPanel* bag = itemPanel.get()) bag->GetItem(itemIndex);
}

void UIManager::TakeItem(int itemIndex, bool closeBag) {
    if (ItemPanel* bag = itemPanel.get()) bag->LostItem(itemIndex, closeBag);
}

void UIManager::OnSingletonAwake() {
    actions::Hud::Offer(this, this);
    actions::Page::Offer(this, this);
    actions::PuzzleHost::Offer(this, this);
    actions::Bag::Offer(this, this);
    WireDebugControls();
    // The page panel wakes only when first shown; the HUD hears the switch changes for it.
    if (GameManager* gm = GameManager::Instance(); gm && gm->dataManager)
        gm->dataManager->AddSwitchListener(this, [] {
            // The page is looked up at each switch change and not captured, so a change made
            // before a page or its picture exists does nothing.
            if (PagePanel* page = PagePanel::Current())
                if (SpriteRenderer* picture = page->pageImage.get())
                    MapItem::RefreshAll(picture->gameObject());
        });
    if (setBtn) setBtn->onClick.SetListener([this] { OpenSettingPanel(); });
    if (quickenBtn) quickenBtn->onClick.SetListener([this] { SetShown(quickenPanel, true); });
    if (quickenCloseBtn)
        quickenCloseBtn->onClick.SetListener([this] { SetShown(quickenPanel, false); });
    // The last callback is the back action; it closes the offer just as quickenCloseBtn does,
    // without an ad.
    FocusScope::Add(
        quickenPanel.get(),
        [this] {
            return std::vector<Selectable*>{identifyBtn.get(), quickenCloseBtn.get()};
        },
        [this] { SetShown(quickenPanel, false); });
    if (identifyBtn) {
        // The reward may arrive after the HUD is gone, so the callbacks carry a Ref instead of
        // `this`. The speed-up goes to whichever player exists at that moment; only hiding the
        // panel needs the HUD.
        Ref<UIManager> self(this);
        identifyBtn->onClick.SetListener([self] {
            ADManager::Instance()->ShowRewardAd([self] {
                if (PlayerController* player = PlayerController::Instance()) player->Quicken();
                if (self) SetShown(self->quickenPanel, false);
            });
        });
    }
    Ref<UIManager> self(this);
    // Routes the ad service's notice to child 2 of infoTipsPanel. OnDestroy takes this callback
    // back.
    ADManager::Instance()->SetAdNotice([self] {
        if (self) self->AdDisplayFailTips();
    });
    // The puzzle host lives in world space, so it is a root of the scene of its own rather than a
    // child of this screen canvas.
    if (!miniGamePanel) {
        if (GameObject* host = Prefab::Instantiate("Prefabs/UI/MiniGamePanel")) {
            // Kept hidden from the start; OpenPuzzle brings it up through ShowMiniGame.
            host->SetActive(false);
            miniGamePanel = Ref<MiniGamePanel>(host->GetComponent<MiniGamePanel>());
            // The back key taps the open puzzle's exit button, so the puzzle's own rules decide
            // (ignored during its scenes; a scripted scene has none).
            Ref<GameObject> hostRef(host);
            FocusScope::Add(host, {}, [hostRef] {
                if (!hostRef) return;
                // Looks two levels down: the host's children are puzzles, and the exit button is a
                // direct child of a puzzle, found by its name. A puzzle waiting to be destroyed is
                // still in the list and is passed over, so that the click does not go to one
                // already closed.
                for (const auto& puzzle : hostRef->children())
                    if (!puzzle->IsDestroyPending())
                        for (const auto& child : puzzle->children())
                            if (child->name() == "ExitBtn") FocusScope::Click(child.get());
            });
        }
    }
    UIAdaptation();
}

void UIManager::WireDebugControls() {
    // The flag is read only here, while the HUD wakes. Setting it later neither brings the group
    // back nor removes it.
    if (!debugControls) {
        if (debugPanel) GameObject::Destroy(debugPanel.get());
        debugPanel.Reset();
        testBtn.Reset();
        testBtn2.Reset();
        testText.Reset();
        testText2.Reset();
        return;
    }
    SetShown(debugPanel, true);
    if (testBtn)
        testBtn->onClick.SetListener([this] {
            // The number is read at the press, so it includes any steps made since the handler was
            // set.
            if (ItemPanel* bag = ItemPanel::Current()) bag->GetItem(NumberIn(testText.get()));
        });
    if (testBtn2)
        testBtn2->onClick.SetListener([this] {
            GameManager* gm = GameManager::Instance();
            EventManager* events = EventManager::Current();
            if (!gm || !events) return;
            // Switch 1 is turned on before the map change is requested. The map number is the one
            // testText2 shows at the press, paired with a zero vector.
            gm->dataManager->SetSwitch(1, true);
            events->SwitchMap({{NumberIn(testText2.get()), glm::vec2(0.0f)}});
        });
    if (testDown) testDown->onClick.SetListener([this] { StepNumber(testText.get(), -1); });
    if (testUp) testUp->onClick.SetListener([this] { StepNumber(testText.get(), 1); });
    if (testDown2) testDown2->onClick.SetListener([this] { StepNumber(testText2.get(), -1); });
    if (testUp2) testUp2->onClick.SetListener([this] { StepNumber(testText2.get(), 1); });
}

void UIManager::OnDestroy() {
    // A duplicate must leave the notice callback alone, because it belongs to the HUD that stays.
    if (isDuplicate()) return;
    // The ad service outlives the scene; without the HUD it only logs its notice.
    ADManager::Instance()->SetAdNotice(nullptr);
}

void UIManager::UIAdaptation() {
    glm::ivec2 screen = Engine::Get().screenSize();
    // Without a real size the division below would give a meaningless aspect or divide by zero.
    if (screen.x <= 0 || screen.y <= 0) return;
    const float aspect = float(screen.y) / float(screen.x);
    Camera* camera = nullptr;
    if (PlayerController* player = PlayerController::Instance(); player && player->mainCamera)
        camera = player->mainCamera->GetComponent<Camera>();
    // The player's camera comes first; the main camera serves when there is no player or its
    // camera object has no Camera.
    if (!camera) camera = Camera::main();
    if (!camera) return;
    // A window resized back to 16:9 or wider gets the scene's own size again.
    if (!sceneCameraSize_) sceneCameraSize_ = camera->orthographicSize;
    // The aspect is height over width, so 16:9 is 0.5625 and narrower screens are above it.
    // 1920x1080 keeps the scene's size; 1024x768 gives 0.75 and a size of 5.4 / (0.5625 / 0.75) =
    // 7.2, which is a view 14.4 high and 14.4 / 0.75 = 19.2 wide.
    if (aspect <= 0.5625f) {
        camera->orthographicSize = *sceneCameraSize_;
        return;
    }
    // Keeps the view 19.2 world units wide on screens narrower than 16:9.
    camera->orthographicSize = 5.4f / (0.5625f / aspect);
}

void UIManager::OpenSettingPanel() {
    // Leaves before the refusal test, so pressing the key with the menu open does not flash a
    // notice over it.
    if (IsSettingShown()) return;
    EventManager* events = EventManager::Current();
    EnemyController* enemy = EnemyController::Current();
    // The menu is refused during either kind of event, over a puzzle or a page, and while the
    // enemy is visible. The player then gets notice 0, and time keeps running.
    const bool refused = (events && (events->isRunAutoEvent || events->isRunEvent)) ||
                         IsMiniGameShown() || IsPageShown() || (enemy && enemy->IsVisible());
    if (refused) {
        FlashNotice(0);
        return;
    }
    SetShown(settingPanel, true);
    // Stops scaled time. Tweens that must still move while the menu is open need SetUpdate(true),
    // as the notices and the tap effect have.
    Engine::Get().time().SetTimeScale(0.0f);
}

void UIManager::AdDisplayFailTips() {
    FlashNotice(2);
}

// Gives null for a missing panel and for an index below 0 or past the last child, so callers need
// only one test.
GameObject* UIManager::Notice(int child) const {
    if (!infoTipsPanel || child < 0 || child >= infoTipsPanel->childCount()) return nullptr;
    return infoTipsPanel->GetChild(child);
}

bool UIManager::IsNoticeShowing(int child) const {
    GameObject* notice = Notice(child);
    if (!notice) return false;
    // The tween is asked first because a fade starts at alpha 0, where the colour alone would say
    // "hidden" and let a second fade start on top.
    if (Tweens::IsTweening(notice)) return true;
    Graphic* own = notice->GetComponent<Graphic>();
    return own && own->color.a > 0.0f;
}

void UIManager::FlashNotice(int child) {
    GameObject* notice = Notice(child);
    if (!notice) {
        Log::Line("提示", child, "不存在");
        return;
    }
    if (IsNoticeShowing(child)) return;
    Ref<GameObject> target(notice);
    auto setAlpha = [target](float a) {
        if (!target) return;
        // The graphics are collected again at each step, so one removed during the fade is not
        // reached through an old pointer.
        for (Graphic* g : GraphicsOf(target.get())) g->color.a = a;
    };
    // The sequence is tagged with the notice itself. IsNoticeShowing finds it by that tag, so
    // without it the guard against a restart would miss the first moment of the fade.
    Tweens::Sequence()
        ->Append(Tweens::FromTo(setAlpha, 0.0f, 1.0f, kNoticeFade))
        ->Append(Tweens::FromTo(setAlpha, 1.0f, 0.0f, kNoticeFade))
        ->SetTarget(notice)
        ->SetUpdate(true);
}

void UIManager::ShowUseButton(int icon, std::function<void()> onClick) {
    if (!eventBtn2) return;
    // Icon 1 takes images[0]. An icon outside the list is logged and leaves the former picture,
    // but the button still appears and works.
    if (icon >= 1 && icon <= int(images.size())) {
        if (Image* image = eventBtn2->gameObject()->GetComponent<Image>())
            image->sprite = images[icon - 1];
    } else {
        Log::Line("使用按钮图标不存在：", icon);
    }
    eventBtn2->onClick.SetListener(std::move(onClick));
    eventBtn2->gameObject()->SetActive(true);
}

void UIManager::HideUseButton() {
    if (!eventBtn2) return;
    // The handler is dropped together with the button, so whatever it captured does not stay
    // behind until the next ShowUseButton.
    eventBtn2->onClick.RemoveAllListeners();
    eventBtn2->gameObject()->SetActive(false);
}

bool UIManager::IsPageShown() const {
    return pagePanel && pagePanel->IsShown();
}

bool UIManager::IsMiniGameShown() const {
    return miniGamePanel && miniGamePanel->IsShown();
}

bool UIManager::IsSettingShown() const {
    return Shown(settingPanel);
}

// An active but fully transparent mask does not count, so Update blocks the menu key and the tap
// effect only while the mask can be seen.
bool UIManager::IsMaskShown() const {
    return switchMapMask && switchMapMask->gameObject()->activeInHierarchy() &&
           switchMapMask->color.a > 0.0f;
}

void UIManager::SpawnClickEffect(glm::vec2 screen) {
    GameObject* effect = Prefab::Instantiate("Prefabs/UI/ClickEffect", gameObject());
    if (!effect) return;
    glm::vec2 local = screen;
    RectTransform* root = gameObject()->GetComponent<RectTransform>();
    RectTransform* rect = effect->GetComponent<RectTransform>();
    if (root && rect && root->ScreenToLocalPoint(screen, local)) {
        // Anchored to the HUD's centre, the anchored position is the offset from it.
        rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
        rect->SetAnchoredPosition(local);
    } else {
        // Used when either object lacks a RectTransform or the point cannot be converted: the raw
        // screen position stands in.
        effect->SetPosition(glm::vec3(screen, 0.0f));
    }
    Tweens::Rotate(effect, glm::vec3(0.0f, 0.0f, -90.0f), kClickEffectTime)->SetUpdate(true);
    if (Image* image = effect->GetComponent<Image>())
        Tweens::Fade([image] { return image->color; },
                     [image](const Color& c) { image->color = c; }, 0.0f, kClickEffectTime)
            ->SetTarget(image)
            ->SetUpdate(true);
    Ref<GameObject> handle(effect);
    // The turn, the fade and the growth all last kClickEffectTime, so this one can do the cleanup
    // for all three. The handle is tested because the effect may already have gone with the HUD,
    // its parent.
    Tweens::Scale(effect, 2.0f, kClickEffectTime)->SetUpdate(true)->OnComplete([handle] {
        if (handle) GameObject::Destroy(handle.get());
    });
}

void UIManager::Update() {
    Input& input = Engine::Get().input();
    const bool mask = IsMaskShown();
    if ((input.GetKeyDown(Key::Escape) || input.GetKeyDown(Key::PadStart)) && !mask)
        OpenSettingPanel();
    // This comes before the pause check below, so taps are drawn over the pause menu too.
    if (input.GetPointerDown() && !mask) SpawnClickEffect(input.pointerDownPosition());

    if (IsMiniGameShown() || IsPageShown()) {
        SetShown(mobilePanel, false);
    } else {
        SetShown(mobilePanel, true);
        // Both are switched on again in every frame without a page or puzzle, so code that hides
        // them by their own flag during normal play will see them return on the next frame.
        if (setBtn) setBtn->gameObject()->SetActive(true);
        if (tipsPanel) tipsPanel->gameObject()->SetActive(true);
    }

    // Only the bag and use shortcuts follow. If the menu opened earlier in this same frame, they
    // are already ignored.
    if (IsSettingShown()) return;
    if (input.GetKeyDown(Key::Tab) || input.GetKeyDown(Key::PadY))
        if (ItemPanel* bag = ItemPanel::Current()) bag->ToggleBagByKey();
    // The keys go through Press on the visible button, so they run the handler given to
    // ShowUseButton and do nothing once the button is hidden.
    if (input.GetKeyDown(Key::E) || input.GetKeyDown(Key::Return) || input.GetKeyDown(Key::PadA))
        if (eventBtn2 && eventBtn2->gameObject()->activeInHierarchy()) eventBtn2->Press();
}

// The text names stand apart from the members: renaming a member does not rename its field.
// sceneCameraSize_ is not bound because UIAdaptation fills it at run time.
void UIManager::Bind(FieldBinder<UIManager>& b) {
    b.Field("quickenBtn", &UIManager::quickenBtn);
    b.Field("quickenPanel", &UIManager::quickenPanel);
    b.Field("identifyBtn", &UIManager::identifyBtn);
    b.Field("quickenCloseBtn", &UIManager::quickenCloseBtn);
    b.Field("setBtn", &UIManager::setBtn);
    b.Field("settingPanel", &UIManager::settingPanel);
    b.Field("infoTipsPanel", &UIManager::infoTipsPanel);
    b.Field("mobilePanel", &UIManager::mobilePanel);
    b.Field("images", &UIManager::images);
    b.Field("eventBtn2", &UIManager::eventBtn2);
    b.Field("switchMapMask", &UIManager::switchMapMask);
    b.Field("mainPanel", &UIManager::mainPanel);
    b.Field("itemPanel", &UIManager::itemPanel);
    b.Field("pagePanel", &UIManager::pagePanel);
    b.Field("miniGamePanel", &UIManager::miniGamePanel);
    b.Field("tipsPanel", &UIManager::tipsPanel);
    b.Field("testText", &UIManager::testText);
    b.Field("testBtn", &UIManager::testBtn);
    b.Field("testText2", &UIManager::testText2);
    b.Field("testBtn2", &UIManager::testBtn2);
    b.Field("debugPanel", &UIManager::debugPanel);
    b.Field("testDown", &UIManager::testDown);
    b.Field("testUp", &UIManager::testUp);
    b.Field("testDown2", &UIManager::testDown2);
    b.Field("testUp2", &UIManager::testUp2);
}

LANTERN_COMPONENT(UIManager)

}  // namespace lantern
