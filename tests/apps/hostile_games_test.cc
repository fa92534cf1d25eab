// SPDX-License-Identifier: GPL-3.0-or-later
// Small games built to take without end, end to end: texts that expand far
// past any screen (one long token throughout a long text, or through many
// texts), and frames that never read a line.  Every program that builds
// whole texts stops with its message and exit code 1 (the catalogue gives
// the file a reason), instead of taking gigabytes; the lister streams, and
// lists them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/program_path.h"
#include "quill/layout.h"
#include "support/address_sanitizer.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

RunResult runProgram(const char* program, const char* name, const Args& args,
                     const std::string& input = "") {
  return runChild({.args = args, .program = program, .argv0 = name, .input = input});
}

RunResult runExport(const Args& args) {
  return runProgram(DORVANE_EXPORT_BINARY, "dorvane-export", args);
}

RunResult runPlay(const Args& args, const std::string& input = "") {
  return runProgram(DORVANE_PLAY_BINARY, "dorvane-play", args, input);
}

uint8_t op(Action action) {
  return static_cast<uint8_t>(opcodeOf(Layout::Later, action));
}

// Token 1 is 2,000 letters long; code 165 prints it.
Fixture withLongToken() {
  Fixture f(Machine::Spectrum, true);
  f.tokens.resize(2);
  f.tokens[1] = std::string(2000, 'x');
  return f;
}

// Location 0's text is 20,000 times the token: 40 million characters.
Fixture longLocation() {
  Fixture f = withLongToken();
  f.locations[0] = std::string(20000, '\xa5');
  return f;
}

// Forty messages of 60,000 characters each, every one within the bound of
// a text, and a process table that shows them all on every turn.
Fixture manyLongMessages() {
  Fixture f = withLongToken();
  f.messages.assign(40, std::string(30, '\xa5'));
  std::vector<uint8_t> all;
  for (uint8_t n = 0; n < 40; ++n)
    all.insert(all.end(), {op(Action::Message), n});
  f.processes = {{255, 255, {}, all}};
  return f;
}

const std::string kTooLong =
    " expands to more than 65536 characters and controls, more than "
    "any game holds\n";
const std::string kTooMuch =
    "the texts expand to more than 1048576 characters and controls "
    "in all, more than any game holds\n";

