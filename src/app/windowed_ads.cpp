/*
 * Turns the advertising choice into text and back, and applies it to the ads service.
 */
#include "app/windowed_ads.h"

#include "platform/services/ads_service.h"

namespace pm {

std::string_view AdsFillName(AdsFill fill) { return fill == AdsFill::Simulated ? "simulated" : "no-fill"; }

bool ParseAdsFill(std::string_view text, AdsFill& out) {
    // Compares with AdsFillName's own output, so the accepted words cannot drift from the printed
    // ones.
    for (AdsFill fill : {AdsFill::NoFill, AdsFill::Simulated}) {
        if (text == AdsFillName(fill)) {
            out = fill;
            return true;
        }
    }
    return false;
}

void UseWindowedAds(AdsService& ads, AdsFill fill) {
    ads.SetMode(AdsAnswerMode::Overlay);
    ads.SetInterstitialFill(fill == AdsFill::Simulated);
}

}  // namespace pm
