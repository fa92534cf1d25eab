// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/cpc_chunks.h"

#include <algorithm>
#include <cstring>

#include "base/bytes.h"

namespace dorvane::formats {

namespace {

const size_t kHeaderSize = 256;
const size_t kVersion = 0x10;
const size_t kPlainKilobytes = 0x6B;
const size_t kChunkHeader = 8;
const size_t kBaseMemory = 0x10000;
const uint8_t kRunControl = 0xE5;

CpcMemory broken(std::string problem) {
  CpcMemory memory;
  memory.verdict = CpcMemory::Verdict::Broken;
  memory.version3 = true;
  memory.problem = "the CPC snapshot's memory cannot be read: " + std::move(problem);
  return memory;
}

bool printableName(const uint8_t* name) {
  for (size_t i = 0; i < 4; ++i)
    if (name[i] < ' ' || name[i] >= 127)
      return false;
  return true;
}

// The chunk's name as it is shown: its printable characters, others as '?'.
std::string chunkName(const uint8_t* name) {
  std::string shown(4, '?');
  for (size_t i = 0; i < 4; ++i)
    if (name[i] >= ' ' && name[i] < 127)
      shown[i] = static_cast<char>(name[i]);
  return shown;
}

// MEM0 into `out`, which ends at exactly 64K or the decoding fails: the
// count of what is written is checked at each run, so a chunk that would
// expand far beyond the memory stops at its end.
bool decodeMem0(const uint8_t* data, size_t length, std::vector<uint8_t>& out,
                std::string& problem) {
  out.assign(kBaseMemory, 0);
  // A chunk of exactly 64K is the memory as it is: the coding only ever
  // saves room, so a writer that gains nothing stores the bytes plainly.
  if (length == kBaseMemory) {
    std::copy(data, data + length, out.begin());
    return true;
  }
  size_t written = 0;
  size_t at = 0;
  while (at < length) {
    uint8_t value = data[at];
    size_t run = 1;
    if (value == kRunControl) {
      if (at + 1 >= length)
        break;  // a control cut off at the end: short
      if (data[at + 1] == 0) {
        at += 2;
      } else {
        if (at + 2 >= length)
          break;
        run = data[at + 1];
        value = data[at + 2];
        at += 3;
      }
    } else {
      ++at;
    }
    if (run > kBaseMemory - written) {
      problem = "its MEM0 chunk expands beyond 64K";
      return false;
    }
    std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(written), run, value);
    written += run;
  }
  if (written < kBaseMemory || at < length) {
    problem = "its MEM0 chunk expands to " + std::to_string(written) +
              " bytes, short of the 65536 of the memory";
    return false;
  }
  return true;
}

}  // namespace

CpcMemory readCpcMemory(const uint8_t* bytes, size_t size) {
  CpcMemory memory;
  if (size < kHeaderSize || bytes[kVersion] < 3)
    return memory;
  memory.version3 = true;
  const size_t plain = base::littleEndian(bytes + kPlainKilobytes, 2) * 1024u;
  // The chunks follow the plain copy; a copy cut short is the plain
  // reader's to report, as for the older versions.
  if (plain > size - kHeaderSize)
    return memory;
  // Where no named chunk begins, the file holds none: the header's version
  // byte may be stray, as in a file that only bears the signature.
  const size_t first = kHeaderSize + plain;
  if (size - first >= kChunkHeader && !printableName(bytes + first))
    return memory;
  for (size_t at = first; size - at >= kChunkHeader;) {
    const std::string name = chunkName(bytes + at);
    const uint32_t length = base::littleEndian(bytes + at + 4, 4);
    const size_t left = size - at - kChunkHeader;
    if (length > left)
      return broken("its chunk " + name + " at offset " + std::to_string(at) + " is " +
                    std::to_string(length) + " bytes long, but the file has " +
                    std::to_string(left) + " bytes left");
    if (memcmp(bytes + at, "MEM0", 4) == 0) {
      std::string problem;
      if (!decodeMem0(bytes + at + kChunkHeader, length, memory.ram, problem))
        return broken(problem);
      memory.verdict = CpcMemory::Verdict::Chunked;
      return memory;
    }
    at += kChunkHeader + length;
  }
  if (plain == 0)
    return broken("it holds neither a plain copy of the memory nor a MEM0 chunk");
  return memory;
}

}  // namespace dorvane::formats
