// SPDX-License-Identifier: GPL-3.0-or-later
// The sample's Spectrum snapshots as the field's tools take them: libspectrum
// (and so Debian's snapconv, which is built on it) accepts their registers,
// and every form it converts them to, packed or not, lists exactly like the
// file the build wrote.
#include <bzlib.h>
#include <gtest/gtest.h>
#include <libspectrum.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "formats/spectrum_library.h"
#include "support/child_process.h"
#include "support/expected_text.h"
#include "support/temp_files.h"

using namespace dorvane::support;

namespace {

using Bytes = std::vector<uint8_t>;

const std::string kSampleDir = DORVANE_SAMPLE_DIR "/";

struct SpectrumSample {
  const char* file;
  Args options;
};

const SpectrumSample kSamples[] = {{"sample.sna", {}}, {"sample-later.sna", {"-L"}}};

Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// The snapshot as libspectrum reads it; the test fails when it refuses.
struct ReadSnapshot {
  explicit ReadSnapshot(const Bytes& file) {
    initSpectrumLibrary();
    snap = libspectrum_snap_alloc();
    error = libspectrum_snap_read(snap, file.data(), file.size(),
                                  LIBSPECTRUM_ID_SNAPSHOT_SNA, "sample.sna");
  }
  ~ReadSnapshot() { libspectrum_snap_free(snap); }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

  libspectrum_snap* snap;
  libspectrum_error error;
};

// The machine waits in an idle loop below the memory the program reads:
// PC on it, popped from a stack inside RAM, interrupts on in mode 1.
TEST(SampleRegisters, AreAcceptedByLibspectrum) {
  for (const SpectrumSample& sample : kSamples) {
    SCOPED_TRACE(sample.file);
    const Bytes file = bytesOf(readFile(kSampleDir + sample.file));
    ReadSnapshot read(file);
    ASSERT_EQ(read.error, LIBSPECTRUM_ERROR_NONE);
    libspectrum_snap* snap = read.snap;
    EXPECT_EQ(libspectrum_snap_machine(snap), LIBSPECTRUM_MACHINE_48);
    const libspectrum_word pc = libspectrum_snap_pc(snap);
    const libspectrum_word sp = libspectrum_snap_sp(snap);
    // Once PC is popped the stack is empty: its next push goes below SP.
    EXPECT_GT(sp, 0x4000);
    EXPECT_LE(sp, 0x5C00) << "the stack grows into memory the listing reads";
    EXPECT_GE(pc, 0x4000);
    EXPECT_LE(pc, 0x5BFE) << "the loop lies in memory the listing reads";
    // RAM page 5 holds 0x4000 to 0x7FFF: the loop jumps to itself.
    const libspectrum_byte* page5 = libspectrum_snap_pages(snap, 5);
    EXPECT_EQ(page5[pc - 0x4000], 0x18);
    EXPECT_EQ(page5[pc + 1 - 0x4000], 0xFE);
    EXPECT_EQ(libspectrum_snap_im(snap), 1);
    EXPECT_EQ(libspectrum_snap_iff1(snap), 1);
  }
}

Bytes written(libspectrum_snap* snap, libspectrum_id_t type) {
  libspectrum_byte* buffer = nullptr;
  size_t length = 0;
  int lost = 0;
  EXPECT_EQ(libspectrum_snap_write(&buffer, &length, &lost, snap, type, nullptr, 0),
            LIBSPECTRUM_ERROR_NONE);
  Bytes file(buffer, buffer + length);
  libspectrum_free(buffer);
  return file;
}

// The gzip a user has, as the issue's `gzip -k sample.sna` did.
Bytes gzipped(const Bytes& data) {
  const RunResult r = runChild({.args = {"-c", "-n"},
                                .program = "/bin/gzip",
                                .argv0 = "gzip",
                                .inputPath = writeFile("plain", data)});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return bytesOf(r.out);
}

Bytes bzip2ed(const Bytes& data) {
  unsigned int length = static_cast<unsigned int>(data.size() + data.size() / 100 + 600);
  Bytes packed(length);
  EXPECT_EQ(BZ2_bzBuffToBuffCompress(
                reinterpret_cast<char*>(packed.data()), &length,
                const_cast<char*>(reinterpret_cast<const char*>(data.data())),
                static_cast<unsigned int>(data.size()), 9, 0, 0),
            BZ_OK);
  packed.resize(length);
  return packed;
}

struct ConvertedForm {
  const char* name;
  const char* suffix;  // of the file written
  libspectrum_id_t type;  // what libspectrum converts to; UNKNOWN: the file as built
  Bytes (*pack)(const Bytes&) = nullptr;
  const char* format = "";  // as the line on standard error names it
};

void PrintTo(const ConvertedForm& form, std::ostream* os) {
  *os << form.name;
}

class SampleConverted : public testing::TestWithParam<ConvertedForm> {};

INSTANTIATE_TEST_SUITE_P(
    Sample, SampleConverted,
    testing::Values(
        ConvertedForm{.name = "SnaGzipped", .suffix = ".sna.gz", .type = LIBSPECTRUM_ID_UNKNOWN,
                      .pack = gzipped, .format = "SNA snapshot"},
        ConvertedForm{.name = "SnaBzip2ed", .suffix = ".sna.bz2", .type = LIBSPECTRUM_ID_UNKNOWN,
                      .pack = bzip2ed, .format = "SNA snapshot"},
        ConvertedForm{.name = "SnaRewritten", .suffix = ".sna", .type = LIBSPECTRUM_ID_SNAPSHOT_SNA},
        ConvertedForm{.name = "Z80", .suffix = ".z80", .type = LIBSPECTRUM_ID_SNAPSHOT_Z80,
                      .format = "Z80 snapshot"},
        ConvertedForm{.name = "Z80Gzipped", .suffix = ".z80.gz", .type = LIBSPECTRUM_ID_SNAPSHOT_Z80,
                      .pack = gzipped, .format = "Z80 snapshot"},
        ConvertedForm{.name = "Szx", .suffix = ".szx", .type = LIBSPECTRUM_ID_SNAPSHOT_SZX,
                      .format = "SZX snapshot"},
        ConvertedForm{.name = "SzxBzip2ed", .suffix = ".szx.bz2", .type = LIBSPECTRUM_ID_SNAPSHOT_SZX,
                      .pack = bzip2ed, .format = "SZX snapshot"}),
    [](const auto& info) { return info.param.name; });

TEST_P(SampleConverted, ListsLikeTheOriginal) {
  const ConvertedForm& form = GetParam();
  for (const SpectrumSample& sample : kSamples) {
    SCOPED_TRACE(sample.file);
    const std::string original = kSampleDir + sample.file;
    const RunResult expected = runDorvane(cat({original, "-V"}, sample.options));
    ASSERT_EQ(expected.exitCode, 0) << expected.err;
    ASSERT_EQ(expected.err, announcement(Machine::Spectrum));

    Bytes file = bytesOf(readFile(original));
    if (form.type != LIBSPECTRUM_ID_UNKNOWN) {
      ReadSnapshot read(file);
      ASSERT_EQ(read.error, LIBSPECTRUM_ERROR_NONE);
      file = written(read.snap, form.type);
    }
    if (form.pack != nullptr)
      file = form.pack(file);
    const std::string path = writeFile(std::string("sample") + form.suffix, file);
    const RunResult r = runDorvane(cat({path, "-V"}, sample.options));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, announcement(Machine::Spectrum, form.format));
    EXPECT_TRUE(r.out == expected.out) << "the listings differ";
  }
}

}  // namespace