TEST(HostileTexts, OneTextPastTheBoundStopsEveryExportAndThePlayer) {
  Fixture f = longLocation();
  const std::string game = f.write();
  const std::string text = "the text at 0x" + format("%04x", f.layout().locationTexts[0]);
  for (const char* subcommand : {"json", "map"}) {
    SCOPED_TRACE(subcommand);
    const RunResult r = runExport({subcommand, game, "--layout", "later"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "dorvane-export: " + game + ": " + text + kTooLong);
  }
  const RunResult catalog = runExport({"catalog", game, "--layout", "later"});
  EXPECT_EQ(catalog.exitCode, 0);
  EXPECT_EQ(catalog.out, "{\"path\":\"" + game +
                             "\",\"program\":1,\"quill\":false,\"machine\":\"spectrum\","
                             "\"format\":\"SNA snapshot\",\"reason\":\"" +
                             text + kTooLong.substr(0, kTooLong.size() - 1) + "\"}\n");

  // Reflowed too, though the game's words are gathered before it begins.
  for (const char* reflow : {"--screen", "--reflow"}) {
    SCOPED_TRACE(reflow);
    const RunResult play =
        runPlay({game, "--layout", "later", "--seed", "1", reflow}, "look\n");
    EXPECT_EQ(play.exitCode, 1);
    EXPECT_EQ(play.err, "dorvane-play: the text of location 0" + kTooLong);
  }

  // The lister streams the text whole, as it always has.
  const RunResult listing =
      runChild({.args = {game, "-L", "-SC", "-SO", "-SM", "-SN", "-SV", "-SS", "-SU"}});
  EXPECT_EQ(listing.exitCode, 0);
  EXPECT_GT(listing.out.size(), 40000000u);
}

TEST(HostileTexts, ManyTextsPastTheRunsBoundStopTheJsonAndThePlayer) {
  Fixture f = manyLongMessages();
  const std::string game = f.write();
  const RunResult json = runExport({"json", game, "--layout", "later"});
  EXPECT_EQ(json.exitCode, 1);
  EXPECT_EQ(json.out, "");
  EXPECT_EQ(json.err, "dorvane-export: " + game + ": " + kTooMuch);
  // The map reads none of them.
  EXPECT_EQ(runExport({"map", game, "--layout", "later"}).exitCode, 0);

  const RunResult play = runPlay({game, "--layout", "later", "--seed", "1"}, "look\n");
  EXPECT_EQ(play.exitCode, 1);
  EXPECT_EQ(
      play.err,
      "dorvane-play: the game shows more than 1048576 characters and controls without "
      "asking for input\n");
}

// A hundred messages of 64,000 comma controls each (a token of 2,000
// commas, 32 times), for the tests that run where no sanitizer maps the
// address space.
[[maybe_unused]] Fixture manyCommaMessages() {
  Fixture f = withLongToken();
  f.tokens[1] = std::string(2000, '\x06');
  f.messages.assign(100, std::string(32, '\xa5'));
  std::vector<uint8_t> all;
  for (uint8_t n = 0; n < 100; ++n)
    all.insert(all.end(), {op(Action::Message), n});
  f.processes = {{255, 255, {}, all}};
  return f;
}

// The gigabyte case: a hundred messages of 64,000 comma controls
// each (a token of 2,000 commas, 32 times), once a document of gigabytes
// and an abort under a memory limit; now the bound on a run's texts, in
// half a gigabyte.
TEST(HostileTexts, StayWithinHalfAGigabyte) {
#ifdef DORVANE_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer maps more address space than the limit allows";
#else
  const std::string prlimit = findOnPath("prlimit", getenv("PATH"));
  if (prlimit.empty())
    GTEST_SKIP() << "prlimit (Debian: util-linux) is not installed";
  Fixture f = manyCommaMessages();
  const std::string game = f.write();
  const struct {
    const char* program;
    Args args;
    std::string err;
  } cases[] = {
      {DORVANE_EXPORT_BINARY,
       {"json", game, "--layout", "later"},
       "dorvane-export: " + game + ": " + kTooMuch},
      {DORVANE_PLAY_BINARY,
       {game, "--layout", "later"},
       "dorvane-play: the game shows more than 1048576 characters and controls without "
       "asking for input\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    const RunResult r = runChild({.args = cat({"--as=536870912", c.program}, c.args),
                                  .program = prlimit,
                                  .argv0 = "prlimit",
                                  .input = "look\n"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, c.err);
  }
#endif
}

// A control the JSON keeps beside its text is an object of its own: a
// million of them took 333 MB and a second to refuse, and aborted under
// 128 MiB. Each counts sixteen times against the run's bound.
TEST(HostileTexts, KeptControlsCountAsTheDocumentHoldsThem) {
#ifdef DORVANE_UNDER_ASAN
  GTEST_SKIP() << "AddressSanitizer maps more address space than the limit allows";
#else
  const std::string prlimit = findOnPath("prlimit", getenv("PATH"));
  if (prlimit.empty())
    GTEST_SKIP() << "prlimit (Debian: util-linux) is not installed";
  Fixture f = manyCommaMessages();
  const std::string game = f.write();
  const RunResult r = runChild({.args = {"--as=134217728", DORVANE_EXPORT_BINARY, "json",
                                         game, "--layout", "later"},
                                .program = prlimit,
                                .argv0 = "prlimit"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "dorvane-export: " + game + ": " + kTooMuch);
#endif
}

// A process table that describes the location on every frame never reads
// a line, with or without a key awaited first: the player stops after
// 10,000 frames.  The story loops as the machine did, and the export says
// so.
TEST(HostileFrames, AGameThatNeverAsksForInputIsStopped) {
  const struct {
    const char* name;
    std::vector<uint8_t> actions;
  } cases[] = {
      {"desc", {op(Action::Desc)}},
      {"anykey, desc", {op(Action::Anykey), op(Action::Desc)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(Machine::Spectrum, true);
    f.processes = {{255, 255, {}, c.actions}};
    const std::string game = f.write();
    Child child({.args = {game, "--seed", "1", "--no-wait"},
                 .program = DORVANE_PLAY_BINARY,
                 .argv0 = "dorvane-play",
                 .input = "look\n",
                 .timeLimit = 60});
    const RunResult r = child.wait();
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "dorvane-play: the game loops without asking for input (10000 frames "
              "without reading a line)\n");
    // Each frame described the location.
    size_t descriptions = 0;
    for (size_t at = 0;
         (at = r.out.find("You are in a dark hall.\n", at)) != std::string::npos; ++at)
      ++descriptions;
    EXPECT_EQ(descriptions, 10000u);

    const RunResult source = runExport({"inform", game});
    EXPECT_EQ(source.exitCode, 0);
    EXPECT_EQ(source.err,
              "dorvane-export: warning: " + game + ": the process table's entry at 0x" +
                  format("%04x", f.layout().processTable) +
                  " describes the location whatever the state; the story loops "
                  "without asking for input, as the game does on its machine\n");
  }
  // DESC behind a condition, or behind an action that can end the table,
  // may never loop: no warning.
  const std::vector<CondActEntryDef> guarded[] = {
      {{255,
        255,
        {static_cast<uint8_t>(Condition::Zero), 11},
        {op(Action::Set), 11, op(Action::Desc)}}},
      {{255, 255, {}, {op(Action::Done), op(Action::Desc)}}},
  };
  for (const std::vector<CondActEntryDef>& processes : guarded) {
    Fixture f(Machine::Spectrum, true);
    f.processes = processes;
    const RunResult source = runExport({"inform", f.write()});
    EXPECT_EQ(source.exitCode, 0);
    EXPECT_EQ(source.err, "");
  }
}

}  // namespace
