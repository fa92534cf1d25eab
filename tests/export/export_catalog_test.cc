// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-export catalog: the pool that keeps results in order, the walk's
// order and what it does with links and special files, and whole runs on a
// directory of games, tapes, other snapshots and junk, compared line for
// line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "export/catalog.h"
#include "export/ordered_pool.h"
#include "export/title.h"
#include "support/child_process.h"
#include "support/cpc_disk_file.h"
#include "support/fixture.h"
#include "support/spectrum_files.h"
#include "support/tap_file.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

namespace fs = std::filesystem;

RunResult runExport(const std::vector<std::string>& args) {
  return runChild({.args = args, .program = DORVANE_EXPORT_BINARY, .argv0 = "dorvane-export"});
}

// ---- runInOrder

// Items finish in the reverse of their order, yet arrive in order.
TEST(OrderedPool, DeliversInItemOrderWhateverFinishesFirst) {
  const size_t count = 40;
  std::vector<size_t> delivered;
  runInOrder(
      count, 8,
      [&](size_t i) {
        std::this_thread::sleep_for(std::chrono::microseconds(200 * (count - i)));
        return std::to_string(i);
      },
      [&](size_t i, std::string& result) {
        EXPECT_EQ(result, std::to_string(i));
        delivered.push_back(i);
      });
  ASSERT_EQ(delivered.size(), count);
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(delivered[i], i);
}

// A slow item holds up no more than a window of results behind it: the
// other threads wait instead of running through the whole list.
TEST(OrderedPool, ASlowItemHoldsUpOnlyAWindowOfResults) {
  const size_t count = 100000;
  std::atomic<size_t> furthest{0};
  std::atomic<bool> firstDone{false};
  std::vector<size_t> delivered;
  runInOrder(
      count, 4,
      [&](size_t i) {
        if (i == 0) {
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          firstDone = true;
        } else if (!firstDone) {
          size_t seen = furthest;
          while (i > seen && !furthest.compare_exchange_weak(seen, i)) {
          }
        }
        return std::to_string(i);
      },
      [&](size_t i, std::string& result) {
        EXPECT_EQ(result, std::to_string(i));
        delivered.push_back(i);
      });
  EXPECT_EQ(delivered.size(), count);
  EXPECT_TRUE(std::is_sorted(delivered.begin(), delivered.end()));
  EXPECT_GT(furthest.load(), 0u);
  EXPECT_LT(furthest.load(), 4096u);
}

TEST(OrderedPool, OneJobRunsOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  int runs = 0;
  runInOrder(
      5, 1,
      [&](size_t) {
        EXPECT_EQ(std::this_thread::get_id(), caller);
        ++runs;
        return std::string();
      },
      [](size_t, std::string&) {});
  EXPECT_EQ(runs, 5);
}

// A delivery that throws (a failed write) ends the run without waiting for
// the rest, and without a thread left behind.
TEST(OrderedPool, AThrowingDeliveryStopsTheRest) {
  std::atomic<int> worked{0};
  EXPECT_THROW(runInOrder(
                   10000, 4,
                   [&](size_t) {
                     ++worked;
                     std::this_thread::sleep_for(std::chrono::microseconds(100));
                     return std::string();
                   },
                   [](size_t i, std::string&) {
                     if (i == 3)
                       throw std::runtime_error("write failed");
                   }),
               std::runtime_error);
  EXPECT_LT(worked.load(), 1000);
}

TEST(OrderedPool, CountsTheCores) {
  EXPECT_GE(availableCores(), 1u);
}

// ---- The walk

void touch(const std::string& path, const std::string& content = "") {
  FILE* f = fopen(path.c_str(), "w");
  ASSERT_NE(f, nullptr) << path;
  fputs(content.c_str(), f);
  fclose(f);
}

