// SPDX-License-Identifier: GPL-3.0-or-later
#include "apps/play/play.h"

#include <unistd.h>

#include <chrono>
#include <memory>

#include "apps/common/load_notes.h"
#include "apps/play/options.h"
#include "apps/play/terminal_console.h"
#include "base/stop.h"
#include "base/version.h"
#include "engine/engine.h"
#include "formats/formats.h"
#include "quill/detect.h"
#include "quill/game.h"
#include "quill/header.h"

namespace dorvane::apps::player {

namespace {

// The layout the player asked for, or the one the bytes tell.
quill::Layout layoutFor(const PlayOptions& o, const formats::LoadedImage& image) {
  const formats::Machine machine = image.machine;
  if (o.layout) {
    const quill::Layout native = quill::chooseLayout(machine, *o.layout == quill::Layout::Later);
    if (*o.layout != native)
      base::stopRun(1, o.programName + ": --layout " + traitsOf(*o.layout).name +
                     " does not fit a game of the " + traitsOf(machine).name +
                     " (its layout is " + traitsOf(native).name + ")\n");
    return *o.layout;
  }
  const quill::LayoutVerdict verdict = quill::detectLayout(image);
  if (!verdict.layout)
    base::stopRun(1, o.programName + ": " + o.gamePath + ": cannot tell the layout: " +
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
  engine.reflow = o.reflow;
  if (o.reflow) {
    const int terminal = terminalWidth(streams.output);
    engine.reflowWidth = o.width > 0 ? o.width : terminal > 0 ? terminal : 80;
  } else {
    engine.width = o.width;
  }
  engine::Session s(game, *console, engine, streams.errors);
  s.random.state = o.seed ? *o.seed : clockSeed();

  if (!o.transcriptPath.empty()) {
    std::string problem;
    if (!engine::openTranscript(s, o.transcriptPath, problem))
      base::stopRun(1, o.programName + ": " + problem + "\n");
  }
  if (!o.restorePath.empty()) {
    const std::string problem =
        engine::readSaveFile(o.restorePath, game, s.state, o.programName);
    if (!problem.empty())
      base::stopRun(1, o.programName + ": " + problem + "\n");
    engine::playGame(s, false);
  } else {
    engine::playGame(s);
  }
  if (s.transcript)
    s.transcript->stream->finish();
}

void runToEnd(int argc, char** argv, text::OutputStream& out, const PlayStreams& streams) {
  const PlayOptions o = parsePlayOptions(argc, argv);
  if (o.help) {
    out.puts(playUsage(o.programName).c_str());
    return;
  }
  if (o.version) {
    out.puts((o.programName + " (Dorvane) " DORVANE_VERSION "\n").c_str());
    return;
  }
  const formats::LoadedImage image = apps::loadProgram(
      o.gamePath, formats::LoadChoice{.program = o.program}, streams.errors);
  const std::optional<uint16_t> header = quill::locateDatabase(image.machine, image.memory);
  if (!header) {
    const std::string what = image.programs.size() > 1
                                 ? "program " + std::to_string(image.program) + " of " + o.gamePath
                                 : o.gamePath;
    base::stopRun(1, o.programName + ": " + what + " holds no Quill database\n");
  }
  const quill::Layout layout = layoutFor(o, image);
  quill::Game game;
  try {
    game = quill::openGame(image, layout, *header);
  } catch (const base::InvalidAddress& fault) {
    char text[80];
    snprintf(text, sizeof text, ": address 0x%04x outside memory while reading the header\n",
             fault.address);
    base::stopRun(1, o.programName + text);
  }
  play(o, game, out, streams);
}

}  // namespace

int runPlay(int argc, char** argv, const PlayStreams& streams) {
  text::OutputStream out(streams.output, "stdout");
  try {
    runToEnd(argc, argv, out, streams);
    out.finish();
    return 0;
  } catch (const base::RunStop& stop) {
    return text::endStoppedRun(stop, &out, streams.errors);
  }
}

}  // namespace dorvane::apps::player
