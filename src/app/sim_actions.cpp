/*
 * Translates a script step into calls on SimPlayer by comparing the action's name. Button presses
 * are only queued here and reach the game in later frames, so an empty refusal means the press was
 * accepted, not that its effect has happened. A name that matches no branch is handed back to the
 * caller as unhandled.
 */
#include "app/sim_actions.h"

#include <cstdio>

#include "app/game_app.h"
#include "app/sim_player.h"
#include "boosters/booster_type.h"
#include "platform/services/ads_service.h"
#include "upgrades/incremental_type.h"

namespace pm {

ActionResult PlayerAction(GameApp& app, SimPlayer& player, const ScriptStep& step) {
    const std::string& a = step.action;
    // Starts as handled and not refused; only the last branch clears handled.
    ActionResult result{true, {}};
    if (a == "play") {
        if (!player.PressPlay()) result.refused = "the play button is not on screen";
    } else if (a == "tap") {
        player.Tap({step.args["x"].get<float>(), step.args["y"].get<float>()});
    } else if (a == "settings") {
        // Either key may be absent, and that setting is then left alone.
        if (step.args.contains("sound")) player.SetSound(step.args["sound"].get<bool>());
        if (step.args.contains("vibration")) player.SetVibration(step.args["vibration"].get<bool>());
    } else if (a == "buy") {
        const std::string kind = step.args["kind"].get<std::string>();
        auto type = IncrementalTypeFromName(kind);
        // An unknown name is refused in the same way as a button that cannot be pressed.
        if (!type || !player.Buy(*type)) {
            char text[160];
            std::snprintf(text, sizeof text, "the \"%s\" button cannot be pressed now (%d coins on hand)", kind.c_str(),
                          player.Coins());
            result.refused = text;
        }
    } else if (a == "merge") {
        if (!player.Merge()) result.refused = "the merge button cannot be pressed now";
    } else if (a == "booster" || a == "no_thanks") {
        const std::string name = step.args["type"].get<std::string>();
        std::optional<BoosterType> type = BoosterTypeFromName(name);
        // "no_thanks" is tested first, so "from" is read only for "booster" steps.
        const bool fromPanel = a == "no_thanks" || step.args["from"].get<std::string>() == "panel";
        const bool pressed =
            type && (a == "no_thanks" ? player.NoThanks(*type) : player.ClaimBooster(*type, fromPanel));
        if (!pressed) {
            char text[200];
            std::snprintf(text, sizeof text, "the %s %s of \"%s\" is not on screen to be pressed",
                          fromPanel ? "offer's" : "HUD", a == "no_thanks" ? "no-thanks button" : "claim", name.c_str());
            result.refused = text;
        }
    } else if (a == "ad_result") {
        // No button is involved: the answer goes straight to the ads service, and text that does
        // not parse leaves it unchanged.
        RewardedAnswer answer;
        if (ParseRewardedAnswer(step.args["rewarded"].get<std::string>(), answer)) app.Ads().SetRewardedAnswer(answer);
    } else {
        result.handled = false;
    }
    return result;
}

}  // namespace pm
