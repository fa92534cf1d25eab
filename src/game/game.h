// Run mode: the game state and the turn loop.  The loop describes,
// prompts, reads a command, looks it up in the response table and
// otherwise moves the player; conditions and actions are never carried out.
#ifndef DORVANE_GAME_GAME_H_
#define DORVANE_GAME_GAME_H_

#include <cstdint>
#include <cstdio>

struct GameState {
  // 31 and 32: turn counter; 33 and 34: verb and noun of the last command;
  // 35: the player's location.
  uint8_t flags[36];
  // 255 entries, not 256: object numbers 0 to 254.
  uint8_t objectLocation[255];
};

extern GameState game;

/// Where the game reads its commands; standard input unless a test says
/// otherwise.
extern FILE* gameInput;

/// The pseudo-random generator behind the prompts.
void seedRandom(uint32_t seed);
int nextRandom();

void resetGame();

/// Plays until the input ends (exit code 0) or a fatal stop; never returns.
[[noreturn]] void runGame(uint16_t pointerBase);

void listObjectsHere(uint8_t location);
bool scanCondActTable(uint16_t table, uint8_t verb, uint8_t noun);
bool wordMatches(uint8_t word, uint8_t entryWord);
void clearScreen();

/// Back to the state at start-up.
void resetGameModule();

#endif  // DORVANE_GAME_GAME_H_
