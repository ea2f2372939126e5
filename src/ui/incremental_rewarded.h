// The one door from the upgrade buttons to rewarded videos.
#pragma once

#include <functional>

namespace pm {

class GameManager;

// Whether upgrades may be paid by a video now: the remote "IsIncrementalRewardedOn" is on and the
// scene has an ads manager to show one.
bool CanPayUpgradeWithVideo(const GameManager* gameManager);

// Shows a rewarded video; `onWatched` runs once if it was watched to the end, never otherwise.
// False when there is no ads manager (nothing is shown, `onWatched` never runs).
bool ShowUpgradeVideo(GameManager* gameManager, std::function<void()> onWatched);

}  // namespace pm
