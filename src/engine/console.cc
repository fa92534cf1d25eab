// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/console.h"

#include <cerrno>

#include "base/stop.h"

namespace dorvane::engine {

std::optional<std::string> readInputLine(FILE* input) {
  std::string line;
  // An int, so that EOF stays distinct from a byte of 255. An empty line comes back as an empty
  // string, which callers can tell from the end of the input.
  int c;
  while ((c = getc(input)) != EOF && c != '\n')
    line += static_cast<char>(c);
  if (c == EOF) {
    if (ferror(input))
      base::stopRun(1, base::systemErrorReport("stdin", errno));
    // A last line without its newline is still played.
    if (line.empty())
      return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r')
    line.pop_back();
  return line;
}

void StreamConsole::write(std::string_view text) {
  output_.write(text.data(), text.size());
}

std::optional<std::string> StreamConsole::readLine(const std::string& prompt) {
  output_.puts(prompt.c_str());
  // The prompt must be out before the read blocks.
  output_.flush();
  return readInputLine(input_);
}

}  // namespace dorvane::engine
