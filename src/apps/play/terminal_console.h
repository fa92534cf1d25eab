// SPDX-License-Identifier: GPL-3.0-or-later
// The player at a terminal: commands edited with libedit (history, the
// usual keys), single keys read raw for ANYKEY and PAUSE, the screen
// cleared with the terminal's own control sequence.
#ifndef DORVANE_APPS_PLAY_TERMINAL_CONSOLE_H_
#define DORVANE_APPS_PLAY_TERMINAL_CONSOLE_H_

#include <histedit.h>

#include <cstdio>
#include <optional>
#include <string>

#include "base/terminal_guard.h"
#include "engine/console.h"
#include "text/output_stream.h"

namespace dorvane::apps::player {

class TerminalConsole : public engine::Console {
 public:
  /// `wait` false: ANYKEY and PAUSE go straight on.
  TerminalConsole(const char* programName, FILE* input, text::OutputStream& output,
                  bool wait);
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool terminal() const override { return true; }
  void write(std::string_view text) override;
  std::optional<std::string> readLine(const std::string& prompt) override;
  void waitForKey() override;
  void pause(unsigned fiftieths) override;
  void clearScreen() override;

 private:
  static char* promptOf(EditLine* el);
  // Waits up to `milliseconds` (-1: for ever) for one key, read raw.
  void readKey(int milliseconds);

  FILE* input_;
  base::TerminalGuard guard_;
  text::OutputStream& output_;
  bool wait_;
  FILE* editOutput_ = nullptr;  // where libedit draws the line
  bool ownEditOutput_ = false;
  EditLine* editor_ = nullptr;
  History* history_ = nullptr;
  std::string prompt_;
};

/// The width of the terminal on `fd`; 0 when it is none.
int terminalWidth(int fd);

}  // namespace dorvane::apps::player

#endif  // DORVANE_APPS_PLAY_TERMINAL_CONSOLE_H_
