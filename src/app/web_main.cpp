/*
 * Hands the whole program over to RunWeb and returns its result.
 */
#include "app/web_host.h"

int main() { return pm::RunWeb(); }
