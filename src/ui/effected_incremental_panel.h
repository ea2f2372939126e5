// EffectedIncrementalPanel: the strip of upgrade icons that grows as the player buys kinds of
// upgrade. A purchase sends an icon flying from the button bought: to the end of the strip for
// a kind not seen yet, or onto that kind's icon, which then pulses with its new level. The strip
// empties when a level is completed.
//
//   strip.AddUpgradeImage(IncrementalType::Income, {x, y, 0});   // anchored position, see below
//
// Layout rule: the strip's object covers its parent exactly (stretched), so an icon keeps its
// place when it moves from the parent into the strip. Icons and startPos use the same anchors.
#pragma once

#include <string>
#include <vector>

#include "core/custom_behaviour.h"
#include "platform/base/math.h"
#include "platform/world/weak.h"
#include "upgrades/incremental_type.h"

namespace pm {

class UpgradeImage;

class EffectedIncrementalPanel final : public CustomBehaviour {
    PM_COMPONENT(EffectedIncrementalPanel)
public:
    // Gap between two icons of the strip, canvas units.
    static constexpr float kIconSpacing = 15;

    // --- Authored in the scene ---
    std::vector<std::string> itemSprites;   // entry i: the picture of IncrementalType i
    UpgradeImage* _upgradeImage = nullptr;  // icon template
    RectTransform* startPos = nullptr;      // the strip's first slot (its anchored position)

    // The icons in the strip, one per kind, in order of first purchase.
    std::vector<UpgradeImage*> UpgradeImages;

    // Base start-up; listens for completed levels.
    void Initialize(GameManager* gameManager) override;

    // Adds or refreshes the icon of `type`, flying in from `position` (x, y: an anchored position
    // of an icon in this strip's parent).
    void AddUpgradeImage(IncrementalType type, Vec3 position);
    // The same from a point in canvas units (e.g. the centre of the button bought).
    void AddUpgradeImageFromCanvas(IncrementalType type, Vec2 canvasPoint);
    // Where an icon anchored like the template sits when its pivot is at `canvasPoint`.
    Vec2 CanvasToIconPosition(Vec2 canvasPoint) const;

    // The icon of `type` in the strip, or null.
    UpgradeImage* FindUpgradeImage(IncrementalType type) const;

    void RemapReferences(const CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    void GameManager_OnLevelCompleted();
    std::string_view SpriteOf(IncrementalType type) const;

    Weak<GameManager> mSubscribedHub;
};

}  // namespace pm
