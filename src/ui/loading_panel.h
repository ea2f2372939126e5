// LoadingPanel: a label of dots running from none to three, once a second, for as long as the
// panel lives.
#pragma once

#include "platform/animation/tween.h"
#include "ui/ui_panel.h"

namespace pm {

class TextLabel;

class LoadingPanel final : public UIPanel {
    PM_COMPONENT(LoadingPanel)
public:
    TextLabel* LoadingText = nullptr;  // set in the scene

protected:
    // The dots start with the component (the first time the panel is active) and run on.
    void Start() override;
    void OnDestroy() override { mLoadingTween.Kill(); }

private:
    TweenHandle mLoadingTween;
};

}  // namespace pm
