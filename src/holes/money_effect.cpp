/*
 * Fills in a pooled money popup and sends it off: colour from the hole level or the golden-fish
 * flag, text from the amount, size from the highest hole in play. UpdateProperties is the entry
 * point and goes through SetLevel and SetColor for the background.
 */
#include "holes/money_effect.h"

#include <cstdio>

#include "core/game_manager.h"
#include "holes/hole.h"
#include "holes/hole_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "platform/world/world.h"
#include "progress/money.h"

namespace pm {

void MoneyEffect::UpdateProperties(int level, float /*xPos*/, float money, bool isGoldenFishPixel) {
    SetLevel(level, isGoldenFishPixel);
    if (MoneyText) {
        char text[24];
        std::snprintf(text, sizeof text, "$%d", TruncateMoney(money));
        MoneyText->SetText(text);
    }
    Transform& t = GetTransform();
    // A reused popup can still carry the tween of its last flight, which would fight the new scale
    // and rise.
    KillTweens(t);
    GameManager* gm = GetGameManager();
    HoleManager* holes = gm ? gm->HoleManager : nullptr;
    if (holes && !holes->CurrentHoles.empty()) {
        // GetHighestLevelHole needs at least one hole, hence the check above; without holes the
        // popup keeps its present scale.
        float scale = holes->GetHighestLevelHole()->HoleSize;
        t.SetLocalScale(Vec3{scale, scale, scale});
    }
    if (GetWorld().GetServices().application.drawn) MoveYTo(t, kFlightHeight, time);  // only seen
}

void MoneyEffect::SetLevel(int level, bool isGoldenFishPixel) {
    if (isGoldenFishPixel) {
        SetColor(GoldenFishColor);
        return;
    }
    int index = level - 1;
    // Level 1 reads Colors[0]; a level outside the list leaves the background as it is.
    if (index < 0 || index >= static_cast<int>(Colors.size())) return;  // content must cover every level
    SetColor(Colors[static_cast<size_t>(index)]);
}

void MoneyEffect::SetColor(Color color) {
    _materialPropertyBlock = MaterialOverrides{};
    _materialPropertyBlock.SetColor("_BaseColor", color);
    if (MeshRenderer) MeshRenderer->SetOverrides(_materialPropertyBlock);
}

void MoneyEffect::RemapReferences(const CloneMap& map) {
    map.Remap(MeshRenderer);
    map.Remap(MoneyText);
}

}  // namespace pm
