#pragma once

namespace ztm::bench {

// Opens a panel's order table with `orders` rows and applies `ticks` synchronisation passes,
// once with one order's stop loss moving and once with every order's profit moving, and prints
// how many grid cells the model reported changed, how many passes left something to repaint and
// what share of the grid's area was repainted.
int runTableRepaints(int orders, int ticks);

}  // namespace ztm::bench
