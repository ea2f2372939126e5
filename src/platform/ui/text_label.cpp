// TextLabel is plain data for now; shaping and drawing live with the renderer.
#include "platform/ui/text_label.h"
