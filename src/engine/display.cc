// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/display.h"

#include <algorithm>

#include "quill/texts.h"
#include "text/printer.h"
#include "text/shown_text.h"

namespace dorvane::engine {

void displayMessage(Session& s, uint8_t n) {
  nowReading(s, "message", n);
  text::printStoredText(s.printer, quill::textAddress(s.game, s.game.header.messageTextTable, n));
}

void displaySystemMessage(Session& s, uint8_t n) {
  nowReading(s, "system message", n);
  text::printStoredText(s.printer, quill::systemMessageAddress(s.game, n));
}

void displayLocation(Session& s, uint8_t n) {
  nowReading(s, "the text of location", n);
  text::printStoredText(s.printer, quill::textAddress(s.game, s.game.header.locationTextTable, n));
}

void displayObject(Session& s, uint8_t n) {
  nowReading(s, "the text of object", n);
  text::printStoredText(s.printer, quill::textAddress(s.game, s.game.header.objectTextTable, n));
}

void newline(Session& s) {
  s.screen.put('\n');
}

void printNumber(Session& s, unsigned value) {
  printString(s, std::to_string(value));
}

void printString(Session& s, const std::string& text) {
  // The engine's words are the player's characters, not the machine's.
  // Where the machine's would show otherwise (beyond ASCII, and the
  // Spectrum's arrow and pound for ^ and `), the game's text before them is
  // shown first, and they are shown as they are.
  const bool asItIs = std::any_of(text.begin(), text.end(), [](char c) {
    return static_cast<uint8_t>(c) >= 127 || c == '^' || c == '`';
  });
  if (asItIs)
    show(s);
  for (char c : text)
    s.screen.put(static_cast<uint8_t>(c));
  if (asItIs)
    showAsItIs(s);
}

std::string renderedSystemMessage(Session& s, uint8_t n) {
  nowReading(s, "system message", n);
  return text::shownText(s.game, quill::systemMessageAddress(s.game, n));
}

char firstLetterOf(Session& s, uint8_t n) {
  nowReading(s, "system message", n);
  return text::shownInitial(s.game, quill::systemMessageAddress(s.game, n));
}

void clearScreen(Session& s) {
  // The console is cleared last, after show has passed on the text laid out so far, which the
  // transcript needs as well.
  s.screen.clear();
  show(s);
  s.console.clearScreen();
}

}  // namespace dorvane::engine
