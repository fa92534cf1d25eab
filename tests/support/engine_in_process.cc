// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/engine_in_process.h"

#include <stdexcept>

#include "support/in_process.h"

namespace dorvane::support {

// Runs a game session on temporary files and an in-memory output. The script is written and
// rewound so that the console reads it from the start; take and warnings then report what the
// session produced.
ScriptFile::ScriptFile(const std::string& text) : file_(tmpfile()) {
  if (file_ == nullptr)
    throw std::runtime_error("no temporary file for a script");
  fwrite(text.data(), 1, text.size(), file_);
  rewind(file_);
}

ScriptFile::~ScriptFile() {
  fclose(file_);
}

EngineOptions playOptions() {
  EngineOptions options;
  options.programName = "dorvane-play";
  return options;
}

EngineInProcess::EngineInProcess(Fixture& fixture, const std::string& script,
                                 const EngineOptions& options)
    : EngineInProcess(loadFixture(fixture), script, options) {}

// `this->game` is the member; the parameter may be a temporary that ends with construction.
EngineInProcess::EngineInProcess(const Game& game, const std::string& script,
                                 const EngineOptions& options)
    : game(game),
      input(script),
      console(input.file(), out),
      session(this->game, console, options, warningsFile.file()) {
  session.random.state = 1;
  session.state = newGameState(this->game);
}

std::string EngineInProcess::take() {
  // Brings waiting text into `out` before the new part is cut off.
  show(session);
  const std::string& all = out.text();
  std::string recent = all.substr(taken_);
  taken_ = all.size();
  return recent;
}

std::string EngineInProcess::warnings() {
  FILE* f = warningsFile.file();
  // The position after flushing is the length written so far.
  fflush(f);
  const long end = ftell(f);
  std::string text(static_cast<size_t>(end), '\0');
  rewind(f);
  const size_t got = fread(text.data(), 1, text.size(), f);
  text.resize(got);
  // Later warnings must append again, not overwrite.
  fseek(f, 0, SEEK_END);
  return text;
}

}  // namespace dorvane::support
