// SPDX-License-Identifier: GPL-3.0-or-later
// Where a game in play meets its player: the text shown, the lines read,
// the waits.  The play program gives a terminal with line editing or plain
// streams; tests give streams of their own.
#ifndef DORVANE_ENGINE_CONSOLE_H_
#define DORVANE_ENGINE_CONSOLE_H_

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "text/output_stream.h"

namespace dorvane::engine {

class Console {
 public:
  virtual ~Console() = default;

  /// A player at a terminal, who sees what is typed without an echo.
  virtual bool terminal() const = 0;
  /// Text the game shows; written out before any read or wait.
  virtual void write(std::string_view text) = 0;
  /// Shows `prompt` and reads one line, without its end; the game echoes
  /// what it took of it (engine/input.h).  Nothing at the end of the
  /// input.
  virtual std::optional<std::string> readLine(const std::string& prompt) = 0;
  /// ANYKEY: until a key is pressed.
  virtual void waitForKey() = 0;
  /// PAUSE: `fiftieths` of a second, ended early by a key.
  virtual void pause(unsigned fiftieths) = 0;
  virtual void clearScreen() = 0;
};

/// Commands from a stream, text to an output stream, no waits: a piped
/// walkthrough, or a test.
class StreamConsole : public Console {
 public:
  StreamConsole(FILE* input, text::OutputStream& output)
      : input_(input), output_(output) {}

  bool terminal() const override { return false; }
  void write(std::string_view text) override;
  std::optional<std::string> readLine(const std::string& prompt) override;
  void waitForKey() override {}
  void pause(unsigned) override {}
  void clearScreen() override {}

 private:
  FILE* input_;
  text::OutputStream& output_;
};

/// One line of `input` without its newline (nor a carriage return before
/// it); nothing at the end of the input.  A read error stops the run.
std::optional<std::string> readInputLine(FILE* input);

}  // namespace dorvane::engine

#endif  // DORVANE_ENGINE_CONSOLE_H_
