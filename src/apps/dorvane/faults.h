// SPDX-License-Identifier: GPL-3.0-or-later
// What stops a run of dorvane, in the words its users have long known.
#ifndef DORVANE_APPS_DORVANE_FAULTS_H_
#define DORVANE_APPS_DORVANE_FAULTS_H_

#include <string>

#include "formats/machine.h"
#include "quill/game.h"

namespace dorvane::apps::lister {

/// "\nInvalid address c000 requested. " and advice: on the Spectrum, the
/// other -L choice than the layout `read` was in; elsewhere, that the file
/// is probably no Quill game.
std::string invalidAddressReport(formats::Machine machine,
                                 const quill::OutsideRead& read);

/// The input holds no Quill database.
std::string noDatabaseReport(const std::string& inputPath,
                             const std::string& programName);

}  // namespace dorvane::apps::lister

#endif  // DORVANE_APPS_DORVANE_FAULTS_H_
