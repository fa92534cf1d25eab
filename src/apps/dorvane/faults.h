// SPDX-License-Identifier: GPL-3.0-or-later
// What stops a run of dorvane, in the words its users have long known
// where they hold.
#ifndef DORVANE_APPS_DORVANE_FAULTS_H_
#define DORVANE_APPS_DORVANE_FAULTS_H_

#include <string>

#include "formats/formats.h"
#include "formats/machine.h"
#include "quill/game.h"

namespace dorvane::apps::lister {

/// "\nInvalid address c000 requested. " and advice: on the Spectrum, the
/// other -L choice than the layout `read` was in; elsewhere, that the file
/// is probably no Quill game.
std::string invalidAddressReport(formats::Machine machine,
                                 const quill::OutsideRead& read);

/// The input, read as `image`, holds no Quill database: a .SNA in the
/// words it always had; anything else says what was read.
std::string noDatabaseReport(const std::string& inputPath, const std::string& programName,
                             const formats::LoadedImage& image);

}  // namespace dorvane::apps::lister

#endif  // DORVANE_APPS_DORVANE_FAULTS_H_