std::vector<std::string> describe(const std::vector<CatalogItem>& items,
                                  const std::string& root) {
  std::vector<std::string> lines;
  for (const CatalogItem& item : items) {
    std::string path = item.path;
    if (path.compare(0, root.size(), root) == 0)
      path = "ROOT" + path.substr(root.size());
    lines.push_back(item.reason.empty() ? path : path + ": " + item.reason);
  }
  return lines;
}

TEST(CatalogWalk, NameOrderLinksAndSpecialFiles) {
  const std::string root = tempPath("tree");
  fs::create_directories(root + "/a/deeper");
  fs::create_directories(root + "/c");
  touch(root + "/b.sna");
  touch(root + "/A.txt");
  touch(root + "/a/z.bin");
  touch(root + "/a/y.tap");
  touch(root + "/a/deeper/x");
  fs::create_directory_symlink(root + "/a", root + "/link-to-dir");
  fs::create_symlink(root + "/b.sna", root + "/link-to-file");
  fs::create_symlink(root + "/nowhere", root + "/dangling");
  ASSERT_EQ(mkfifo((root + "/fifo").c_str(), 0644), 0);

  const std::vector<std::string> expected = {
      "ROOT/A.txt",
      "ROOT/a/deeper/x",
      "ROOT/a/y.tap",
      "ROOT/a/z.bin",
      "ROOT/b.sna",
      "ROOT/dangling",  // read, and the read says what is wrong
      "ROOT/fifo: not a regular file",
      "ROOT/link-to-dir: a symbolic link to a directory, not followed",
      "ROOT/link-to-file",
  };
  EXPECT_EQ(describe(catalogItems({root}, {}), root), expected);

  // The paths given keep their order; one that is missing says so, a link
  // to a directory given by name is followed.
  EXPECT_EQ(describe(catalogItems({root + "/b.sna", root + "/missing", root + "/link-to-dir"},
                                  {}),
                     root),
            (std::vector<std::string>{"ROOT/b.sna", "ROOT/missing: No such file or directory",
                                      "ROOT/link-to-dir/deeper/x", "ROOT/link-to-dir/y.tap",
                                      "ROOT/link-to-dir/z.bin"}));

  // The catalogue's own output is left out wherever the walk meets it.
  struct stat output;
  ASSERT_EQ(stat((root + "/b.sna").c_str(), &output), 0);
  CatalogOptions options;
  options.skip = std::make_pair(output.st_dev, output.st_ino);
  const std::vector<std::string> lines = describe(catalogItems({root}, options), root);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ROOT/b.sna"), 0);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ROOT/link-to-file"), 0);
}

// ---- The title

