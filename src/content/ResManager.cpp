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
// Pause after each accepted table. Nine tables give 9 x 0.15 = 1.35 of waiting before progress
// becomes 1, however fast the reading is.
constexpr float kTableInterval = 0.15f;
}

// Turns a table's text into records without touching the store or the log: records, log lines and
// outcome all travel in the returned TableLoad. That lets the same function serve the direct
// loaders and the worker.
template <class Record>
ResManager::TableLoad<Record> ResManager::ReadTable(const ContentTable& table,
                                                    const std::optional<std::string>& text) {
    TableLoad<Record> load;
    std::string error;
    auto document = tables::ParseTable(text, error);
    if (!document) {
        // A table that cannot be parsed yields this one line and no records, and returns before
        // read is set.
        load.log.push_back("内容表 " + TextAssetPath(table.name) + " 无法读取，加载中止: " + error);
        return load;
    }
    // Faulty records add a line each but do not make the table fail; they stay in the list with
    // the fields read before the fault.
    tables::ReadRecords(*document, load.list, [&](int index) {
        load.log.push_back(tables::RecordFaultLine(table, index));
    });
    load.read = true;
    return load;
}

// The second half of a load: writes the gathered lines, then replaces the list. The list is
// replaced even after a failed read, which leaves it empty, and the result tells the caller
// whether to go on.
template <class Record>
bool ResManager::Accept(TableLoad<Record>&& load, std::vector<Record>& list) {
    for (const std::string& line : load.log) Log::Write(line);
    list = std::move(load.list);
    return load.read;
}

template <class Record>
bool ResManager::LoadTable(const ContentTable& table, std::vector<Record>& list) {
    // Reads, parses and stores in one go on the calling thread, without needing worker_.
    return Accept(ReadTable<Record>(table, GetTextAsset(table.name)), list);
}

// Queues one table on worker_, which must exist already. The job is returned at once, and its
// result is for Accept.
template <class Record>
Job<ResManager::TableLoad<Record>> ResManager::ReadOnWorker(const ContentTable& table) {
    // The worker reads the file as well as parsing it (a large table takes a while to read),
    // through the resources' const lookup, which touches nothing the main thread changes.
    const Resources* files = &Engine::Get().resources();
    // The table is captured by value because the job can run after this call has returned. The
    // Engine lookup was made above, on the calling thread, so the job uses only the pointer.
    return worker_->Run<TableLoad<Record>>([files, table] {
        return ReadTable<Record>(table, files->ReadText(TextAssetPath(table.name) + ".json"));
    });
}

template <class Record>
bool ResManager::Arrived(const Job<TableLoad<Record>>& job) {
    // A headless run blocks here until the job is done, so LoadJsonData does not suspend for an
    // arrival; its pauses between tables remain.
    if (Engine::Get().options().headless) job.Wait();
    return job.Ready();
}

// Loads this one table at once, replacing its list; false means that the table as a whole could
// not be read. The eight loaders below work the same way on their own table and list.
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
    // This table and kTipsData carry the same error message, so a faulty record's log line does
    // not tell which of the two it came from.
    return LoadTable(tables::kMiniGameTipsData, miniGameTipsList);
}

