// How a windowed host (desktop, web) sets up the simulated advertising. With no real network
// behind it there is no reason to interrupt a player, so interstitials find no fill unless the
// simulated fill is asked for (`--ads simulated`, or `?ads=simulated` in the web page's
// address); the banner and the rewarded videos the player asks for stay. The headless simulator
// does not come here: its adverts answer at once, interstitials included.
#pragma once

#include <string_view>

namespace pm {

class AdsService;

enum class AdsFill {
    NoFill,     // interstitials never load, as with a network that has no inventory (the default)
    Simulated,  // interstitials load and show as overlays, like the rewarded videos
};

// The names the command line and the page take: "no-fill", "simulated".
std::string_view AdsFillName(AdsFill fill);
// False (and `out` untouched) for any other text.
bool ParseAdsFill(std::string_view text, AdsFill& out);

// Full-screen adverts as overlays the host draws and closes, with `fill` for interstitials.
void UseWindowedAds(AdsService& ads, AdsFill fill);

}  // namespace pm
