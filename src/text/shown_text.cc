// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/shown_text.h"

#include <cctype>

#include "text/plain_text.h"
#include "text/printer.h"
#include "text/screen.h"

namespace dorvane::text {

namespace {

// The widest screen the play program allows; one row, as nothing here
// depends on the rows.
const int kWidth = 127;

}  // namespace

void layOutText(const quill::Game& game, uint16_t at, int width, LineLayout& layout) {
  Screen screen(layout, width, 1);
  PlainText plain(screen);
  TextBudget budget{.eachText = kMaxTextLength, .left = kMaxTextLength};
  plain.budget = &budget;
  Printer printer(game, plain);
  printStoredText(printer, at);
  screen.show();
}

std::string shownText(const quill::Game& game, uint16_t at) {
  std::string text;
  PlainLines lines(text);
  layOutText(game, at, kWidth, lines);
  for (char& c : text)
    if (c == '\n')
      c = ' ';
  return text;
}

char shownInitial(const quill::Game& game, uint16_t at) {
  for (char c : shownText(game, at))
    if (c != ' ')
      return static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return 0;
}

}  // namespace dorvane::text
