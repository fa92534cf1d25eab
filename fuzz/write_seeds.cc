// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed corpora of the fuzz targets: snapshots of the fuzz
// databases and of the default fixture game for the listing target, each
// behind several option bytes and, for the Spectrum, also in the other
// snapshot and tape formats the road reads; command scripts for the game
// target, and for the engine target with the # commands among them; tapes
// of several programs, CPC disks and packed files for the image target,
// and for the export target with the fuzz databases' snapshots; and for
// the listing and export targets, small games that ask for work without
// end.
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_databases.h"
#include "quill/layout.h"
#include "support/cpc_disk_file.h"
#include "support/emulator_snapshots.h"

#ifdef DORVANE_FUZZ_LIBSPECTRUM
#include <libspectrum.h>

using namespace dorvane::support;
#endif

namespace {

using Bytes = std::vector<uint8_t>;

void writeSeed(const std::string& path, const Bytes& head, const Bytes& rest) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file || fwrite(head.data(), 1, head.size(), file) != head.size() ||
      fwrite(rest.data(), 1, rest.size(), file) != rest.size() ||
      fclose(file) != 0) {
    perror(path.c_str());
    exit(1);
  }
}

// The listing target's suffix byte, as listed in listing_fuzzer.cc.
enum Suffix : uint8_t {
  None = 0, Z80 = 2, Snp = 3, Szx = 5, Tap = 7, Tzx = 8, Dsk = 12
};

// The image target's, as listed in image_fuzzer.cc.
enum ImageSuffix : uint8_t {
  ImageTap = 1, ImageTzx = 2, ImageDsk = 3, ImageTapGz = 4, ImageZip = 6
};

