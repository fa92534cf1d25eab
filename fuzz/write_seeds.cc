// Writes the seed corpora of the fuzz targets: snapshots of the fuzz
// databases and of the default fixture game for the listing target, each
// behind several option bytes and, for the Spectrum, also in the other
// snapshot and tape formats the road reads; command scripts for the game
// target.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_databases.h"

#ifdef DORVANE_FUZZ_LIBSPECTRUM
#include <libspectrum.h>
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
enum Suffix : uint8_t { None = 0, Z80 = 2, Snp = 3, Szx = 5, Tap = 7, Tzx = 8 };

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

// A CODE header and its block: the whole window as one file.
std::vector<Bytes> windowBlocks(const Bytes& memory) {
  Bytes header = {3};
  const char name[] = "quillgame ";
  header.insert(header.end(), name, name + 10);
  appendLittle(header, 0xA400, 2);
  appendLittle(header, 0x5C00, 2);
  appendLittle(header, 32768, 2);
  return {tapeBlock(0x00, header),
          tapeBlock(0xFF, Bytes(memory.begin() + 0x5C00, memory.end()))};
}

Bytes tapFile(const Bytes& memory) {
  Bytes file;
  for (const Bytes& block : windowBlocks(memory)) {
    appendLittle(file, static_cast<uint32_t>(block.size()), 2);
    file.insert(file.end(), block.begin(), block.end());
  }
  return file;
}

// Standard-speed data blocks (ID 0x10) after the version 1.20 header.
Bytes tzxFile(const Bytes& memory) {
  const char magic[] = "ZXTape!\x1A\x01\x14";
  Bytes file(magic, magic + 10);
  for (const Bytes& block : windowBlocks(memory)) {
    file.push_back(0x10);
    appendLittle(file, 1000, 2);
    appendLittle(file, static_cast<uint32_t>(block.size()), 2);
    file.insert(file.end(), block.begin(), block.end());
  }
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
  if (f.machine() != Machine::Spectrum)
    return;
  const Bytes& memory = f.memory();
  const std::string base = dir + "/" + name;
  writeSeed(base + ".tap", {layout, Tap}, tapFile(memory));
  writeSeed(base + ".tzx", {layout, Tzx}, tzxFile(memory));
  writeSeed(base + ".snp", {layout, Snp}, snpFile(memory));
#ifdef DORVANE_FUZZ_LIBSPECTRUM
  writeSeed(base + ".z80", {layout, Z80},
            libraryFile(memory, LIBSPECTRUM_ID_SNAPSHOT_Z80));
  writeSeed(base + ".szx", {layout, Szx},
            libraryFile(memory, LIBSPECTRUM_ID_SNAPSHOT_SZX));
#endif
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
  if (argc != 3) {
    fprintf(stderr, "usage: %s listing-seed-dir game-seed-dir\n", argv[0]);
    return 2;
  }
  writeListingSeeds(argv[1]);
  writeGameSeeds(argv[2]);
  return 0;
}
