#include "platform/tween/TweenManager.h"

namespace lantern {

void TweenManager::Update(float, float) {}
int TweenManager::activeCount() const { return 0; }

}  // namespace lantern
