// Finding the Quill database in the image and reading its header.
#ifndef DORVANE_IMAGE_DATABASE_HEADER_H_
#define DORVANE_IMAGE_DATABASE_HEADER_H_

#include <cstdint>

/// Which layout the database has: 0 early Spectrum, 5 Commodore 64,
/// 10 later (Spectrum with -L, and every CPC game).
typedef int8_t DatabaseVersion;
extern DatabaseVersion dbVersion;

struct DatabaseHeader {
  uint16_t headerAddress;
  uint16_t pointerBase;
  uint8_t carryLimit;
  uint8_t objectCount;
  uint8_t locationCount;
  uint8_t messageCount;
  uint8_t systemMessageCount;
  uint16_t responseTable;
  uint16_t processTable;
  uint16_t objectTextTable;
  uint16_t locationTextTable;
  uint16_t messageTextTable;
  // Later databases: a pointer table.  Early ones: system message 0 itself.
  uint16_t systemMessageTable;
  uint16_t connectionTable;
  uint16_t vocabulary;
  uint16_t objectStartTable;
  uint16_t objectWordTable;
  uint16_t tokenTable;
};

extern DatabaseHeader header;

/// The Spectrum system variable UDG: the address of the 21 user-defined
/// graphics, behind which an early database keeps its system messages.
const uint16_t kUdgVariable = 23675;

/// Sets header.headerAddress; stops the run when a Spectrum image holds no
/// signature.  `inputPath` and `programName` name the failure.
void locateDatabase(const char* inputPath, const char* programName);

/// Fills the rest of `header` from the layout dbVersion selects.
void readDatabaseHeader();

#endif  // DORVANE_IMAGE_DATABASE_HEADER_H_
