// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/game.h"

namespace dorvane::quill {

Game readGame(const formats::LoadedImage& image, Layout layout, uint16_t headerAddress) {
  Game game;
  game.machine = image.machine;
  game.layout = layout;
  game.memory = image.memory;
  game.stateBlock = image.stateBlock;
  game.header = readHeader(game.memory, layout, headerAddress);
  return game;
}

// Builds the game where it will stay. emplace first destroys any game already held there, so a
// failed read leaves neither the old one nor the new.
void readGame(const formats::LoadedImage& image, Layout layout, uint16_t headerAddress,
              std::optional<Game>& into) {
  Game& game = into.emplace();
  game.machine = image.machine;
  game.layout = layout;
  game.memory = image.memory;
  game.stateBlock = image.stateBlock;
  try {
    game.header = readHeader(game.memory, layout, headerAddress);
  } catch (...) {
    // By the time readHeader throws, `into` already holds a game; emptying it keeps callers that
    // test the optional from taking one without a header.
    into.reset();
    throw;
  }
}

std::string describe(const OutsideRead& read) {
  std::string report = "address " + base::hexAddress(read.address) +
                       " outside memory while reading " + read.what;
  // 0 is a valid number, as in message 0, so the test is for negative values.
  if (read.number >= 0)
    report += ' ' + std::to_string(read.number);
  if (read.layout)
    report += std::string(" in the ") + traitsOf(*read.layout).name + " layout";
  return report;
}

}  // namespace dorvane::quill
