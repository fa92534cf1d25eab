// SPDX-License-Identifier: GPL-3.0-or-later
// What every layer above may use, and which knows nothing of Quill games.
// This header is the folder's table of contents:
//   stop.h              how a run ends early: the stop, and the system's
//                       words for an error
//   memory.h            the window of emulated memory, the one gate that
//                       reads it, and an address as the messages write it
//   bytes.h             numbers as the machines' files store them
//   hash.h              FNV-1a, which names a database and checks a save
//   random.h            the games' random generator
//   raw_key.h           one key from a terminal
//   terminal_guard.h    a terminal put back when a signal ends the program
//   standard_streams.h  the standard streams made safe at the start
#ifndef DORVANE_BASE_BASE_H_
#define DORVANE_BASE_BASE_H_

#include "base/bytes.h"
#include "base/hash.h"
#include "base/memory.h"
#include "base/random.h"
#include "base/raw_key.h"
#include "base/standard_streams.h"
#include "base/stop.h"
#include "base/terminal_guard.h"

#endif  // DORVANE_BASE_BASE_H_
