// SPDX-License-Identifier: GPL-3.0-or-later
// Spectrum tapes through libspectrum: the standard ROM blocks loaded as
// LOAD "" and LOAD ""CODE would load them, over a freshly started machine.
// A tape may hold several games one after another: a program is a BASIC
// program's header and every block up to the next such header, and only
// the chosen program is loaded, as LOAD "name" would find it.
#include "formats/spectrum_tape.h"

#include <algorithm>
#include <cstring>

#include "formats/notes.h"
#include "formats/programs.h"
#include "formats/spectrum_formats.h"
#include "formats/spectrum_library.h"
#include "formats/tape_blocks.h"

namespace dorvane::formats {

namespace {

const uint32_t kMemorySize = 0x10000;

// System variables of a 48K Spectrum just switched on, for memory that no
// tape block loads: the pointers of an empty program area and the constants
// the ROM starts with.  UDG matters most: an early database finds its
// system messages behind the graphics it points to.  What is not listed
// (keyboard state, screen position, the calculator's work space) stays
// zero, as does the rest of RAM: no ROM runs, so neither its stack nor the
// copy of letters A to U that it puts in the graphics area exists here.
struct SystemVariable {
  uint16_t address;
  std::vector<uint8_t> bytes;
};

const uint16_t kProg = 23635;
const uint16_t kVars = 23627;
const uint16_t kELine = 23641;
const uint16_t kWorksp = 23649;
const uint16_t kStkbot = 23651;
const uint16_t kStkend = 23653;

const SystemVariable kFreshSystemVariables[] = {
    {23561, {35, 5}},  // REPDEL, REPPER
    {23568,            // STRMS: streams -3 to 3 on channels K S R K K S P
     {0x01, 0x00, 0x06, 0x00, 0x0B, 0x00, 0x01, 0x00, 0x01, 0x00, 0x06, 0x00,
      0x10, 0x00}},
    {23606, {0x00, 0x3C}},  // CHARS: the ROM's character set less 256
    {23608, {64}},          // RASP
    {23610, {0xFF}},        // ERR_NR: no report
    {23624, {0x38}},        // BORDCR: white border
    {kVars, {0xCB, 0x5C}},  // 23755: no program, so no variables either
    {23631, {0xB6, 0x5C}},  // CHANS 23734
    {23633, {0xB6, 0x5C}},  // CURCHL: channel K
    {kProg, {0xCB, 0x5C}},  // 23755
    {kELine, {0xCC, 0x5C}},   // 23756
    {kWorksp, {0xCE, 0x5C}},  // 23758, behind the empty edit line
    {kStkbot, {0xCE, 0x5C}},
    {kStkend, {0xCE, 0x5C}},
    {23656, {0x92, 0x5C}},  // MEM: MEMBOT 23698
    {23659, {2}},           // DF_SZ: two lines for the lower screen
    {23675, {0x58, 0xFF}},  // UDG 65368: the last 168 bytes of RAM
    {23693, {0x38}},        // ATTR_P: black ink on white paper
    {23695, {0x38}},        // ATTR_T
    {23730, {0x57, 0xFF}},  // RAMTOP 65367, right below the graphics
    {23732, {0xFF, 0xFF}},  // P_RAMT: a 48K machine
    {23734,                 // the channels K, S, R and P, then their end
     {0xF4, 0x09, 0xA8, 0x10, 'K', 0xF4, 0x09, 0xC4, 0x15, 'S', 0x81, 0x0F,
      0xC4, 0x15, 'R', 0xF4, 0x09, 0xC4, 0x15, 'P', 0x80}},
    {23755, {0x80, 0x0D, 0x80}},  // end of the variables; the empty edit line
};

void setFreshMachine(uint8_t* memory) {
  for (const SystemVariable& variable : kFreshSystemVariables)
    std::copy(variable.bytes.begin(), variable.bytes.end(),
              memory + variable.address);
}

uint16_t wordAt(const uint8_t* memory, uint16_t address) {
  return static_cast<uint16_t>(memory[address] |
                               memory[static_cast<uint16_t>(address + 1)] << 8);
}

void setWord(uint8_t* memory, uint16_t address, uint16_t value) {
  memory[address] = static_cast<uint8_t>(value);
  memory[static_cast<uint16_t>(address + 1)] = static_cast<uint8_t>(value >> 8);
}

// Bytes beyond 0xFFFF are lost, as the ROM's load wraps round into ROM.
void storeBytes(uint8_t* memory, uint16_t start, const uint8_t* data,
                size_t count) {
  memcpy(memory + start, data, std::min<size_t>(count, kMemorySize - start));
}

// A program goes where PROG points, and the ROM moves the pointers behind
// it (variables, edit line, work space, stack) as it makes room.
void loadProgram(uint8_t* memory, const uint8_t* data, size_t count,
                 uint16_t programLength) {
  const uint16_t prog = wordAt(memory, kProg);
  storeBytes(memory, prog, data, count);
  const uint16_t end = static_cast<uint16_t>(prog + count);
  setWord(memory, kVars,
          static_cast<uint16_t>(prog + std::min<size_t>(programLength, count)));
  setWord(memory, kELine, end);
  const uint8_t editLine[2] = {0x0D, 0x80};
  storeBytes(memory, end, editLine, 2);
  const uint16_t workspace = static_cast<uint16_t>(end + 2);
  for (uint16_t variable : {kWorksp, kStkbot, kStkend})
    setWord(memory, variable, workspace);
}

const uint8_t kProgramHeader = 0;
const uint8_t kCodeHeader = 3;

const size_t kHeaderBlockLength = 19;  // flag, 17 bytes, checksum

bool isHeaderBlock(const uint8_t* data, size_t length) {
  return length == kHeaderBlockLength && data[0] == 0x00;
}

// The ten letters of the name, less the blanks that pad it; a byte no
// terminal shows the same way (a token, a graphic) becomes '?'.
std::string nameOf(const uint8_t* letters) {
  std::string name;
  for (int i = 0; i < 10; ++i)
    name += letters[i] >= 32 && letters[i] < 127 ? static_cast<char>(letters[i]) : '?';
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

TapeHeader headerOf(const uint8_t* data) {
  auto word = [data](int at) {
    return static_cast<uint16_t>(data[at] | data[at + 1] << 8);
  };
  return TapeHeader{data[1], nameOf(data + 2), word(12), word(14), word(16)};
}

// Eight bytes at a time: a catalogue of tapes checks some 40K a program,
// and a byte at a time was a tenth of its work.
bool checksumHolds(const uint8_t* data, size_t length) {
  uint64_t wide = 0;
  size_t i = 0;
  for (; i + 8 <= length; i += 8) {
    uint64_t word;
    memcpy(&word, data + i, 8);
    wide ^= word;
  }
  uint8_t sum = 0;
  for (int shift = 0; shift < 64; shift += 8)
    sum ^= static_cast<uint8_t>(wide >> shift);
  for (; i < length; ++i)
    sum ^= data[i];
  return sum == 0;
}

// Loads the data block that follows `header`; true for a CODE block.  A
// damaged block is loaded all the same, as the ROM leaves in memory what
// it has read before it reports the error.
bool loadDataBlock(LoadNotes& notes, int number, const TapeHeader& header,
                   const uint8_t* data, size_t length, uint8_t* memory) {
  const size_t payload = length >= 2 ? length - 2 : 0;
  const std::string block = "tape block " + std::to_string(number);
  if (payload != header.length)
    notes.push_back({LoadNote::Kind::Short, block, payload, header.length});
  else if (!checksumHolds(data, length))
    notes.push_back({LoadNote::Kind::Checksum, block});
  const size_t count = std::min<size_t>(payload, header.length);
  switch (header.type) {
    case kProgramHeader:
      loadProgram(memory, data + 1, count, header.param2);
      return false;
    case kCodeHeader:
      storeBytes(memory, header.param1, data + 1, count);
      return true;
    default:  // arrays live among the variables, no use to a database
      return false;
  }
}

// Blocks that a custom loader reads: a standard header followed by one of
// these is not followed by its data.
bool carriesOtherData(libspectrum_tape_type type) {
  switch (type) {
    case LIBSPECTRUM_TAPE_BLOCK_TURBO:
    case LIBSPECTRUM_TAPE_BLOCK_PURE_TONE:
    case LIBSPECTRUM_TAPE_BLOCK_PULSES:
    case LIBSPECTRUM_TAPE_BLOCK_PURE_DATA:
    case LIBSPECTRUM_TAPE_BLOCK_RAW_DATA:
    case LIBSPECTRUM_TAPE_BLOCK_GENERALISED_DATA:
    case LIBSPECTRUM_TAPE_BLOCK_RLE_PULSE:
    case LIBSPECTRUM_TAPE_BLOCK_PULSE_SEQUENCE:
    case LIBSPECTRUM_TAPE_BLOCK_DATA_BLOCK:
      return true;
    default:  // pauses, comments, groups and the like
      return false;
  }
}

}  // namespace

void SpectrumTape::Free::operator()(libspectrum_tape* tape) const {
  lib.tape_free(tape);
}

SpectrumTape::SpectrumTape(const Contents& input, const SpectrumFormat& format)
    : path_(input.path) {
  // libspectrum's cost is per block; they are counted, and checked where
  // it cannot read them safely, before any is built.
  const bool tzx = format.id == LIBSPECTRUM_ID_TAPE_TZX;
  const TapeBlocks walked = walkTapeBlocks(input.data(), input.size, tzx);
  if (walked.count > kMaxTapeBlocks)
    failLoading(input.path, std::string("too large: the ") + format.name +
                                " holds more than " + std::to_string(kMaxTapeBlocks) +
                                " blocks");
  if (walked.damagedBlock)
    failLoading(input.path, std::string("cannot read the ") + format.name +
                                ": its block " + std::to_string(walked.damagedBlock) +
                                " (generalised data) is damaged: its length is " +
                                std::to_string(walked.damagedHolds) +
                                " where its symbol tables and streams take " +
                                std::to_string(walked.damagedNeeds) + " bytes");
  tape_.reset(lib.tape_alloc());
  // Read as the format it was told to be: asked to tell it again, the
  // library may take it for another.
  const libspectrum_error error =
      lib.tape_read(tape_.get(), input.data(), input.size, format.id, input.name.c_str());
  if (error != LIBSPECTRUM_ERROR_NONE)
    failSpectrumRead(input.path, format, error);
  std::vector<RawTapeBlock> blocks;
  blocks.reserve(walked.count);
  int number = 0;
  libspectrum_tape_iterator it;
  for (libspectrum_tape_block* block = lib.tape_iterator_init(&it, tape_.get()); block;
       block = lib.tape_iterator_next(&it)) {
    ++number;
    RawTapeBlock raw{lib.tape_block_type(block)};
    if (raw.type == LIBSPECTRUM_TAPE_BLOCK_ROM) {
      raw.data = lib.tape_block_data(block);
      raw.length = raw.data ? lib.tape_block_data_length(block) : 0;
      if (raw.length > blockSize(raw.data))
        failLoading(path_, "tape block " + std::to_string(number) + " is damaged");
    }
    blocks.push_back(raw);
  }
  findFiles(blocks);
  groupPrograms();
}

SpectrumTape::SpectrumTape(const Contents& input, const std::vector<RawTapeBlock>& blocks)
    : path_(input.path) {
  findFiles(blocks);
  groupPrograms();
}

std::vector<ProgramEntry> SpectrumTape::programs() const {
  std::vector<ProgramEntry> entries;
  entries.reserve(programs_.size());
  for (const Program& program : programs_)
    entries.push_back(program.entry);
  return entries;
}

void SpectrumTape::findFiles(const std::vector<RawTapeBlock>& blocks) {
  int number = 0;
  bool pending = false;  // the last file's header waits for its data
  for (const RawTapeBlock& block : blocks) {
    ++number;
    const auto type = static_cast<libspectrum_tape_type>(block.type);
    if (type != LIBSPECTRUM_TAPE_BLOCK_ROM) {
      pending = pending && !carriesOtherData(type);
      continue;
    }
    const uint8_t* data = block.data;
    const size_t length = block.length;
    if (length > 0 && isHeaderBlock(data, length)) {
      files_.push_back(StandardFile{headerOf(data)});
      pending = true;
      continue;
    }
    if (pending && length > 0 && data[0] == 0xFF) {
      StandardFile& file = files_.back();
      file.dataNumber = number;
      file.data = data;
      file.length = length;
    }
    pending = false;
  }
}

// Files before the first program's header belong to the first program; a
// tape without one is one program, named after its first file.
void SpectrumTape::groupPrograms() {
  for (size_t i = 0; i < files_.size(); ++i)
    if (files_[i].header.type == kProgramHeader) {
      const int number = static_cast<int>(programs_.size()) + 1;
      programs_.push_back(Program{{number, files_[i].header.name},
                                  programs_.empty() ? 0 : i, 0});
    }
  if (programs_.empty())
    programs_.push_back(
        Program{{1, files_.empty() ? std::string() : files_[0].header.name}, 0, 0});
  for (size_t p = 0; p < programs_.size(); ++p)
    programs_[p].end = p + 1 < programs_.size() ? programs_[p + 1].first : files_.size();
}

void SpectrumTape::load(int number, LoadNotes& notes, uint8_t* memory) const {
  const Program& program = programs_[number - 1];
  setFreshMachine(memory);
  int codeBlocks = 0;
  for (size_t i = program.first; i < program.end; ++i) {
    const StandardFile& file = files_[i];
    if (file.data && loadDataBlock(notes, file.dataNumber, file.header, file.data,
                                   file.length, memory))
      ++codeBlocks;
  }
  if (codeBlocks == 0) {
    const std::string which =
        programs_.size() == 1
            ? "the tape"
            : "program " + std::to_string(number) + " of the tape, " +
                  quotedName(program.entry) + ",";
    failLoading(path_, which +
                           " holds no standard CODE block (header and data); the game "
                           "may load with a custom loader");
  }
}

}  // namespace dorvane::formats