void appendLittle(Bytes& to, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    to.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A ROM-loader block: flag, data, and the XOR of both.
Bytes tapeBlock(uint8_t flag, const Bytes& data) {
  Bytes block = {flag};
  block.insert(block.end(), data.begin(), data.end());
  uint8_t check = 0;
  for (uint8_t b : block)
    check ^= b;
  block.push_back(check);
  return block;
}

// A ROM header block: type, ten letters of name, three words.
Bytes headerBlock(uint8_t type, const char* name, uint16_t length,
                  uint16_t param1, uint16_t param2) {
  Bytes header = {type};
  const size_t letters = strlen(name);
  for (size_t i = 0; i < 10; ++i)
    header.push_back(i < letters ? static_cast<uint8_t>(name[i]) : ' ');
  appendLittle(header, length, 2);
  appendLittle(header, param1, 2);
  appendLittle(header, param2, 2);
  return tapeBlock(0x00, header);
}

// A CODE file of memory[from, from + length).
std::vector<Bytes> codeBlocks(const Bytes& memory, uint16_t from, uint16_t length) {
  return {headerBlock(3, "quillgame", length, from, 32768),
          tapeBlock(0xFF, Bytes(memory.begin() + from, memory.begin() + from + length))};
}

// A game as tapes keep it: a BASIC loader (10 LOAD ""CODE) named after
// the game, then its CODE.
std::vector<Bytes> programBlocks(const char* name, const Bytes& memory,
                                 uint16_t from, uint16_t length) {
  const Bytes loader = {0x00, 0x0A, 0x05, 0x00, 0xEF, '"', '"', 0xAF, 0x0D, 0x80};
  std::vector<Bytes> blocks = {headerBlock(0, name, 10, 10, 9), tapeBlock(0xFF, loader)};
  for (Bytes& block : codeBlocks(memory, from, length))
    blocks.push_back(std::move(block));
  return blocks;
}

// A CODE header and its block: the whole window as one file.
std::vector<Bytes> windowBlocks(const Bytes& memory) {
  return codeBlocks(memory, 0x5C00, 0xA400);
}

Bytes tapFile(const std::vector<Bytes>& blocks) {
  Bytes file;
  for (const Bytes& block : blocks) {
    appendLittle(file, static_cast<uint32_t>(block.size()), 2);
    file.insert(file.end(), block.begin(), block.end());
  }
  return file;
}

// Standard-speed data blocks (ID 0x10) after the version 1.20 header.
Bytes tzxFile(const std::vector<Bytes>& blocks) {
  const char magic[] = "ZXTape!\x1A\x01\x14";
  Bytes file(magic, magic + 10);
  for (const Bytes& block : blocks) {
    file.push_back(0x10);
    appendLittle(file, 1000, 2);
    appendLittle(file, static_cast<uint32_t>(block.size()), 2);
    file.insert(file.end(), block.begin(), block.end());
  }
  return file;
}

Bytes gzipFile(const Bytes& data) {
  z_stream stream = {};
  if (deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
    exit(1);
  Bytes packed(deflateBound(&stream, data.size()));
  stream.next_in = const_cast<Bytef*>(data.data());
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = packed.data();
  stream.avail_out = static_cast<uInt>(packed.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
    exit(1);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

// A zip archive of one stored file: local header, data, directory, end.
Bytes zipFile(const std::string& name, const Bytes& data) {
  const uint32_t crc = crc32(0, data.data(), static_cast<uInt>(data.size()));
  const uint32_t size = static_cast<uint32_t>(data.size());
  Bytes file;
  appendLittle(file, 0x04034B50, 4);
  for (uint32_t word : {10u, 0u, 0u, 0u, 0u})
    appendLittle(file, word, 2);
  appendLittle(file, crc, 4);
  appendLittle(file, size, 4);
  appendLittle(file, size, 4);
  appendLittle(file, static_cast<uint32_t>(name.size()), 2);
  appendLittle(file, 0, 2);
  file.insert(file.end(), name.begin(), name.end());
  file.insert(file.end(), data.begin(), data.end());
  const uint32_t directory = static_cast<uint32_t>(file.size());
  appendLittle(file, 0x02014B50, 4);
  for (uint32_t word : {20u, 10u, 0u, 0u, 0u, 0u})
    appendLittle(file, word, 2);
  appendLittle(file, crc, 4);
  appendLittle(file, size, 4);
  appendLittle(file, size, 4);
  appendLittle(file, static_cast<uint32_t>(name.size()), 2);
  for (int i = 0; i < 4; ++i)
    appendLittle(file, 0, 2);
  appendLittle(file, 0, 4);
  appendLittle(file, 0, 4);
  file.insert(file.end(), name.begin(), name.end());
  const uint32_t directorySize = static_cast<uint32_t>(file.size()) - directory;
  appendLittle(file, 0x06054B50, 4);
  appendLittle(file, 0, 2);
  appendLittle(file, 0, 2);
  appendLittle(file, 1, 2);
  appendLittle(file, 1, 2);
  appendLittle(file, directorySize, 4);
  appendLittle(file, directory, 4);
  appendLittle(file, 0, 2);
  return file;
}

// The 48K from 0x4000, then 31 bytes of registers.
Bytes snpFile(const Bytes& memory) {
  Bytes file(memory.begin() + 0x4000, memory.end());
  file.resize(file.size() + 31, 0);
  return file;
}

#ifdef DORVANE_FUZZ_LIBSPECTRUM
Bytes libraryFile(const Bytes& memory, libspectrum_id_t id) {
  static const bool ready = (libspectrum_init(), true);
  (void)ready;
  libspectrum_snap* snap = libspectrum_snap_alloc();
  libspectrum_snap_set_machine(snap, LIBSPECTRUM_MACHINE_48);
  const int kPages[3] = {5, 2, 0};  // at 0x4000, 0x8000 and 0xC000
  for (int slot = 0; slot < 3; ++slot) {
    libspectrum_byte* ram = libspectrum_new(libspectrum_byte, 0x4000);
    memcpy(ram, memory.data() + 0x4000 * (slot + 1), 0x4000);
    libspectrum_snap_set_pages(snap, kPages[slot], ram);
  }
  libspectrum_snap_set_sp(snap, 0xFF00);
  libspectrum_byte* buffer = nullptr;
  size_t length = 0;
  int lost = 0;
  libspectrum_error error =
      libspectrum_snap_write(&buffer, &length, &lost, snap, id, nullptr, 0);
  libspectrum_snap_free(snap);
  if (error != LIBSPECTRUM_ERROR_NONE) {
    fprintf(stderr, "write_seeds: libspectrum cannot write a snapshot\n");
    exit(1);
  }
  Bytes file(buffer, buffer + length);
  libspectrum_free(buffer);
  return file;
}
#endif

// Option byte of the listing target: bit 0 -V, bit 1 -TZ, bit 2 -L.
void writeSnapshotSeeds(const std::string& dir, const std::string& name,
                        Fixture& f) {
  Bytes snapshot = f.snapshot();
  const uint8_t layout = f.machine() == Machine::Spectrum && f.later() ? 4 : 0;
  for (uint8_t bits : {0, 1, 2, 3})
    writeSeed(dir + "/" + name + "-" + std::to_string(bits),
              {static_cast<uint8_t>(layout | bits), None}, snapshot);
  if (f.machine() == Machine::Cpc)
    writeSeed(dir + "/" + name + ".dsk", {0, Dsk},
              cpcDiskImage({windowFile("GAME", f.memory())}));
  if (f.machine() != Machine::Spectrum)
    return;
  const Bytes& memory = f.memory();
  const std::string base = dir + "/" + name;
  writeSeed(base + ".tap", {layout, Tap}, tapFile(windowBlocks(memory)));
  writeSeed(base + ".tzx", {layout, Tzx}, tzxFile(windowBlocks(memory)));
  writeSeed(base + ".snp", {layout, Snp}, snpFile(memory));
#ifdef DORVANE_FUZZ_LIBSPECTRUM
  writeSeed(base + ".z80", {layout, Z80},
            libraryFile(memory, LIBSPECTRUM_ID_SNAPSHOT_Z80));
  writeSeed(base + ".szx", {layout, Szx},
            libraryFile(memory, LIBSPECTRUM_ID_SNAPSHOT_SZX));
#endif
}

// Small games built to take without end: a text of one 2,000-letter token
// 20,000 times (40 million characters), forty messages of 60,000 each, and
// process tables that describe the location on every frame, with and
// without a key awaited first.
std::vector<Fixture> hostileDatabases() {
  const auto op = [](dorvane::quill::Action action) {
    return static_cast<uint8_t>(
        dorvane::quill::opcodeOf(dorvane::quill::Layout::Later, action));
  };
  Fixture token(Machine::Spectrum, true);
  token.tokens.resize(2);
  token.tokens[1] = std::string(2000, 'x');
  Fixture longText = token;
  longText.locations[0] = std::string(20000, '\xa5');
  Fixture manyTexts = token;
  manyTexts.messages.assign(40, std::string(30, '\xa5'));
  std::vector<uint8_t> all;
  for (uint8_t n = 0; n < 40; ++n)
    all.insert(all.end(), {op(dorvane::quill::Action::Message), n});
  manyTexts.processes = {{255, 255, {}, all}};
  Fixture loop(Machine::Spectrum, true);
  loop.processes = {{255, 255, {}, {op(dorvane::quill::Action::Desc)}}};
  Fixture keyLoop = loop;
  keyLoop.processes = {
      {255,
       255,
       {},
       {op(dorvane::quill::Action::Anykey), op(dorvane::quill::Action::Desc)}}};
  return {longText, manyTexts, loop, keyLoop};
}

void writeHostileSeeds(const std::string& dir, uint8_t later) {
  int n = 0;
  for (Fixture& f : hostileDatabases())
    writeSeed(dir + "/hostile-" + std::to_string(n++), {later, 0}, f.snapshot());
}

void writeListingSeeds(const std::string& dir) {
  const char* const kNames[] = {"early", "later", "cpc", "c64"};
  std::vector<Fixture> rich = fuzzDatabases();
  for (size_t i = 0; i < rich.size(); ++i)
    writeSnapshotSeeds(dir, std::string("rich-") + kNames[i], rich[i]);
  std::vector<Fixture> plain = {Fixture(Machine::Spectrum),
                                Fixture(Machine::Spectrum, true),
                                Fixture(Machine::Cpc), Fixture(Machine::C64)};
  for (size_t i = 0; i < plain.size(); ++i)
    writeSnapshotSeeds(dir, std::string("default-") + kNames[i], plain[i]);
  // Files too short for a window, and a bare signature.
  writeSeed(dir + "/empty", {0, None}, {});
  const std::string cpc = "MV - SNA";
  Bytes signature(cpc.begin(), cpc.end());
  signature.push_back(0);
  writeSeed(dir + "/cpc-signature", {0, None}, signature);
  writeHostileSeeds(dir, 4);  // the later layout
}

// The same kinds of file, kept small so that mutations stay quick: the
// tapes load only the databases, the disks hold the databases alone on
// four cylinders.
void writeSmallImageSeeds(const std::string& dir, std::vector<Fixture>& rich) {
  auto tablesOf = [](Fixture& f, const char* name) {
    const FixtureLayout& l = f.layout();
    const uint16_t from = f.machine() == Machine::Spectrum ? l.signature : l.header;
    return programBlocks(name, f.memory(), from, static_cast<uint16_t>(l.end - from));
  };
  std::vector<Bytes> two = tablesOf(rich[0], "early");
  for (Bytes& block : tablesOf(rich[1], "later"))
    two.push_back(std::move(block));
  for (uint8_t program = 0; program < 2; ++program) {
    const std::string n = std::to_string(program + 1);
    writeSeed(dir + "/small-" + n + ".tap", {program, ImageTap}, tapFile(two));
    writeSeed(dir + "/small-" + n + ".tzx", {program, ImageTzx}, tzxFile(two));
  }
  Fixture cpc(Machine::Cpc);
  auto databaseFile = [](const std::string& name, Fixture& f) {
    AmsdosFile file;
    file.name = name;
    file.extension = "BIN";
    file.loadAddress = f.layout().header;
    file.bytes.assign(f.memory().begin() + f.layout().header,
                      f.memory().begin() + f.layout().end);
    return file;
  };
  const std::vector<AmsdosFile> files = {databaseFile("FIRST", rich[2]),
                                         databaseFile("SECOND", cpc)};
  for (uint8_t program = 0; program < 2; ++program) {
    const std::string n = std::to_string(program + 1);
    writeSeed(dir + "/small-" + n + ".dsk", {program, ImageDsk},
              cpcDiskImage(files, DiskKind::Standard, DiskFormat::Data, 4));
    writeSeed(dir + "/small-extended-" + n + ".dsk", {program, ImageDsk},
              cpcDiskImage(files, DiskKind::Extended, DiskFormat::Data, 4));
  }
}

// The snapshots of today's emulators: VICE files with and without their
// version chunk, CPC version 3 files with MEM0 over a plain copy or alone.
void writeEmulatorSnapshotSeeds(const std::string& dir, std::vector<Fixture>& rich) {
  Fixture c64(Machine::C64);
  const Bytes& vice = c64.memory();
  writeSeed(dir + "/vice-3.vsf", {0, 0},
            viceBytes({"C64SC", {{3, 7}}, {cpuModule(75), c64MemModule(vice, 9)}, {}}));
  writeSeed(dir + "/vice-2.vsf", {0, 0},
            viceBytes({"C64", {}, {cpuModule(61), c64MemModule(vice)}, {}}));
  const Bytes& cpc = rich[2].memory();
  writeSeed(
      dir + "/cpc-3-mem0.sna", {0, 0},
      cpcVersion3Bytes({{}, {{"BRKS", {1, 2}, {}}, {"MEM0", encodeMem0(cpc), {}}}}));
  writeSeed(dir + "/cpc-3-plain-and-mem0.sna", {0, 0},
            cpcVersion3Bytes({Bytes(64 * 1024, 0xE5), {{"MEM0", encodeMem0(cpc), {}}}}));
}

// Tapes of two and three programs, the later ones shorter; disks of both
// kinds and formats, with a protected file and an ASCII one among the
// games; the same packed.  The option byte picks each program in turn.
void writeImageSeeds(const std::string& dir) {
  std::vector<Fixture> rich = fuzzDatabases();
  Fixture plainLater(Machine::Spectrum, true);
  const Bytes& a = rich[0].memory();
  const Bytes& b = rich[1].memory();
  const Bytes& c = plainLater.memory();
  std::vector<Bytes> two = programBlocks("first", a, 0x5C00, 0xA400);
  for (Bytes& block : programBlocks("second", b, 0x5C00, 0x6000))
    two.push_back(std::move(block));
  std::vector<Bytes> three = two;
  for (Bytes& block : programBlocks("third", c, 0x5C00, 0x5000))
    three.push_back(std::move(block));
  for (uint8_t program = 0; program < 3; ++program) {
    const std::string n = std::to_string(program + 1);
    if (program < 2) {
      writeSeed(dir + "/two-" + n + ".tap", {program, ImageTap}, tapFile(two));
      writeSeed(dir + "/two-" + n + ".tap.gz", {program, ImageTapGz},
                gzipFile(tapFile(two)));
    }
    writeSeed(dir + "/three-" + n + ".tzx", {program, ImageTzx}, tzxFile(three));
  }
  writeSeed(dir + "/one.zip", {0, ImageZip}, zipFile("GAME.TZX", tzxFile(two)));

  Fixture cpc(Machine::Cpc);
  AmsdosFile first = windowFile("FIRST", rich[2].memory());
  AmsdosFile second = windowFile("SECOND", cpc.memory());
  AmsdosFile locked = windowFile("LOCKED", cpc.memory());
  locked.type = 3;
  AmsdosFile text;
  text.name = "README";
  text.extension = "TXT";
  text.header = false;
  text.bytes = Bytes(300, 'x');
  AmsdosFile screen;
  screen.name = "SCREEN";
  screen.loadAddress = 0xC000;
  screen.bytes = Bytes(2048, 0x55);
  const std::vector<AmsdosFile> files = {text, screen, first, second};
  for (uint8_t program = 0; program < 2; ++program) {
    const std::string n = std::to_string(program + 1);
    writeSeed(dir + "/standard-" + n + ".dsk", {program, ImageDsk}, cpcDiskImage(files));
    writeSeed(dir + "/extended-" + n + ".dsk", {program, ImageDsk},
              cpcDiskImage(files, DiskKind::Extended));
  }
  writeSeed(dir + "/system.dsk", {0, ImageDsk},
            cpcDiskImage({first}, DiskKind::Standard, DiskFormat::System));
  writeSeed(dir + "/locked.dsk", {0, ImageDsk}, cpcDiskImage({locked}));
  writeSeed(dir + "/no-game.dsk", {0, ImageDsk}, cpcDiskImage({text, screen}));
  writeSmallImageSeeds(dir, rich);
  writeEmulatorSnapshotSeeds(dir, rich);
}

// The game target's scripts, and the # commands and the game's own
// questions, on every database and every screen.
void writeEngineSeeds(const std::string& dir) {
  std::vector<std::string> scripts = fuzzScripts();
  scripts.insert(scripts.end(),
                 {"#help\n#flags\n#objects\nget lamp\n#undo\n#undo\n#undo\nlook\n",
                  "#save one\nget lamp\ne\n#restore one\nlook\n#restart\n#quit\n",
                  "#transcript t\nlook\n#restore t\n#save\n#restore none\n#SAVE  x  \n",
                  "save\n\nget lamp\nload\n\nsave\nf0\nload\nf0\n#restore f0\n",
                  "wait\nwait\nscore\nquit\ny\ny\nquit\nn\nquit\ny\nn\n",
                  "get lamp\n#undo\n#undo\n#restart\n#undo\n#bogus\n#\n"});
  const size_t databases = fuzzDatabases().size();
  for (size_t d = 0; d < databases; ++d)
    for (uint8_t screen = 0; screen < 4; ++screen)
      for (size_t s = 0; s < scripts.size(); ++s)
        writeSeed(dir + "/script-" + std::to_string(d) + "-" + std::to_string(screen) +
                      "-" + std::to_string(s),
                  {static_cast<uint8_t>(d | screen << 2), static_cast<uint8_t>(s)},
                  Bytes(scripts[s].begin(), scripts[s].end()));
}

// The image target's files, and snapshots of the fuzz databases, whose
// tables give the exports the most to do.
void writeExportSeeds(const std::string& dir) {
  writeImageSeeds(dir);
  const char* const kNames[] = {"early", "later", "cpc", "c64"};
  std::vector<Fixture> rich = fuzzDatabases();
  for (size_t i = 0; i < rich.size(); ++i)
    writeSeed(dir + "/rich-" + kNames[i], {0, 0}, rich[i].snapshot());
  writeHostileSeeds(dir, 0);
}

void writeGameSeeds(const std::string& dir) {
  std::vector<std::string> scripts = fuzzScripts();
  const size_t databases = fuzzDatabases().size();
  for (size_t d = 0; d < databases; ++d)
    for (size_t s = 0; s < scripts.size(); ++s)
      writeSeed(dir + "/script-" + std::to_string(d) + "-" + std::to_string(s),
                {static_cast<uint8_t>(d)},
                Bytes(scripts[s].begin(), scripts[s].end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    fprintf(stderr,
            "usage: %s listing-seed-dir game-seed-dir image-seed-dir "
            "engine-seed-dir export-seed-dir\n",
            argv[0]);
    return 2;
  }
  writeListingSeeds(argv[1]);
  writeGameSeeds(argv[2]);
  writeImageSeeds(argv[3]);
  writeEngineSeeds(argv[4]);
  writeExportSeeds(argv[5]);
  return 0;
}
