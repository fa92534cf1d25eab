// SPDX-License-Identifier: GPL-3.0-or-later
// The parser and the turn loop on arbitrary command lines.  The first input
// byte picks one of the fuzz databases, the rest is what the player types.
#include <fcntl.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/memory.h"
#include "base/stop.h"
#include "fuzz_databases.h"
#include "quill/game.h"
#include "support/in_process.h"
#include "text/output_stream.h"
#include "walkthrough/walkthrough.h"
#include "work_budget.h"

using namespace dorvane::support;

namespace {

// Loaded once; each run plays on a copy, which the work budget may empty.
std::vector<Game>* games = nullptr;
int devNull = -1;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  games = new std::vector<Game>();
  for (Fixture& f : fuzzDatabases())
    games->push_back(loadFixture(f));
  devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (devNull < 0)
    abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  Game game = (*games)[data[0] % games->size()];
  FILE* input = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
  if (!input)
    abort();

  // As the program sets up -TR: the plain rendering, broken lines
  // continuing at the margin.
  OutputStream stream(devNull, "stdout");
  WalkThrough walk(game, stream, input);
  try {
    WorkBudgetScope budget(kRunBudget, game.memory);
    resetGame(walk);
    runGame(walk);
    stream.finish();
  } catch (const RunStop&) {
    // A fatal stop of the database, or a failed read of the commands.
  } catch (const InvalidAddress&) {
    // A read outside the image.
  }
  fclose(input);
  return 0;
}
