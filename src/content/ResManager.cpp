// Table loading and resource lookup of the content store.
#include "content/ResManager.h"

#include "core/GameManager.h"

#include "platform/app/Engine.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/res/Prefab.h"
#include "platform/res/Resources.h"

namespace lantern {

namespace {
constexpr float kTableInterval = 0.15f;
}

template <class Record>
bool ResManager::LoadTable(const ContentTable& table, std::vector<Record>& list) {
    list = std::vector<Record>();
    std::string error;
    auto document = tables::ParseTable(GetTextAsset(table.name), error);
    if (!document) {
        Log::Line("内容表 ", TextAssetPath(table.name), " 无法读取，加载中止: ", error);
        return false;
    }
    tables::ReadRecords(*document, table, list);
    return true;
}

bool ResManager::LoadMapData() {
    return LoadTable(tables::kMapData, mapList);
}
bool ResManager::LoadMapEventData() {
    return LoadTable(tables::kMapEventData, mapEventList);
}
bool ResManager::LoadDialogData() {
    return LoadTable(tables::kDialogData, dialogList);
}
bool ResManager::LoadDialogGroupData() {
    return LoadTable(tables::kDialogGroupData, dialogGroupList);
}
bool ResManager::LoadAutoEventData() {
    return LoadTable(tables::kAutoEventData, autoEventList);
}
bool ResManager::LoadItemData() {
    return LoadTable(tables::kItemData, itemList);
}
bool ResManager::LoadPageData() {
    return LoadTable(tables::kPageData, pageList);
}
bool ResManager::LoadTipsData() {
    return LoadTable(tables::kTipsData, tipsList);
}
bool ResManager::LoadMiniGameTipsData() {
    return LoadTable(tables::kMiniGameTipsData, miniGameTipsList);
}

Task ResManager::LoadJsonData() {
    if (!LoadMapData()) co_return;
    co_await Wait{kTableInterval};
    if (!LoadMapEventData()) co_return;
    co_await Wait{kTableInterval};
    if (!LoadDialogData()) co_return;
    co_await Wait{kTableInterval};
    if (!LoadDialogGroupData()) co_return;
    co_await Wait{kTableInterval};
    if (!LoadAutoEventData()) co_return;
    co_await Wait{kTableInterval};
    if (!LoadItemData()) co_return;
    co_await Wait{kTableInterval};
    if (!LoadPageData()) co_return;
    co_await Wait{kTableInterval};
    if (!LoadTipsData()) co_return;
    co_await Wait{kTableInterval};
    if (!LoadMiniGameTipsData()) co_return;
    co_await Wait{kTableInterval};
    progress = 1.0f;
}

std::optional<std::string> ResManager::GetTextAsset(const std::string& textAssetName) {
    return Engine::Get().resources().ReadText(TextAssetPath(textAssetName) + ".json");
}

SpritePtr ResManager::GetSprite(const std::string& atlasName, const std::string& spriteName) {
    return SpriteAtlas::Get(atlasName, spriteName);
}

std::shared_ptr<AudioClip> ResManager::GetBGM(const std::string& audioClipName) {
    return AudioClip::Load(BGMPath(audioClipName));
}

std::shared_ptr<AudioClip> ResManager::GetSE(const std::string& audioClipName) {
    return AudioClip::Load(SEPath(audioClipName));
}

PrefabAsset ResManager::LoadPrefabs(const std::string& assetName) {
    std::string path = PrefabPath(assetName);
    if (!Prefab::Exists(path)) return {};
    return PrefabAsset(path);
}

GameObject* PrefabAsset::Instantiate(GameObject* parent) const {
    if (path_.empty()) return nullptr;
    return Prefab::Instantiate(path_, parent);
}

// The game manager owns the content store and runs its loading on its own object.
[[maybe_unused]] const bool kContentSteps = [] {
    GameManager::AddStep(GameManagerStep::CreateContent,
                         [](GameManager& gm) { gm.resManager = std::make_shared<ResManager>(); });
    GameManager::AddStep(GameManagerStep::LoadContent,
                         [](GameManager& gm) { gm.StartCoroutine(gm.resManager->LoadJsonData()); });
    return true;
}();

}  // namespace lantern
