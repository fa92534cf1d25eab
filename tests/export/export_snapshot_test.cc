// SPDX-License-Identifier: GPL-3.0-or-later
// dorvane-export snapshot: a tape or snapshot written as .z80, .szx and
// .sna; dorvane lists each as it lists the source, libspectrum and
// snapconv read it back, and its registers are those of a machine waiting
// in its loop.
#include <gtest/gtest.h>
#include <libspectrum.h>
#include <unistd.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/program_path.h"
#include "export/snapshot.h"
#include "formats/spectrum_library.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/fixture.h"
#include "support/tap_file.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

// Exports Spectrum games as snapshots and compares what other readers make of the result with what
// they make of the source. For the parameterized tests, sourceFor turns a case's source string
// into a file on disk together with the options and messages that belong to it; runExport writes
// the snapshot, and dorvane lists both sides. The remaining tests compare JSON and maps, read
// registers through libspectrum, call snapshotMemory and snapshotKindOf directly, and check
// refusals.
RunResult runExport(const std::vector<std::string>& args) {
  return runChild({.args = args, .program = DORVANE_EXPORT_BINARY, .argv0 = "dorvane-export"});
}

struct SnapshotCase {
  const char* name;
  // Also second-program. The string goes to sourceFor, which treats a kind it does not know as an
  // early-layout .sna, so a misspelt one would still run.
  const char* source;  // tap, sna or later-sna
  const char* extension;
  // Passed to announcement() to build the stderr expected when the copy is listed; empty for .sna.
  const char* format;  // how dorvane names what it reads back
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SnapshotCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const SnapshotCase& c, std::ostream* os) {
  *os << c.name;
}

// The names become test name suffixes, so they must be unique and hold only letters, digits and
// underscores. One extension is in capitals to take that spelling through a whole export.
const SnapshotCase kCases[] = {
    {"tap_to_z80", "tap", ".z80", "Z80 snapshot"},
    {"tap_to_szx", "tap", ".szx", "SZX snapshot"},
    {"tap_to_sna", "tap", ".sna", ""},
    {"sna_to_z80", "sna", ".z80", "Z80 snapshot"},
    {"sna_to_szx", "sna", ".SZX", "SZX snapshot"},
    {"later_sna_to_sna", "later-sna", ".sna", ""},
    {"second_program_to_z80", "second-program", ".z80", "Z80 snapshot"},
    {"second_program_to_szx", "second-program", ".szx", "SZX snapshot"},
};

// Filled by position in sourceFor, so the order of the fields matters. Listing and export options
// are kept apart because they go to different programs: a later-layout game is listed with -L,
// while --program is for the exporter.
struct Source {
  std::string path;
  std::string notes;  // what exporting it writes to standard error
  std::vector<std::string> listingOptions;
  std::vector<std::string> exportOptions{};
  // What dorvane lists as the source: the source itself, or for a program
  // dorvane does not read, a .sna of that program's memory.
  std::string listedAs{};
};

// A tape of two games, "first" (early) and "second" (later, its messages
// longer), each a loader and the whole window.
struct TwoGameTape {
  Fixture first{Machine::Spectrum};
  Fixture second{Machine::Spectrum, true};
  std::string path;

  TwoGameTape() {
    second.messages.push_back("Gold \x10\x06shines\x10\x00!");
    second.locations[0] = "You are on a windy moor.";
    // The texts are changed before memory() is called, so the tape holds them. The order of
    // joining sets the numbers: second follows first and is therefore program 2.
    std::vector<uint8_t> tape = windowTape(first.memory(), "first");
    const std::vector<uint8_t> more = windowTape(second.memory(), "second");
    tape.insert(tape.end(), more.begin(), more.end());
    path = writeFile("games.tap", tape);
  }
};

// Expected on stderr whenever program 2 of this tape is read, whether by snapshot, json or map.
const char kSecondProgramNotes[] =
    "TAP tape read.\nProgram 2 of 2 read: \"second\".\n"
    "Program 1: \"first\" (read it with --program 1 of dorvane-play or dorvane-export).\n";

