// Image is plain data for now; drawing and hit tests live with the renderer and the UI raycast.
#include "platform/ui/image.h"
