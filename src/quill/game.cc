// SPDX-License-Identifier: GPL-3.0-or-later
#include "quill/game.h"

#include <cstdio>

namespace dorvane::quill {

Game openGame(const formats::LoadedImage& image, Layout layout, uint16_t headerAddress) {
  Game game;
  game.machine = image.machine;
  game.layout = layout;
  game.memory = image.memory;
  game.header = readHeader(game.memory, layout, headerAddress);
  return game;
}

std::string invalidAddressReport(formats::Machine machine, Layout layout, uint16_t address) {
  char text[96];
  snprintf(text, sizeof text, "\nInvalid address %4.4x requested. ", address);
  std::string report = text;
  if (machine == formats::Machine::Spectrum)
    report += layout == Layout::Early ? "Try including the -L option.\n"
                                      : "Try omitting the -L option.\n";
  else
    report += "Probably not a Quilled game.\n";
  return report;
}

}  // namespace dorvane::quill