Source sourceFor(const std::string& kind) {
  if (kind == "second-program") {
    TwoGameTape tape;
    // Only strings leave this function; the fixtures end with it. The last one is a .sna of the
    // second game alone, which gives the listing to compare with.
    return {tape.path, kSecondProgramNotes, {"-L"}, {"--program", "2"}, tape.second.write()};
  }
  Fixture f(Machine::Spectrum, kind == "later-sna");
  f.messages.push_back("Gold \x10\x06shines\x10\x00!");
  if (kind == "tap")
    return {writeFile("game.tap", windowTape(f.memory())), "TAP tape read.\n", {}};
  return {f.write("game.sna"), "", kind == "later-sna" ? Args{"-L"} : Args{}};
}

std::string listedAs(const Source& source) {
  return source.listedAs.empty() ? source.path : source.listedAs;
}

class SnapshotOut : public testing::TestWithParam<SnapshotCase> {};
INSTANTIATE_TEST_SUITE_P(Export, SnapshotOut, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(SnapshotOut, ListsAsTheSourceDoes) {
  const SnapshotCase& c = GetParam();
  const Source source = sourceFor(c.source);
  const std::string out = tempPath(std::string("out") + c.extension);
  const RunResult r = runExport(cat({"snapshot", source.path, "-o", out}, source.exportOptions));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, source.notes);

  const RunResult original = runDorvane(cat({listedAs(source)}, source.listingOptions));
  const RunResult copy = runDorvane(cat({out}, source.listingOptions));
  // Must hold before the outputs are compared: two failed runs with empty output would look equal.
  ASSERT_EQ(original.exitCode, 0);
  EXPECT_EQ(copy.exitCode, 0);
  // EXPECT_TRUE on the comparison keeps a failure from printing both listings in full.
  EXPECT_TRUE(copy.out == original.out) << "the listings differ";
  EXPECT_EQ(copy.err, announcement(Machine::Spectrum, c.format));
}

// snapconv, the field's own converter, takes each kind and writes another
// that still lists the same.
TEST_P(SnapshotOut, SnapconvReadsIt) {
  const std::string snapconv = findOnPath("snapconv", getenv("PATH"));
  if (snapconv.empty())
    GTEST_SKIP() << "snapconv is not installed (apt-get install fuse-emulator-utils)";
  const SnapshotCase& c = GetParam();
  const Source source = sourceFor(c.source);
  const std::string out = tempPath(std::string("out") + c.extension);
  ASSERT_EQ(runExport(cat({"snapshot", source.path, "-o", out}, source.exportOptions)).exitCode,
            0);
  // The target is always another format than the input, so snapconv has to convert and not merely
  // copy: .z80 goes to .szx, and both .szx and .sna go to .z80.
  const std::string converted = tempPath(std::string(c.extension) == ".z80" ? "back.szx"
                                                                            : "back.z80");
  const RunResult conv = runChild({.args = {out, converted}, .program = snapconv});
  EXPECT_EQ(conv.exitCode, 0) << conv.err;
  EXPECT_EQ(runDorvane(cat({converted}, source.listingOptions)).out,
            runDorvane(cat({listedAs(source)}, source.listingOptions)).out);
}

// The JSON of a program is the JSON of its memory alone, and of the
// snapshot written of it: all but the source it names.  Its map is theirs.
TEST(SecondProgram, JsonAndMapAreThoseOfItsMemory) {
  TwoGameTape tape;
  const std::string alone = tape.second.write("moor.sna");
  const std::string z80 = tempPath("moor.z80");
  // The option is given as --program=2 before the path here, and as two words or after the path
  // further down, so both spellings and both positions are used.
  ASSERT_EQ(runExport({"snapshot", "--program=2", tape.path, "-o", z80}).exitCode, 0);

  const RunResult program = runExport({"json", "--program", "2", tape.path});
  ASSERT_EQ(program.exitCode, 0) << program.err;
  EXPECT_EQ(program.err, kSecondProgramNotes);
  nlohmann::json document = nlohmann::json::parse(program.out);
  EXPECT_EQ(document["source"],
            nlohmann::json({{"file", tape.path}, {"format", "TAP tape"}, {"program", 2}}));
  EXPECT_EQ(document["locations"][0]["text"], "You are on a windy moor.");
  for (const std::string& other : {alone, z80}) {
    SCOPED_TRACE(other);
    const RunResult r = runExport({"json", other});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    nlohmann::json expected = nlohmann::json::parse(r.out);
    // The source entry names the file and so has to differ. Copying it over leaves every other
    // part of the document to be compared.
    expected["source"] = document["source"];
    EXPECT_TRUE(document == expected) << "the documents differ";
  }

  const RunResult map = runExport({"map", tape.path, "--program=2"});
  EXPECT_EQ(map.exitCode, 0);
  EXPECT_EQ(map.err, kSecondProgramNotes);
  EXPECT_EQ(map.out, runExport({"map", alone}).out);
  // Guards the check above: if both games drew the same map, a run that ignored --program would
  // pass it.
  EXPECT_NE(map.out, runExport({"map", tape.path}).out) << "the first game's map";
}

