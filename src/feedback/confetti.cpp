/*
 * Picks one effect template by type and colour and copies it under each spawn point when the level
 * completed event fires. Initialize must run first, as it fills the dictionary used by the lookup
 * and connects both events. The placed copies are held by weak references, which the main menu
 * event uses to destroy them.
 */
#include "feedback/confetti.h"

#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/world/world.h"

namespace pm {

const char* ConfettiTypeName(ConfettiTypes type) {
    switch (type) {
        case ConfettiTypes::Directional: return "Directional";
        case ConfettiTypes::Explosion: return "Explosion";
        case ConfettiTypes::Fountain: return "Fountain";
    }
    return "";
}

void Confetti::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // The dictionary points at the member lists themselves, so templates added to a list later are
    // found too.
    ConfettiDict["Directional"] = &Directional;
    ConfettiDict["Explosion"] = &Explosion;
    ConfettiDict["Fountain"] = &Fountain;
    // The flag keeps a repeated Initialize from subscribing the same handlers twice.
    if (gameManager && !mSubscribed) {
        gameManager->OnLevelCompleted.Subscribe(this, &Confetti::ActivateConfetties);
        gameManager->OnResetToMainMenu.Subscribe(this, &Confetti::DestroyConfetties);
        mSubscribed = true;
    }
}

void Confetti::OnDestroy() {
    GameManager* gm = GetGameManager();
    if (!gm || !mSubscribed) return;
    gm->OnLevelCompleted.Unsubscribe(this, &Confetti::ActivateConfetties);
    gm->OnResetToMainMenu.Unsubscribe(this, &Confetti::DestroyConfetties);
}

const GameObject* Confetti::GetSelectedConfetti() const {
    auto it = ConfettiDict.find(ConfettiTypeName(ConfettiType));
    if (it == ConfettiDict.end() || !it->second) return nullptr;
    const auto index = static_cast<size_t>(ConfettiColor);
    // Explosion with Rainbow reads entry 4, so that list needs at least five. A negative colour
    // becomes a huge index and also yields null.
    return index < it->second->size() ? (*it->second)[index] : nullptr;
}

void Confetti::ActivateConfetties() {
    if (!UseConfetti) return;
    mSelectedConfetti = GetSelectedConfetti();
    if (!mSelectedConfetti) {
        LogErrorF("Confetti: no %s effect for colour %d in the scene; nothing is fired", ConfettiTypeName(ConfettiType),
                  static_cast<int>(ConfettiColor));
        return;
    }
    // A new set; an earlier one stays on screen until it ends by itself but is no longer ours.
    mSpawnedConfettiList = {};
    for (Transform* point : SpawnPointList) {
        if (!point) continue;
        mSpawnedConfettiList.emplace_back(&GetWorld().Instantiate(*mSelectedConfetti, point));
    }
}

void Confetti::DestroyConfetties() {
    for (const Weak<GameObject>& placed : mSpawnedConfettiList) {
        // An effect that is already gone gives null here and is skipped.
        if (GameObject* effect = placed.Get()) GetWorld().Destroy(*effect);
    }
    mSpawnedConfettiList.clear();
}

}  // namespace pm