// The opening screens of the real games, and the greetings a name may
// follow.
TEST(CatalogTitle, TheNameAsTheOpeningScreenShowsItPastAGreeting) {
  struct Case {
    std::vector<std::string> lines;
    const char* title;
  };
  const Case cases[] = {
      {{"Welcome to...", "TIZPAN, Lord of the Jungle.", "You play the part of TIZPAN,"},
       "TIZPAN, Lord of the Jungle."},
      {{"Welcome to...", "PRISON BLUES", "by SIMON AVERY ©1991"}, "PRISON BLUES"},
      {{"JASON OF THE ARGONAUTS", "You are Jason, leader of the argonauts"},
       "JASON OF THE ARGONAUTS"},
      {{"The Gerbil Riot of '67", "by Simon Avery"}, "The Gerbil Riot of '67"},
      {{"'DANCES WITH BUNNY RABBITS'", "by"}, "'DANCES WITH BUNNY RABBITS'"},
      {{"You are on a shingle beach at the foot of Gull Rock."},
       "You are on a shingle beach at the foot of Gull Rock."},
      {{"WELCOME TO: GULL ROCK"}, "GULL ROCK"},
      {{"Welcome!", "GULL ROCK"}, "GULL ROCK"},
      {{"welcome to…", "Gull Rock"}, "Gull Rock"},
      {{"Welcome to the Gull Rock"}, "the Gull Rock"},
      // Not a greeting: "Welcomed", "Welcome" with "to" run on.
      {{"Welcomed by gulls", "you land"}, "Welcomed by gulls"},
      {{"Welcometo...", "X"}, "Welcometo..."},
      // A greeting with nothing after it stays the title.
      {{"Welcome to..."}, "Welcome to..."},
      {{}, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(titleOf(c.lines), c.title) << testing::PrintToString(c.lines);
}

// ---- Whole runs

// A 48K .SNA with no database: the fixture's signature spoilt.
std::vector<uint8_t> snapshotWithoutQuill() {
  Fixture f(Machine::Spectrum);
  const FixtureLayout l = f.build();
  f.poke(l.signature, 0);
  return f.snapshot();
}

// A signature with nothing behind it that holds together.
std::vector<uint8_t> snapshotWithBrokenDatabase() {
  Fixture f(Machine::Spectrum);
  const FixtureLayout l = f.build();
  for (uint16_t a = l.header; a < l.header + 24; ++a)
    f.poke(a, 0xEE);
  return f.snapshot();
}

std::vector<uint8_t> junk(size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t state = 12345;
  for (uint8_t& b : bytes) {
    state = state * 1103515245 + 12345;
    b = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  if (!bytes.empty())
    fwrite(bytes.data(), 1, bytes.size(), f);
  fclose(f);
}

// A directory of fixture games of the four kinds, a tape of one game and
// one of three programs (the second of them no game), a CPC disk of two
// games, a snapshot without a database and one whose database is broken,
// a CPC snapshot of something else, a CPC snapshot and a 48K .SNA known by
// their content alone, junk and a README; and two snapshots with the
// game's state, one caught in play and one at the first prompt.  (The
// fixture's C64 texts are not written in the C64's own case, so its title
// comes out in lower case, as the listing shows it.)
std::string catalogTree() {
  const std::string root = tempPath("archive");
  fs::create_directories(root + "/tapes");
  Fixture early(Machine::Spectrum), later(Machine::Spectrum, true), cpc(Machine::Cpc),
      c64(Machine::C64);
  early.locations[0] = "  GULL ROCK   \rYou are on a beach.";
  writeBytes(root + "/early.sna", early.snapshot());
  writeBytes(root + "/later.sna", later.snapshot());
  writeBytes(root + "/cpc.sna", cpc.snapshot());
  writeBytes(root + "/c64.vsf", c64.snapshot());
  writeBytes(root + "/tapes/game.tap", windowTape(early.memory()));
  Fixture moor(Machine::Spectrum, true);
  moor.locations[0] = "You are on a windy moor.";
  writeBytes(root + "/tapes/three.tap",
             tapFile(basicLoader("alpha") + codeBlock(early.memory(), 0x5C00, 0xA400) +
                     basicLoader("beta") + basicLoader("gamma") +
                     codeBlock(moor.memory(), 0x5C00, 0xA400)));
  Fixture keep(Machine::Cpc);
  keep.locations[0] =
      " Welcome to...                  THE KEEP                        You are in the "
      "keep.";
  writeBytes(root + "/disk.dsk", cpcDiskImage({windowFile("FIRST", cpc.memory()),
                                               windowFile("SECOND", keep.memory())}));
  writeBytes(root + "/tapes/blank.tap", {});
  writeBytes(root + "/other.sna", snapshotWithoutQuill());
  writeBytes(root + "/broken.sna", snapshotWithBrokenDatabase());
  Fixture cpcJunk(Machine::Cpc);
  cpcJunk.build();
  for (uint16_t a = 0x1BD1; a < 0x1C00; ++a)
    cpcJunk.poke(a, static_cast<uint8_t>(a * 7));
  writeBytes(root + "/cpc-other.sna", cpcJunk.snapshot());
  Fixture saved(Machine::Spectrum, true), firstPrompt(Machine::C64);
  saved.stateBlock = defaultGameInPlay();
  firstPrompt.stateBlock = stateBlockOf({{1, 1}, {31, 1}, {35, 1}}, {0, 254, 2});
  writeBytes(root + "/saved.sna", saved.snapshot());
  writeBytes(root + "/first-prompt.vsf", firstPrompt.snapshot());
  writeBytes(root + "/CPC-GAME", cpc.snapshot());
  writeBytes(root + "/SNAPSHOT", early.snapshot());
  writeBytes(root + "/junk.bin", junk(5000));
  writeBytes(root + "/readme.txt", {'h', 'i', '\n'});
  return root;
}

const char kExpectedCatalog[] =
    R"LINES({"path":"ROOT/CPC-GAME","program":1,"quill":true,"machine":"cpc","format":"CPC snapshot","layout":"later","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"You are in a dark hall."}
{"path":"ROOT/SNAPSHOT","program":1,"quill":true,"machine":"spectrum","format":"SNA snapshot","layout":"early","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"GULL ROCK"}
{"path":"ROOT/broken.sna","program":1,"quill":false,"machine":"spectrum","format":"SNA snapshot","reason":"the database fits neither layout (early: the vocabulary is empty; later: the vocabulary is empty)"}
{"path":"ROOT/c64.vsf","program":1,"quill":true,"machine":"c64","format":"VICE snapshot","layout":"c64","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"you are in a dark hall."}
{"path":"ROOT/cpc-other.sna","program":1,"quill":false,"machine":"cpc","format":"CPC snapshot","reason":"the database does not fit the later layout: the vocabulary is empty"}
{"path":"ROOT/cpc.sna","program":1,"quill":true,"machine":"cpc","format":"CPC snapshot","layout":"later","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"You are in a dark hall."}
{"path":"ROOT/disk.dsk","program":1,"quill":true,"machine":"cpc","format":"CPC disk","layout":"later","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"You are in a dark hall."}
{"path":"ROOT/disk.dsk","program":2,"quill":true,"machine":"cpc","format":"CPC disk","layout":"later","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"THE KEEP"}
{"path":"ROOT/early.sna","program":1,"quill":true,"machine":"spectrum","format":"SNA snapshot","layout":"early","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"GULL ROCK"}
{"path":"ROOT/first-prompt.vsf","program":1,"quill":true,"machine":"c64","format":"VICE snapshot","layout":"c64","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"you are in a dark hall.","state":{"location":1,"turns":1,"atStart":true}}
{"path":"ROOT/later.sna","program":1,"quill":true,"machine":"spectrum","format":"SNA snapshot","layout":"later","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"You are in a dark hall."}
{"path":"ROOT/other.sna","program":1,"quill":false,"machine":"spectrum","format":"SNA snapshot","reason":"the image holds no Quill database (no signature)"}
{"path":"ROOT/saved.sna","program":1,"quill":true,"machine":"spectrum","format":"SNA snapshot","layout":"later","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"You are in a dark hall.","state":{"location":2,"turns":57,"atStart":false}}
{"path":"ROOT/tapes/blank.tap","program":null,"quill":false,"reason":"the tape holds no standard CODE block (header and data); the game may load with a custom loader"}
{"path":"ROOT/tapes/game.tap","program":1,"quill":true,"machine":"spectrum","format":"TAP tape","layout":"early","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"GULL ROCK"}
{"path":"ROOT/tapes/three.tap","program":1,"quill":true,"machine":"spectrum","format":"TAP tape","layout":"early","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"GULL ROCK"}
{"path":"ROOT/tapes/three.tap","program":2,"quill":false,"machine":"spectrum","format":"TAP tape","reason":"program 2 of the tape, \"beta\", holds no standard CODE block (header and data); the game may load with a custom loader"}
{"path":"ROOT/tapes/three.tap","program":3,"quill":true,"machine":"spectrum","format":"TAP tape","layout":"later","counts":{"locations":3,"objects":3,"messages":3,"words":12},"title":"You are on a windy moor."}
)LINES";

std::string withRoot(std::string text, const std::string& root) {
  for (size_t at; (at = text.find("ROOT")) != std::string::npos;)
    text.replace(at, 4, root);
  return text;
}

// Files of no kind read, by name or content, get no line: the junk and
// the README.
TEST(Catalog, FindsExactlyTheQuillGamesOneLinePerProgram) {
  const std::string root = catalogTree();
  const RunResult r = runExport({"catalog", root});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "") << "no loading notes";
  EXPECT_EQ(r.out, withRoot(kExpectedCatalog, root));
}

// --all lists every file, in its place; a path given is always listed.
TEST(Catalog, AllListsEveryFileAndAPathGivenIsListedAnyway) {
  const std::string root = catalogTree();
  const std::string junk =
      R"({"path":"ROOT/junk.bin","program":null,"quill":false,"reason":"not a snapshot: a 48K .SNA is 49179 bytes, this file has 5000"})"
      "\n";
  const std::string readme =
      R"({"path":"ROOT/readme.txt","program":null,"quill":false,"reason":"not a snapshot: a 48K .SNA is 49179 bytes, this file has 3"})"
      "\n";
  std::string expected = withRoot(kExpectedCatalog, root);
  expected.insert(expected.find(withRoot(R"({"path":"ROOT/later.sna")", root)),
                  withRoot(junk, root));
  expected.insert(expected.find(withRoot(R"({"path":"ROOT/saved.sna")", root)),
                  withRoot(readme, root));
  const RunResult r = runExport({"catalog", "--all", root});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, expected);
  const RunResult given = runExport({"catalog", root + "/readme.txt"});
  EXPECT_EQ(given.out, withRoot(readme, root));
}

// The order is the walk's, not the threads': one thread or many, the
// same bytes.
TEST(Catalog, OutputDoesNotDependOnTheJobs) {
  const std::string root = catalogTree();
  const std::string one = runExport({"catalog", "--jobs=1", root}).out;
  for (const char* jobs : {"2", "7", "64"})
    EXPECT_EQ(runExport({"catalog", "-j", jobs, root}).out, one) << jobs;
  EXPECT_EQ(runExport({"catalog", root}).out, one);
}

// Damaged files of every Spectrum kind, read natively or by libspectrum
// on many threads at once: each thread's library session, its errors and
// its zeroed blocks stay its own, so that the catalogue is the same bytes
// however many jobs read it, and however often.
std::string damagedTree() {
  const std::string root = tempPath("damaged");
  fs::create_directories(root);
  Fixture f(Machine::Spectrum, true);
  const Bytes memory = f.memory();
  Bytes z80 = z80Header();
  append(z80, z80Pages48k(memory));
  Bytes z80Of128k = z80Header(4);
  append(z80Of128k, z80Block(8, z80Packed(slice(memory, 0x4000, 0x4000))));
  append(z80Of128k, z80Block(5, z80Packed(slice(memory, 0x8000, 0x4000))));
  append(z80Of128k, z80Block(3, z80Packed(slice(memory, 0xC000, 0x4000))));
  const std::vector<TapeBlock> tape = wholeWindowTape(memory);
  const std::vector<std::pair<std::string, Bytes>> bases = {
      {"v3.z80", z80},
      {"128k.z80", z80Of128k},
      {"game.tap", tapFile(tape)},
      {"game.tzx", tzxFile(tape)},
      {"turbo.tzx",
       tzxFile(tape + std::vector<TapeBlock>{{TapeBlock::Turbo, {0xFF, 1}}})},
  };
  int n = 0;
  uint32_t state = 26;
  for (const auto& [name, bytes] : bases)
    for (int i = 0; i < 24; ++i) {
      Bytes damaged = bytes;
      state = state * 1103515245 + 12345;
      const size_t at = (state >> 8) % bytes.size();
      if (i % 3 == 0)
        damaged.resize(at);  // cut short
      else
        damaged[at < 100 ? at : at % 100] ^=
            static_cast<uint8_t>(1 + (state >> 24) % 255);
      writeBytes(root + "/" + std::to_string(n++) + "-" + name, damaged);
    }
  return root;
}

TEST(Catalog, DamagedFilesAreTheSameBytesOnOneThreadOrEight) {
  const std::string root = damagedTree();
  const RunResult one = runExport({"catalog", "--jobs=1", root});
  ASSERT_EQ(one.exitCode, 0) << one.err;
  ASSERT_NE(one.out.find("\"quill\":true"), std::string::npos) << one.out;
  ASSERT_NE(one.out.find("\"reason\""), std::string::npos) << one.out;
  for (int round = 0; round < 3; ++round) {
    const RunResult eight = runExport({"catalog", "--jobs=8", root});
    EXPECT_EQ(eight.out, one.out) << round;
    EXPECT_EQ(eight.err, one.err) << round;
  }
}

// -o inside the tree: the file being written is not catalogued, and holds
// what standard output would.
TEST(Catalog, OutputFileInTheTreeIsLeftOut) {
  const std::string root = catalogTree();
  const std::string expected = runExport({"catalog", root}).out;
  const RunResult r = runExport({"catalog", root, "-o", root + "/catalog.jsonl"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(readFile(root + "/catalog.jsonl"), expected);
}

// What cannot be read is recorded and the run goes on; it fails only when
// it cannot start.  Under a directory, what cannot be read is of a kind
// read by its name alone.
TEST(Catalog, BadPathsAreLinesNotFailures) {
  const std::string root = tempPath("few");
  fs::create_directories(root);
  fs::create_symlink(root + "/gone", root + "/dangling.z80");
  fs::create_symlink(root + "/gone", root + "/dangling");
  fs::create_directories(root + "/notes");
  fs::create_symlink(root + "/notes", root + "/link-to-notes");
  const RunResult r = runExport({"catalog", root, root + "/missing"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(
      r.out,
      withRoot(
          R"({"path":"ROOT/dangling.z80","program":null,"quill":false,"reason":"No such file or directory"}
{"path":"ROOT/missing","program":null,"quill":false,"reason":"No such file or directory"}
)",
          root));
  const RunResult all = runExport({"catalog", "--all", root});
  EXPECT_EQ(
      all.out,
      withRoot(
          R"({"path":"ROOT/dangling","program":null,"quill":false,"reason":"No such file or directory"}
{"path":"ROOT/dangling.z80","program":null,"quill":false,"reason":"No such file or directory"}
{"path":"ROOT/link-to-notes","program":null,"quill":false,"reason":"a symbolic link to a directory, not followed"}
)",
          root));

  const RunResult cannotStart = runExport({"catalog", root, "-o", root + "/no/such/dir"});
  EXPECT_EQ(cannotStart.exitCode, 1);
  EXPECT_EQ(cannotStart.out, "");
  EXPECT_EQ(cannotStart.err,
            "dorvane-export: " + root + "/no/such/dir: No such file or directory\n");
}

// A forced layout is checked: a game of the other layout is no game in it.
TEST(Catalog, ForcedLayoutChecksTheDatabase) {
  const std::string root = tempPath("forced");
  fs::create_directories(root);
  Fixture early(Machine::Spectrum);
  writeBytes(root + "/early.sna", early.snapshot());
  const RunResult r = runExport({"catalog", "--layout=later", root});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find(R"("quill":false,"machine":"spectrum","format":"SNA snapshot","reason":"the database does not fit the later layout: )"),
            std::string::npos)
      << r.out;
  const RunResult early2 = runExport({"catalog", "--layout=early", root});
  EXPECT_NE(early2.out.find(R"("quill":true)"), std::string::npos) << early2.out;
}

}  // namespace
