/*
 * Fills one upgrade icon from the kind set in IncrementalType, which must therefore be assigned
 * before SetSprite; the level text is a snapshot from that call.
 */
#include "ui/upgrade_image.h"

#include <string>

#include "core/game_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "platform/world/clone_map.h"
#include "platform/world/game_object.h"
#include "upgrades/incremental_manager.h"

namespace pm {

void UpgradeImage::SetSprite(std::string_view sprite) {
    if (itemImage) itemImage->SetSprite(sprite);
    const GameManager* gm = GetGameManager();
    if (textLevel && gm && gm->IncrementalManager)
        textLevel->SetText("LEVEL " + std::to_string(gm->IncrementalManager->GetIncrementalLevel(IncrementalType)));
    // All decorations go off first, so an icon reused for another kind does not keep the old one.
    for (GameObject* icon : mExtraIcons) {
        if (icon) icon->SetActive(false);
    }
    auto index = static_cast<size_t>(IncrementalType);
    if (index < mExtraIcons.size() && mExtraIcons[index]) mExtraIcons[index]->SetActive(true);
}

void UpgradeImage::RemapReferences(const CloneMap& map) {
    CustomBehaviour::RemapReferences(map);
    // A cloned icon starts with the template's references; remapping points them at the clone's
    // own parts.
    map.Remap(itemImage);
    map.Remap(textLevel);
    for (GameObject*& icon : mExtraIcons) map.Remap(icon);
}

}  // namespace pm
