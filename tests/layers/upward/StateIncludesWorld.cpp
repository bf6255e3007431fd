// Compiled against the state layer's folder of links: the content store below it is found, the map
// object of a layer above it is not.
#include "content/ResManager.h"

#include "world/MapItem.h"
