// SPDX-License-Identifier: GPL-3.0-or-later
// What the three programs share, below them all.  This header is the
// folder's table of contents:
//   load_notes.h  loading a program, and the lines written of what loading
//                 found
#ifndef DORVANE_APPS_COMMON_COMMON_H_
#define DORVANE_APPS_COMMON_COMMON_H_

#include "apps/common/load_notes.h"

#endif  // DORVANE_APPS_COMMON_COMMON_H_