// Lets unique_ptr free the snap even when a failed ASSERT leaves the test early.
struct SnapFree {
  void operator()(libspectrum_snap* snap) const { libspectrum_snap_free(snap); }
};

// Read back through libspectrum: a 48K machine waiting in the printer
// buffer with IM 1 and interrupts on, its stack returning to the loop.
TEST(SnapshotRegisters, AMachineWaitingInItsLoop) {
  initSpectrumLibrary();
  const Source source = sourceFor("tap");
  for (const char* extension : {".z80", ".szx", ".sna"}) {
    SCOPED_TRACE(extension);
    const std::string out = tempPath(std::string("regs") + extension);
    ASSERT_EQ(runExport({"snapshot", source.path, "-o", out}).exitCode, 0);
    const std::string bytes = readFile(out);
    std::unique_ptr<libspectrum_snap, SnapFree> snap(libspectrum_snap_alloc());
    // With the id unknown, libspectrum has to identify the format itself from the bytes and the
    // file name, as another program would.
    ASSERT_EQ(libspectrum_snap_read(snap.get(),
                                    reinterpret_cast<const libspectrum_byte*>(bytes.data()),
                                    bytes.size(), LIBSPECTRUM_ID_UNKNOWN, out.c_str()),
              LIBSPECTRUM_ERROR_NONE);
    EXPECT_EQ(libspectrum_snap_machine(snap.get()), LIBSPECTRUM_MACHINE_48);
    const libspectrum_byte* page5 = libspectrum_snap_pages(snap.get(), 5);  // 0x4000
    ASSERT_NE(page5, nullptr);
    // Valid only from 0x4000 to 0x7FFF, the 16K of page 5. The addresses used below, PC and SP
    // among them, have to lie in that range.
    auto at = [&](uint16_t address) { return page5[address - 0x4000]; };
    const uint16_t pc = libspectrum_snap_pc(snap.get());
    const uint16_t sp = libspectrum_snap_sp(snap.get());
    EXPECT_EQ(pc, kWaitLoop);
    // A 48K .sna has no field for PC; it lies on the stack and the reader pops it. For that format
    // SP must therefore be stored two below kWaitStack to read back as this value.
    EXPECT_EQ(sp, kWaitStack);
    EXPECT_EQ(at(pc), 0xFB);      // EI
    EXPECT_EQ(at(pc + 1), 0x76);  // HALT
    EXPECT_EQ(at(pc + 2), 0x18);  // JR back to the EI
    // 0xFC is -4, counted from the byte after the JR: pc + 4 - 4 is pc, the EI again.
    EXPECT_EQ(at(pc + 3), 0xFC);
    // The Z80 stores words low byte first, and the shift binds tighter than the |.
    EXPECT_EQ(at(sp) | at(sp + 1) << 8, kWaitLoop) << "the return address";
    EXPECT_EQ(libspectrum_snap_im(snap.get()), 1);
    EXPECT_EQ(libspectrum_snap_iff1(snap.get()), 1);
    EXPECT_EQ(libspectrum_snap_iff2(snap.get()), 1);
    // The 48K ROM reaches its system variables through IY, also in the IM 1 interrupt routine that
    // ends each HALT, so another value would make it write elsewhere.
    EXPECT_EQ(libspectrum_snap_iy(snap.get()), 0x5C3A);
    EXPECT_EQ(libspectrum_snap_i(snap.get()), 0x3F);
    EXPECT_EQ(at(0x5800), 0x38) << "black on white";
  }
}

