// Confetti: fires a confetti effect at each spawn point when a level is completed, and clears
// them when the player goes back to the main menu. The effect is chosen by type and colour:
//
//   ConfettiDict["Explosion"][int(ConfettiColors::Rainbow)]   // a template
//
// Effects are copies of particle templates placed under the spawn points; they play by
// themselves (play on awake). Only the last set placed is remembered and cleared.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/custom_behaviour.h"
#include "platform/world/weak.h"

namespace pm {

enum class ConfettiTypes : int32_t { Directional = 0, Explosion = 1, Fountain = 2 };
enum class ConfettiColors : int32_t { Green = 0, Halloween = 1, Magic = 2, Purple = 3, Rainbow = 4, Romantic = 5 };

inline constexpr int kConfettiColorCount = 6;
const char* ConfettiTypeName(ConfettiTypes type);  // "Directional", "Explosion", "Fountain"

class Confetti final : public CustomBehaviour {
    PM_COMPONENT(Confetti)
public:
    // --- Set in the scene ---
    bool UseConfetti = true;
    ConfettiTypes ConfettiType = ConfettiTypes::Explosion;
    ConfettiColors ConfettiColor = ConfettiColors::Rainbow;
    std::vector<Transform*> SpawnPointList;
    // Effect templates, each list indexed by ConfettiColors.
    std::vector<const GameObject*> Directional, Explosion, Fountain;

    std::map<std::string, std::vector<const GameObject*>*> ConfettiDict;  // filled at start-up

    // Fills the dictionary and listens to level completion and the return to the main menu.
    void Initialize(GameManager* gameManager) override;
    // ConfettiDict[type name][colour], or null when the content lacks it.
    const GameObject* GetSelectedConfetti() const;
    void ActivateConfetties();
    // Removes every placed effect at the end of the frame and forgets them.
    void DestroyConfetties();

    const std::vector<Weak<GameObject>>& SpawnedConfetti() const { return mSpawnedConfettiList; }

protected:
    void OnDestroy() override;

private:
    const GameObject* mSelectedConfetti = nullptr;
    std::vector<Weak<GameObject>> mSpawnedConfettiList;
    bool mSubscribed = false;
};

}  // namespace pm
