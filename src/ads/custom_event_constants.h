// The analytics wire data: event names and parameter keys the game sends. Dashboards and the
// designers' funnel report read these exact texts, so they never change.
#pragma once

#include <cstdint>
#include <string_view>

namespace pm {

struct CustomEventConstants {
    static constexpr const char* AREA_UNLOCKED = "area_unlocked";
    static constexpr const char* INCREMENTAL_BUTTON_TAPPED = "incremental_button_tapped";
    static constexpr const char* INCREMENTAL_CLAIMED = "incremental_claimed";
    static constexpr const char* BOOSTER_POPUP_OPENED = "booster_popup_opened";
    static constexpr const char* BOOSTER_POPUP_CLAIM_BUTTON_TAPPED = "booster_popup_claim_button_tapped";
    static constexpr const char* BOOSTER_POPUP_CLAIMED = "booster_popup_claimed";
    static constexpr const char* BOOSTER_POPUP_NO_THANKS_BUTTON_TAPPED = "booster_popup_no_thanks_button_tapped";
    static constexpr const char* BOOSTER_BUTTON_TAPPED = "booster_button_tapped";
    static constexpr const char* BOOSTER_BUTTON_CLAIMED = "booster_button_claimed";
    static constexpr const char* PLAY_TRANSACTION = "play_transaction";
    static constexpr const char* CLICKER = "clicker";
};

struct CustomEventParams {
    static constexpr const char* MAP_LEVEL = "map_level";
    static constexpr const char* TYPE = "type";
    static constexpr const char* PRICE = "price";
    static constexpr const char* LEVEL = "level";
    static constexpr const char* TOTAL_EARN = "total_earn";
    static constexpr const char* TOTAL_SPEND = "total_spend";
    static constexpr const char* CURRENT_MONEY = "current_money";
    static constexpr const char* COUNT = "count";
};

struct FirebaseEventConstants {
    static constexpr const char* WATCHED_REWARDED = "watched_rewarded";
    static constexpr const char* AD_IMPRESSION = "ad_impression";
    static constexpr const char* CUSTOM_AD_IMPRESSION = "custom_ad_impression";
};

// What a transaction counts. The enumerator's name is sent as the transaction type.
enum class TransactionTypes : int32_t { Money = 0, MAX = 1 };
// "Money"; "" for anything else.
std::string_view TransactionTypeName(TransactionTypes type);

}  // namespace pm
