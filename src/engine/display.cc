// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/display.h"

#include <cctype>

#include "quill/texts.h"
#include "text/text_tables.h"

namespace dorvane::engine {

void printMessage(Session& s, uint8_t n) {
  nowReading(s, "message", n);
  text::printStoredText(s.printer, quill::textAddress(s.game, s.game.header.messageTextTable, n));
}

void printSystemMessage(Session& s, uint8_t n) {
  nowReading(s, "system message", n);
  text::printStoredText(s.printer, quill::systemMessageAddress(s.game, n));
}

void printLocation(Session& s, uint8_t n) {
  nowReading(s, "the text of location", n);
  text::printStoredText(s.printer, quill::textAddress(s.game, s.game.header.locationTextTable, n));
}

void printObject(Session& s, uint8_t n) {
  nowReading(s, "the text of object", n);
  text::printStoredText(s.printer, quill::textAddress(s.game, s.game.header.objectTextTable, n));
}

void newline(Session& s) {
  text::emitChar(s.out, '\n');
}

void printNumber(Session& s, unsigned value) {
  printString(s, std::to_string(value));
}

void printString(Session& s, const std::string& text) {
  for (char c : text)
    text::emitChar(s.out, static_cast<uint8_t>(c));
}

std::string renderedSystemMessage(Session& s, uint8_t n) {
  // Rendered on a scratch screen, so that every machine's letters come out
  // as the player sees them.
  std::string text;
  text::PlainLines lines(text);
  text::Screen scratch(lines, 127, 1);
  text::OutputStream unused;
  text::Output out(unused, 127);
  out.running = true;
  out.screen = &scratch;
  text::Printer printer(s.game, out);
  nowReading(s, "system message", n);
  text::printStoredText(printer, quill::systemMessageAddress(s.game, n));
  scratch.show();
  for (char& c : text)
    if (c == '\n')
      c = ' ';
  return text;
}

char firstLetterOf(Session& s, uint8_t n) {
  for (char c : renderedSystemMessage(s, n))
    if (c != ' ')
      return static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return 0;
}

void clearScreen(Session& s) {
  s.screen.clear();
  show(s);
  s.console.clearScreen();
}

}  // namespace dorvane::engine
