/*
 * Gives a transaction type the text it is sent under.
 */
#include "ads/custom_event_constants.h"

namespace pm {

std::string_view TransactionTypeName(TransactionTypes type) { return type == TransactionTypes::Money ? "Money" : ""; }

}  // namespace pm
