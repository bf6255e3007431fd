// The close-up page: a zoomed view laid over the map with objects of its own (map objects used by
// tapping them directly). Opening a page runs its automatic sequence, closing it runs its exit
// sequence; hiding the panel object closes the page. One object of the HUD (UIManager::pagePanel).
#pragma once

#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lantern {

class SpriteRenderer;
class MapItem;
struct PageData;
template <class T>
class FieldBinder;

class PagePanel : public Component {
public:
    // The page's picture; its children are the page's objects.
    Ref<SpriteRenderer> pageImage;
    MaterialPtr commonMaterial;
    MaterialPtr lightMaterial;
    Ref<GameObject> exitBtn;
    int listIndex = 0;
    bool useLight = false;

    // The HUD's page panel, or none.
    static PagePanel* Current();
    // The panel is shown.
    bool IsShown() const;

    void SetPagePanelData(int pageIndex);
    void ItemEventList();
    MapItem* CreateItem(int eventIndex, bool isActive);
    void UIAdaptation();

    static void Bind(FieldBinder<PagePanel>& b);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    // The shown page's record, or none.
    const PageData* Page() const;
    void OnExitTapped();

    // A page has been set, so showing and hiding the panel are a page's opening and closing.
    bool hasPage_ = false;
    bool quitting_ = false;
};

}  // namespace lantern
