#include "driver/driver.h"
#include "driver/options.h"
#include "game/game.h"
#include "image/database_header.h"

void playGame() {
  seedRandom(1);
  // The game's text renders as in the plain listing.
  options.mode = 'T';
  resetGame();
  runGame(header.pointerBase);
}