// Queues all nine tables first, so the worker can read ahead during the pauses, then stores them
// in a fixed order. The first table that cannot be read ends the coroutine: the later lists and
// progress keep their values.
Task ResManager::LoadJsonData() {
    // Must come before the first ReadOnWorker call, which uses it.
    worker_ = std::make_unique<Worker>();
    auto maps = ReadOnWorker<MapData>(tables::kMapData);
    auto mapEvents = ReadOnWorker<MapEventData>(tables::kMapEventData);
    auto dialogs = ReadOnWorker<DialogData>(tables::kDialogData);
    auto dialogGroups = ReadOnWorker<DialogGroup>(tables::kDialogGroupData);
    auto autoEvents = ReadOnWorker<AutoEventData>(tables::kAutoEventData);
    auto items = ReadOnWorker<ItemData>(tables::kItemData);
    auto pages = ReadOnWorker<PageData>(tables::kPageData);
    auto tips = ReadOnWorker<TipsData>(tables::kTipsData);
    auto miniGameTips = ReadOnWorker<MiniGameTipsData>(tables::kMiniGameTipsData);

    // Each step: the table's records once they are there, then the pause before the next.
    if (!Arrived(maps)) co_await maps.Arrival();
    // Accept runs here in the coroutine and not in the job, so the lists and the log are not
    // touched by the worker.
    if (!Accept(maps.Take(), mapList)) co_return;
    co_await Wait{kTableInterval};
    if (!Arrived(mapEvents)) co_await mapEvents.Arrival();
    if (!Accept(mapEvents.Take(), mapEventList)) co_return;
    co_await Wait{kTableInterval};
    if (!Arrived(dialogs)) co_await dialogs.Arrival();
    if (!Accept(dialogs.Take(), dialogList)) co_return;
    co_await Wait{kTableInterval};
    if (!Arrived(dialogGroups)) co_await dialogGroups.Arrival();
    if (!Accept(dialogGroups.Take(), dialogGroupList)) co_return;
    co_await Wait{kTableInterval};
    if (!Arrived(autoEvents)) co_await autoEvents.Arrival();
    if (!Accept(autoEvents.Take(), autoEventList)) co_return;
    co_await Wait{kTableInterval};
    if (!Arrived(items)) co_await items.Arrival();
    if (!Accept(items.Take(), itemList)) co_return;
    co_await Wait{kTableInterval};
    if (!Arrived(pages)) co_await pages.Arrival();
    if (!Accept(pages.Take(), pageList)) co_return;
    co_await Wait{kTableInterval};
    if (!Arrived(tips)) co_await tips.Arrival();
    if (!Accept(tips.Take(), tipsList)) co_return;
    co_await Wait{kTableInterval};
    if (!Arrived(miniGameTips)) co_await miniGameTips.Arrival();
    if (!Accept(miniGameTips.Take(), miniGameTipsList)) co_return;
    co_await Wait{kTableInterval};
    // All nine results have been taken by now, so the worker has nothing left to do.
    worker_.reset();
    // Reached only when every table was accepted and the last pause is over.
    progress = 1.0f;
}

std::optional<std::string> ResManager::GetTextAsset(const std::string& textAssetName) {
    // Builds the same path as ReadOnWorker. When there is no text, ParseTable reports the table as
    // missing.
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
    // A prefab that does not exist gives an empty PrefabAsset, not an error; the absence shows up
    // when Instantiate is called on it.
    if (!Prefab::Exists(path)) return {};
    return PrefabAsset(path);
}

GameObject* PrefabAsset::Instantiate(GameObject* parent) const {
    // An empty path marks the asset LoadPrefabs returns for a missing prefab, so callers must be
    // ready for a null object.
    if (path_.empty()) return nullptr;
    return Prefab::Instantiate(path_, parent);
}

// The game manager owns the content store and runs its loading on its own object.
[[maybe_unused]] const bool kContentSteps = [] {
    // Registration happens while this file's globals are initialised. The store has to be created
    // before the LoadContent step, which dereferences resManager.
    GameManager::AddStep(GameManagerStep::CreateContent,
                         [](GameManager& gm) { gm.resManager = std::make_shared<ResManager>(); });
    // The coroutine works on the members of the ResManager, so that object has to stay alive until
    // the loading ends.
    GameManager::AddStep(GameManagerStep::LoadContent,
                         [](GameManager& gm) { gm.StartCoroutine(gm.resManager->LoadJsonData()); });
    // The value only gives the constant something to hold; the calls above are the purpose of the
    // initialiser.
    return true;
}();

}  // namespace lantern
