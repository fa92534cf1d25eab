// The parser and the turn loop on arbitrary command lines.  The first input
// byte picks one of the fuzz databases, the rest is what the player types.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "driver/driver.h"
#include "driver/options.h"
#include "fuzz_databases.h"
#include "game/game.h"
#include "image/stop.h"
#include "open_files.h"
#include "support/in_process.h"
#include "text/output_stream.h"
#include "work_budget.h"

namespace {

std::vector<Fixture>* databases = nullptr;
FILE* devNull = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  databases = new std::vector<Fixture>(fuzzDatabases());
  for (Fixture& f : *databases)
    f.build();
  devNull = fopen("/dev/null", "w");
  if (!devNull)
    abort();
  silenceDiagnostics();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  Fixture& database = (*databases)[data[0] % databases->size()];
  FILE* input = fmemopen(const_cast<uint8_t*>(data + 1), size - 1, "r");
  if (!input)
    abort();

  loadFixture(database, 'R');
  options.running = true;
  out = devNull;
  gameInput = input;
  startWorkBudget(kRunBudget);
  try {
    playGame();
  } catch (const RunStop&) {
    // The end of input, or a fatal stop of the database: both end a game.
  }
  endWorkBudget();
  gameInput = stdin;
  out = stdout;
  fclose(input);
  return 0;
}
