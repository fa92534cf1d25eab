// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/play/play.h"

#include <unistd.h>

#include <chrono>
#include <memory>

#include "base/stop.h"
#include "base/version.h"
#include "engine/engine.h"
#include "formats/formats.h"
#include "apps/play/options.h"
#include "apps/play/terminal_console.h"
#include "quill/detect.h"
#include "quill/game.h"
#include "quill/header.h"

namespace {

// The layout the player asked for, or the one the bytes tell.
Layout layoutFor(const PlayOptions& o, const LoadedImage& image) {
  const Machine machine = image.machine;
  if (o.layout) {
    const Layout native = chooseLayout(machine, *o.layout == Layout::Later);
    if (*o.layout != native)
      stopRun(1, o.programName + ": --layout " + traitsOf(*o.layout).name +
                     " does not fit a game of the " + traitsOf(machine).name +
                     " (its layout is " + traitsOf(native).name + ")\n");
    return *o.layout;
  }
  const LayoutVerdict verdict = detectLayout(image);
  if (!verdict.layout)
    stopRun(1, o.programName + ": " + o.gamePath + ": cannot tell the layout: " +
                   verdict.reason + "; choose one with --layout\n");
  return *verdict.layout;
}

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

uint32_t clockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return static_cast<uint32_t>(ticks) ^ static_cast<uint32_t>(getpid());
}

void play(const PlayOptions& o, const Game& game, OutputStream& out,
          const PlayStreams& streams) {
  std::unique_ptr<Console> console;
  if (isatty(fileno(streams.input)))
    console = std::make_unique<TerminalConsole>(o.programName.c_str(), streams.input,
                                                out, !o.noWait);
  else
    console = std::make_unique<StreamConsole>(streams.input, out);

  EngineOptions engine;
  engine.programName = o.programName;
  engine.saveName = saveNameFor(o.gamePath, o.program);
  engine.reflow = o.reflow;
  if (o.reflow) {
    const int terminal = terminalWidth(streams.output);
    engine.reflowWidth = o.width > 0 ? o.width : terminal > 0 ? terminal : 80;
  } else {
    engine.width = o.width;
  }
  Session s(game, *console, engine, streams.errors);
  s.random.state = o.seed ? *o.seed : clockSeed();

  if (!o.transcriptPath.empty()) {
    std::string problem;
    if (!openTranscript(s, o.transcriptPath, problem))
      stopRun(1, o.programName + ": " + problem + "\n");
  }
  if (!o.restorePath.empty()) {
    const std::string problem = readSaveFile(o.restorePath, game, s.state);
    if (!problem.empty())
      stopRun(1, o.programName + ": " + problem + "\n");
    playGame(s, false);
  } else {
    playGame(s);
  }
  if (s.transcript)
    s.transcript->stream->finish();
}

void runToEnd(int argc, char** argv, OutputStream& out, const PlayStreams& streams) {
  const PlayOptions o = parsePlayOptions(argc, argv);
  if (o.help) {
    out.puts(playUsage(o.programName).c_str());
    return;
  }
  if (o.version) {
    out.puts((o.programName + " (Dorvane) " DORVANE_VERSION "\n").c_str());
    return;
  }
  const InputFile file = readInputFile(o.gamePath);
  const LoadedImage image =
      loadImage(file, streams.errors, LoadChoice{.program = o.program});
  const std::optional<uint16_t> header = locateDatabase(image.machine, image.memory);
  if (!header) {
    const std::string what = image.programs.size() > 1
                                 ? "program " + std::to_string(image.program) + " of " + o.gamePath
                                 : o.gamePath;
    stopRun(1, o.programName + ": " + what + " holds no Quill database\n");
  }
  const Layout layout = layoutFor(o, image);
  Game game;
  try {
    game = openGame(image, layout, *header);
  } catch (const InvalidAddress& fault) {
    char text[80];
    snprintf(text, sizeof text, ": address 0x%04x outside memory while reading the header\n",
             fault.address);
    stopRun(1, o.programName + text);
  }
  play(o, game, out, streams);
}

}  // namespace

int runPlay(int argc, char** argv, const PlayStreams& streams) {
  OutputStream out(streams.output, "stdout");
  try {
    runToEnd(argc, argv, out, streams);
    out.finish();
    return 0;
  } catch (const RunStop& stop) {
    return endStoppedRun(stop, &out, streams.errors);
  }
}
