// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/input.h"

#include <cctype>

#include "engine/display.h"
#include "quill/layout.h"

namespace dorvane::engine {

std::optional<std::string> readPlayerLine(Session& s) {
  const std::string prompt =
      s.game.layout == quill::Layout::Early ? renderedSystemMessage(s, 28) : ">";
  show(s);
  std::optional<std::string> line = s.console.readLine(prompt);
  const std::string typed = line ? *line : "";
  recordInTranscript(s, prompt + typed + "\n");
  s.screen.countLine(prompt.size() + typed.size());
  return line;
}

bool replyIs(Session& s, const std::string& reply, uint8_t n) {
  size_t i = reply.find_first_not_of(' ');
  if (i == std::string::npos)
    return false;
  const char letter = firstLetterOf(s, n);
  return letter != 0 &&
         toupper(static_cast<unsigned char>(reply[i])) == letter;
}

}  // namespace dorvane::engine