// Below 0x5C00 the image keeps nothing, so the snapshot fills it; above,
// every byte is the image's.
TEST(SnapshotMemory, TheImageFromItsWindowUp) {
  Fixture f(Machine::Spectrum);
  const std::vector<uint8_t>& memory = f.memory();
  LoadedImage image;
  image.memory.baseAddress = 0x5C00;
  // 0x5C00 + 0xA400 is 0x10000, so the image runs to the top of memory.
  image.memory.length = 0xA400;
  std::copy(memory.begin() + 0x5C00, memory.end(), image.memory.bytes.begin());
  const std::vector<uint8_t> ram = snapshotMemory(image);
  ASSERT_EQ(ram.size(), 0xC000u);
  // The result starts at 0x4000, so address 0x5C00 is at index 0x1C00. The fixture's memory is
  // indexed by the address itself.
  EXPECT_TRUE(std::equal(ram.begin() + 0x1C00, ram.end(), memory.begin() + 0x5C00));
  EXPECT_EQ(ram[0], 0);
  // Index 0x1800 is address 0x5800, and 0x1AFF is 0x5AFF: the first and last of the 768 attribute
  // bytes.
  EXPECT_EQ(ram[0x1800], 0x38);
  EXPECT_EQ(ram[0x1AFF], 0x38);
}

TEST(SnapshotKinds, ByExtensionInEitherCase) {
  EXPECT_EQ(snapshotKindOf("a.z80"), SnapshotKind::Z80);
  EXPECT_EQ(snapshotKindOf("dir.v1/A.Z80"), SnapshotKind::Z80);
  EXPECT_EQ(snapshotKindOf("a.szx"), SnapshotKind::Szx);
  EXPECT_EQ(snapshotKindOf("a.SnA"), SnapshotKind::Sna);
  EXPECT_EQ(snapshotKindOf("a.tap"), std::nullopt);
  EXPECT_EQ(snapshotKindOf("z80"), std::nullopt);
  // A dot counts only in the last part of the path; the one here belongs to the directory, so the
  // name has no extension.
  EXPECT_EQ(snapshotKindOf("dir.z80/game"), std::nullopt);
}

// ---- What is refused, and nothing written for it

TEST(SnapshotRefusals, NamedWithTheFileAndNothingWritten) {
  Fixture cpc(Machine::Cpc), c64(Machine::C64), spectrum(Machine::Spectrum);
  const std::string cpcPath = cpc.write(), c64Path = c64.write(),
                    spectrumPath = spectrum.write();
  struct Case {
    std::vector<std::string> args;  // OUT is appended
    const char* extension;
    std::string err;
  };
  const std::string out = tempPath("refused");
  // The wrong-machine cases load the game first, so the line about its signature comes before the
  // refusal. The others use a Spectrum .sna, which loads without a message.
  const Case cases[] = {
      {{"snapshot", cpcPath},
       ".sna",
       "CPC snapshot signature found.\ndorvane-export: " + cpcPath +
           ": the game is for the Amstrad CPC; snapshot writes ZX Spectrum snapshots "
           "only\n"},
      {{"snapshot", c64Path},
       ".z80",
       "C64 snapshot signature found.\ndorvane-export: " + c64Path +
           ": the game is for the Commodore 64; snapshot writes ZX Spectrum snapshots "
           "only\n"},
      {{"snapshot", spectrumPath},
       ".tzx",
       "dorvane-export: " + out +
           ".tzx: the snapshot's kind comes from its extension: "
           ".z80, .szx or .sna\n"},
      {{"snapshot", spectrumPath, "--program=2"},
       ".z80",
       "dorvane-export: " + spectrumPath +
           ": there is no program 2; the SNA snapshot holds one:\n"
           "  program 1: (no name)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const std::string path = out + c.extension;
    const RunResult r = runExport(cat(c.args, {"-o", path}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
    // access() fails when no file is there. Two cases share refused.z80, so a file left by the
    // earlier one would fail the later one too.
    EXPECT_NE(access(path.c_str(), F_OK), 0) << "written all the same";
  }
}

}  // namespace
