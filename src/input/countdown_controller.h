// CountdownController: the start countdown. When a game starts it shows 3, 2, 1 and then
// FinishText, each shrinking from full size to nothing in 0.75 s of game time, with a sound per
// step, and raises GameManager::CountdownFinished at the end (about 3 s). Input, the
// tap-on-time bar and the target wait for it. A game started again while a countdown runs
// starts it over from 3.
//
// It runs only when the game options ask for it (GameOptions::UseCountdown), which start it.
#pragma once

#include <string>

#include "core/custom_behaviour.h"
#include "platform/world/routine.h"

namespace pm {

class TextLabel;
class RectTransform;

class CountdownController final : public CustomBehaviour {
    PM_COMPONENT(CountdownController)
public:
    static constexpr float kStepSeconds = 0.75f;  // one number, full size to nothing

    // --- Content ---
    TextLabel* CountdownText = nullptr;
    std::string FinishText = "GO!";

    // Stores the hub and listens to OnStartGame.
    void Initialize(GameManager* gameManager) override;
    // A running countdown stops; a new one starts from 3.
    void OnStartGame();
    void StartCountdown();
    bool IsRunning() const { return mRunning; }

protected:
    void OnDestroy() override;

private:
    Routine CountdownRoutine();

    RectTransform* mCountDownTransform = nullptr;
    RoutineId mRoutine{};
    bool mRunning = false;
    bool mSubscribed = false;
};

}  // namespace pm
