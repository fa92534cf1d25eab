// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/play/play.h"

#include <langinfo.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "apps/common/game_report.h"
#include "apps/common/load_notes.h"
#include "apps/common/program.h"
#include "apps/play/options.h"
#include "apps/play/terminal_console.h"
#include "base/stop.h"
#include "engine/engine.h"
#include "formats/formats.h"
#include "quill/open_game.h"
#include "quill/running_state.h"
#include "text/output_file.h"

namespace dorvane::apps::player {

namespace {

// tizpan.z80 saves as tizpan.sav; the second game of prison.tzx as
// prison-2.sav, so that the games of one tape keep saves of their own.
std::string saveNameFor(const std::string& gamePath, int program) {
  std::string name = gamePath.substr(gamePath.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0)
    name.erase(dot);
  if (program > 1) {
    name += '-';
    name += std::to_string(program);
  }
  name += ".sav";
  return name;
}

// Whether the player's locale writes UTF-8.  Only asked: the program's
// own locale stays "C".
bool utf8Locale() {
  const bool utf8 =
      setlocale(LC_CTYPE, "") != nullptr && strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  setlocale(LC_CTYPE, "C");
  return utf8;
}

uint32_t clockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(getpid());
}

// The state a snapshot caught in play, unless --from-start.  A start
// table outside memory leaves the game to start afresh, where the engine
// reports the read.
std::optional<quill::RunningState> stateToCarryOn(const PlayOptions& o,
                                                  const quill::Game& game) {
  if (o.fromStart)
    return std::nullopt;
  try {
    quill::StateReading reading = quill::readRunningState(game);
    if (reading.verdict == quill::StateVerdict::InPlay)
      return std::move(reading.state);
  } catch (const base::InvalidAddress&) {
  }
  return std::nullopt;
}

void play(const PlayOptions& o, const quill::Game& game, text::OutputStream& out,
          const PlayStreams& streams) {
  std::unique_ptr<engine::Console> console;
  if (isatty(fileno(streams.input)))
    console = std::make_unique<TerminalConsole>(o.programName.c_str(), streams.input,
                                                out, !o.noWait);
  else
    console = std::make_unique<engine::StreamConsole>(streams.input, out);

  engine::EngineOptions engine;
  engine.programName = o.programName;
  engine.saveName = saveNameFor(o.gamePath, o.program);
  engine.gamePath = o.gamePath;
  // A player at a terminal reads the author's paragraphs at its width,
  // and whatever width it takes later; a script or a pipe gets the
  // machine's lines unless it asks.
  const int output = streams.output;
  const bool terminal = isatty(output) != 0;
  engine.reflow = o.reflow || (terminal && !o.screen && o.width == 0);
  if (engine.reflow) {
    const int width = terminalWidth(output);
    engine.reflowWidth = o.width > 0 ? o.width : width > 0 ? width : 80;
    if (o.width == 0 && terminal)
      engine.currentWidth = [output] { return terminalWidth(output); };
  } else {
    engine.width = o.width;
  }
  engine.unicode = !o.ascii && utf8Locale();
  engine::Session s(game, *console, engine, streams.errors);
  s.random.state = o.seed ? *o.seed : clockSeed();

  if (!o.transcriptPath.empty()) {
    auto transcript = std::make_unique<engine::TranscriptFile>();
    if (const int err =
            transcript->file.tryOpen(o.transcriptPath, text::Emptying::AtFirstByte))
      base::stopRun(kExitFailure, o.programName + ": " +
                                      base::systemErrorReport(o.transcriptPath, err));
    s.transcript = std::move(transcript);
  }
  if (!o.restorePath.empty()) {
    const std::string problem =
        engine::readSaveFile(o.restorePath, game, s.state, o.programName);
    if (!problem.empty())
      base::stopRun(kExitFailure, o.programName + ": " + problem + "\n");
    engine::playGame(s, engine::Start::Restored);
  } else if (const std::optional<quill::RunningState> caught = stateToCarryOn(o, game)) {
    const unsigned turns = caught->turns();
    fprintf(streams.errors, "Carrying on from the snapshot: location %d, %u turn%s.\n",
            caught->location(), turns, turns == 1 ? "" : "s");
    s.state = engine::snapshotState(game, *caught);
    engine::playGame(s, engine::Start::CarriedOn);
  } else {
    engine::playGame(s);
  }
  engine::closeTranscript(s);
}

void runToEnd(int argc, char** argv, text::OutputFile& output,
              const PlayStreams& streams) {
  const PlayOptions o = parsePlayOptions(argc, argv);
  if (o.help || o.version) {
    output.stream()->puts(
        (o.help ? playUsage(o.programName) : versionLine(o.programName)).c_str());
    output.close();
    return;
  }
  // A transcript is emptied at its first byte: onto the game, it would
  // destroy it.
  if (!o.transcriptPath.empty() && text::sameFile(o.gamePath, o.transcriptPath))
    base::stopRun(
        kExitFailure,
        o.programName + ": " + text::inputFileRefusal("-t " + o.transcriptPath) + "\n");
  const formats::LoadedImage image = apps::loadProgram(
      o.gamePath, formats::LoadChoice{.program = o.program}, streams.errors,
      o.programName);
  const quill::GameVerdict verdict = quill::openGame(image, o.layout);
  if (!verdict.game)
    base::stopRun(kExitFailure, o.programName + ": " +
                                    gameFaultReport(verdict, placeOf(image, o.gamePath)) +
                                    "\n");
  play(o, *verdict.game, *output.stream(), streams);
  output.close();
}

}  // namespace

int runPlay(int argc, char** argv, const PlayStreams& streams) {
  text::OutputFile output;
  output.openStandard(streams.output);
  return runProgram(
      output, streams.errors, [&] { runToEnd(argc, argv, output, streams); },
      calledAs(argc, argv, kPlayer));
}

}  // namespace dorvane::apps::player
