/*
 * Starts the label's dots and keeps the handle that ends them.
 */
#include "ui/loading_panel.h"

#include "core/loading_dots.h"
#include "platform/ui/text_label.h"

namespace pm {

void LoadingPanel::Start() {
    if (LoadingText) mLoadingTween = StartLoadingDots(*LoadingText);
}

}  // namespace pm
