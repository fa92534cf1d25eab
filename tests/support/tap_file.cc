// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/tap_file.h"

namespace dorvane::support {

namespace {

using Bytes = std::vector<uint8_t>;

void appendWord(Bytes& bytes, uint16_t word) {
  bytes.push_back(static_cast<uint8_t>(word));
  bytes.push_back(static_cast<uint8_t>(word >> 8));
}

// Takes content by value, so the checksum goes onto a copy and the caller's bytes stay as they
// were. The checksum is the XOR of flag and data, and the length word counts it too: a header's 18
// bytes are stored with length 19, making 21 bytes in the file.
void appendBlock(Bytes& file, Bytes content) {
  uint8_t sum = 0;
  for (uint8_t byte : content)
    sum ^= byte;
  content.push_back(sum);
  appendWord(file, static_cast<uint16_t>(content.size()));
  file.insert(file.end(), content.begin(), content.end());
}

void appendHeader(Bytes& file, uint8_t type, const std::string& name,
                  uint16_t length, uint16_t param1, uint16_t param2) {
  Bytes content = {0x00, type};
  std::string padded = name.substr(0, 10);
  padded.resize(10, ' ');
  content.insert(content.end(), padded.begin(), padded.end());
  appendWord(content, length);
  appendWord(content, param1);
  appendWord(content, param2);
  appendBlock(file, content);
}

void appendData(Bytes& file, const uint8_t* data, size_t length) {
  Bytes content = {0xFF};
  content.insert(content.end(), data, data + length);
  appendBlock(file, content);
}

// 10 LOAD ""CODE, then the end of the (empty) variables.
const Bytes kLoader = {0x00, 0x0A, 0x05, 0x00, 0xEF, '"', '"', 0xAF, 0x0D, 0x80};

}  // namespace

std::vector<uint8_t> windowTape(const std::vector<uint8_t>& memory,
                                const std::string& name) {
  // Start and length add up to 0x10000, so memory must hold the full 65536 bytes; the copy below
  // does not check.
  const uint16_t start = 0x5C00;
  const uint16_t length = 0xA400;
  Bytes file;
  // 10 is the line the loader starts from; 9 is the program's length without the closing 0x80.
  appendHeader(file, 0, name, static_cast<uint16_t>(kLoader.size()), 10, 9);
  appendData(file, kLoader.data(), kLoader.size());
  appendHeader(file, 3, name, length, start, 32768);
  appendData(file, memory.data() + start, length);
  return file;
}

}  // namespace dorvane::support
