// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/input.h"

#include <cctype>

#include "engine/display.h"
#include "quill/layout.h"

namespace dorvane::engine {

namespace {

std::string promptOf(Session& s) {
  return s.game.layout == quill::Layout::Early ? renderedSystemMessage(s, 28) : ">";
}

// Shows what waits and reads; the prompt is written unless it still
// stands on the line from the read before.
std::optional<std::string> readAfter(Session& s, const std::string& prompt,
                                     bool promptStands) {
  show(s);
  std::optional<std::string> line = s.console.readLine(promptStands ? "" : prompt);
  lineRead(s);
  followWidth(s);
  return line;
}

// The line as the game took it, after its prompt ("" at the end of the
// input).  A terminal showed the typing, and ends the line itself.
void echo(Session& s, const std::string& prompt, const std::string& text) {
  if (!s.console.terminal())
    s.console.write(text + "\n");
  recordInTranscript(s, prompt + text + "\n");
  s.screen.countLine(prompt.size() + text.size());
}

}  // namespace

std::optional<std::string> readPlayerLine(Session& s) {
  const std::string prompt = promptOf(s);
  std::optional<std::string> line = readAfter(s, prompt, false);
  echo(s, prompt, line.value_or(""));
  return line;
}

std::optional<std::string> readCommandLine(Session& s) {
  const formats::MachineTraits& machine = s.game.machineTraits();
  const std::string prompt = promptOf(s);
  // A terminal's cursor has moved on past an ignored line, so there the
  // prompt is shown again.
  bool promptStands = false;
  for (;;) {
    std::optional<std::string> line =
        readAfter(s, prompt, promptStands && !s.console.terminal());
    if (!line || line->starts_with('#')) {
      echo(s, prompt, line.value_or(""));
      return line;
    }
    const KeptLine kept = keptLine(*line, machine.lineLength);
    if (!kept.text.empty()) {
      echo(s, prompt, kept.text);
      if (kept.cut && s.console.terminal()) {
        printString(s, "(Cut to " + std::to_string(machine.lineLength) + " characters.)");
        newline(s);
      }
      return kept.text;
    }
    if (machine.showsEmptyLine)
      echo(s, prompt, "");
    promptStands = !machine.showsEmptyLine;
  }
}

KeptLine keptLine(const std::string& typed, size_t length) {
  KeptLine kept;
  for (char c : typed) {
    // Not isalnum, which a locale may widen past ASCII.
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
    else if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' '))
      continue;
    if (kept.text.size() == length) {
      kept.cut = true;
      break;
    }
    kept.text += c;
  }
  return kept;
}

bool replyIs(Session& s, const std::string& reply, uint8_t n) {
  size_t i = reply.find_first_not_of(' ');
  if (i == std::string::npos)
    return false;
  const char letter = firstLetterOf(s, n);
  // A message that shows nothing gives 0, which no reply may match.
  return letter != 0 &&
         toupper(static_cast<unsigned char>(reply[i])) == letter;
}

}  // namespace dorvane::engine
