// SPDX-License-Identifier: GPL-3.0-or-later
// The engine of dorvane-play on arbitrary lines, as the program plays a
// piped game: no waits, the output to /dev/null, the meta commands
// (#undo, #save, #restore, #transcript, ...) and the game's own SAVE and
// LOAD among the lines.  Input byte 0 picks the database (bits 0 and 1)
// and the screen (bits 2 and 3: the machine's width, 32 or 127 columns,
// or paragraphs reflowed to 40), byte 1 seeds the random generator, and
// the rest is what the player types.
//
// Every file name a line gives stays in the fuzzing process's private
// directory: each run works there, its '/' turned to '_' in every line, and
// leaves it empty again, so that no run sees what another wrote.  The
// arguments of #save, #restore and #transcript are mapped to three names,
// f0, f1 and f2, so that a restore finds what a save wrote, and what the
// game's own SAVE wrote when it was given one of them.
//
// Beyond crashes and leaks a run checks that the files it opened are
// closed, and that its final state comes back whole from a save.
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/memory.h"
#include "base/stop.h"
#include "descriptors.h"
#include "engine/engine.h"
#include "fuzz_databases.h"
#include "private_directory.h"
#include "quill/game.h"
#include "support/in_process.h"
#include "text/output_stream.h"
#include "work_budget.h"

using namespace dorvane::support;

namespace {

// Loaded once; each run plays on a copy, which the work budget may empty.
std::vector<Game>* games = nullptr;
std::string directory;
int here = -1;     // the directory the process started in
int devNull = -1;  // the game's output
// The engine's warning: /dev/null, unless DORVANE_FUZZ_STDERR is set.
FILE* warnings = nullptr;

[[noreturn]] void finding(const char* what) {
  fprintf(stderr, "==== %s\n", what);
  abort();
}

// A meta command's argument, as the engine splits it, becomes f0, f1 or
// f2; every other line keeps its bytes but for '/'.
std::string confined(std::string line) {
  for (char& c : line)
    if (c == '/')
      c = '_';
  const size_t end = line.find(' ');
  std::string word = line.substr(0, end);
  for (char& c : word)
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  if (end == std::string::npos ||
      (word != "#save" && word != "#restore" && word != "#transcript"))
    return line;
  const size_t first = line.find_first_not_of(' ', end);
  if (first == std::string::npos)
    return line;
  const std::string argument = line.substr(first, line.find_last_not_of(' ') - first + 1);
  if (argument == "f0" || argument == "f1" || argument == "f2")
    return line;
  unsigned sum = 0;
  for (char c : argument)
    sum += static_cast<unsigned char>(c);
  return line.substr(0, end) + " f" + std::to_string(sum % 3);
}

std::string confinedInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::string out;
  size_t start = 0;
  for (;;) {
    const size_t newline = input.find('\n', start);
    out += confined(input.substr(start, newline - start));
    if (newline == std::string::npos)
      return out;
    out += '\n';
    start = newline + 1;
  }
}

EngineOptions optionsFor(uint8_t bits) {
  EngineOptions o;
  o.programName = "dorvane-play";
  switch ((bits >> 2) & 3) {
    case 0: break;
    case 1: o.width = 32; break;
    case 2: o.width = 127; break;
    case 3:
      o.reflow = true;
      o.reflowWidth = 40;
      break;
  }
  return o;
}

void play(Game& game, FILE* input, uint8_t bits, uint8_t seed) {
  OutputStream stream(devNull, "stdout");
  StreamConsole console(input, stream);
  Session s(game, console, optionsFor(bits), warnings);
  s.random.state = seed;
  try {
    {
      WorkBudgetScope budget(kRunBudget, game.memory);
      playGame(s);
    }
    stream.finish();
  } catch (const RunStop&) {
    // A read outside memory, reported as the program reports it; or a
    // failed write.
    return;
  }
  // A game can take its player where it has no location (an exit that
  // leads nowhere); a save of that is refused, as a forged one would be.
  const SaveProblem expected =
      impossibleState(game, s.state).empty() ? SaveProblem::None : SaveProblem::Impossible;
  State restored;
  if (decodeSave(game, encodeSave(game, s.state), restored) != expected)
    finding("a save of the final state is refused, or a state the game lacks accepted");
  if (expected != SaveProblem::None)
    return;
  if (restored.flags != s.state.flags)
      finding("a save does not bring back the flags");
  for (size_t i = 0; i < s.state.objectCount; ++i)
    if (restored.objects[i] != s.state.objects[i])
      finding("a save does not bring back where the objects are");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  games = new std::vector<Game>();
  for (Fixture& f : fuzzDatabases()) {
    addPlayerActions(f);
    games->push_back(loadFixture(f));
  }
  directory = makePrivateDirectory();
  here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  warnings = getenv("DORVANE_FUZZ_STDERR") ? stderr : fopen("/dev/null", "w");
  if (here < 0 || devNull < 0 || !warnings)
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  Game game = (*games)[data[0] & 3];
  std::string lines = confinedInput(data + 2, size - 2);
  const std::vector<int> before = openDescriptors();
  FILE* input = fmemopen(lines.data(), lines.size(), "r");
  if (!input && !lines.empty())
    abort();
  // fmemopen takes no empty buffer: no lines are read from /dev/null.
  if (!input)
    input = fopen("/dev/null", "r");
  // libFuzzer writes its own files (corpus, artifacts) only between runs,
  // or, at a crash, to the paths scripts/fuzz gives it, which are absolute.
  if (chdir(directory.c_str()) != 0)
    abort();
  play(game, input, data[0], data[1]);
  fclose(input);
  if (fchdir(here) != 0)
    abort();
  checkDescriptors(before);
  emptyDirectory(directory);
  return 0;
}
