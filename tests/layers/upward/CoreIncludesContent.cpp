// Compiled against the base's folder of links: the engine layer is found, the content store above
// it is not.
#include "platform/scene/Component.h"

#include "content/ResManager.h"
