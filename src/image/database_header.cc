#include "image/database_header.h"

#include <cstdio>

#include "image/memory_image.h"
#include "image/stop.h"

DatabaseVersion dbVersion = 0;
DatabaseHeader header;

namespace {

// A Spectrum database begins right after the six colour controls INK,
// PAPER, FLASH, BRIGHT, INVERSE and OVER, each with one parameter byte.
bool signatureAt(uint16_t p) {
  for (uint8_t i = 0; i < 6; ++i)
    if (peekByte(static_cast<uint16_t>(p + 2 * i)) != 16 + i)
      return false;
  return true;
}

}  // namespace

void locateDatabase(const char* inputPath, const char* programName) {
  switch (image.machine) {
    case Machine::Cpc:
      header.headerAddress = 0x1BD1;
      return;
    case Machine::C64:
      header.headerAddress = 0x0804;
      return;
    case Machine::Spectrum:
      break;
  }
  // The last candidate is 0xFFF4, so the code 21 at p + 10 never passes
  // 0xFFFE.
  for (uint32_t p = 0x5C00; p <= 0xFFF4; ++p) {
    if (signatureAt(static_cast<uint16_t>(p))) {
      fprintf(stderr, "Quill signature found.\n");
      header.headerAddress = static_cast<uint16_t>(p + 13);
      return;
    }
  }
  fprintf(stderr,
          "%s does not seem to be a valid Quill .SNA file. If you\n"
          "know it is, you have found a bug in %s.\n",
          inputPath, programName);
  stopRun(1);
}

void readDatabaseHeader() {
  const uint16_t h = header.headerAddress;
  auto byteAt = [h](int offset) { return peekByte(static_cast<uint16_t>(h + offset)); };
  auto wordAt = [h](int offset) { return peekWord(static_cast<uint16_t>(h + offset)); };

  header.carryLimit = byteAt(0);
  header.objectCount = byteAt(1);
  header.locationCount = byteAt(2);
  header.messageCount = byteAt(3);

  if (dbVersion == 0) {
    header.pointerBase = h;
    header.systemMessageCount = 32;
    header.responseTable = wordAt(4);
    header.processTable = wordAt(6);
    header.objectTextTable = wordAt(8);
    header.locationTextTable = wordAt(10);
    header.messageTextTable = wordAt(12);
    header.connectionTable = wordAt(14);
    header.vocabulary = wordAt(16);
    header.objectStartTable = wordAt(18);
    // No pointer table: the 32 system messages follow the 168 bytes of the
    // user-defined graphics.
    header.systemMessageTable = static_cast<uint16_t>(peekWord(kUdgVariable) + 168);
    header.objectWordTable = 0;
    header.tokenTable = 0;
    return;
  }

  // The later layout inserts the system message count at H + 4, which
  // moves every word one byte up.
  header.pointerBase = static_cast<uint16_t>(h + 1);
  header.systemMessageCount = byteAt(4);
  header.responseTable = wordAt(5);
  header.processTable = wordAt(7);
  header.objectTextTable = wordAt(9);
  header.locationTextTable = wordAt(11);
  header.messageTextTable = wordAt(13);
  header.systemMessageTable = wordAt(15);
  header.connectionTable = wordAt(17);
  header.vocabulary = wordAt(19);
  header.objectStartTable = wordAt(21);
  header.objectWordTable = wordAt(23);
  header.tokenTable = static_cast<uint16_t>(h + 30);
}
