// SPDX-License-Identifier: GPL-3.0-or-later
// A fixture's game played by the engine inside the test process: commands
// from a script, everything shown kept in memory, warnings too.
#ifndef DORVANE_TESTS_SUPPORT_ENGINE_IN_PROCESS_H_
#define DORVANE_TESTS_SUPPORT_ENGINE_IN_PROCESS_H_

#include <cstdio>
#include <string>

#include "engine/console.h"
#include "engine/session.h"
#include "quill/game.h"
#include "support/fixture.h"
#include "text/output_stream.h"

namespace dorvane::support {

/// A FILE that reads `text`, closed by its owner.
class ScriptFile {
 public:
  explicit ScriptFile(const std::string& text);
  ~ScriptFile();
  ScriptFile(const ScriptFile&) = delete;
  FILE* file() const { return file_; }

 private:
  FILE* file_;
};

/// The options the play program plays with when given none, its name
/// among them.
EngineOptions playOptions();

struct EngineInProcess {
  /// The game of `fixture` with `script` as the player's input.  The
  /// generator starts from 1 unless the options' caller changes it.
  EngineInProcess(Fixture& fixture, const std::string& script = "",
                  const EngineOptions& options = playOptions());
  explicit EngineInProcess(const Game& game, const std::string& script = "",
                           const EngineOptions& options = playOptions());
  EngineInProcess(const EngineInProcess&) = delete;

  Game game;
  ScriptFile input;
  ScriptFile warningsFile{""};
  OutputStream out;
  StreamConsole console;
  Session session;

  /// What was shown since the last call, the screen's waiting text
  /// included.
  std::string take();
  /// The warnings written so far.
  std::string warnings();

 private:
  size_t taken_ = 0;
};

}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_ENGINE_IN_PROCESS_H_
