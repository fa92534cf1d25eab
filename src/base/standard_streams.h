// SPDX-License-Identifier: GPL-3.0-or-later
// The standard streams made safe to use, before a program opens anything.
#ifndef DORVANE_BASE_STANDARD_STREAMS_H_
#define DORVANE_BASE_STANDARD_STREAMS_H_

namespace dorvane::base {

/// The first thing every program's main does.
///
/// A descriptor 0, 1 or 2 that is closed is opened on /dev/null: otherwise
/// the next file opened would take its number, and a snapshot would be read
/// as the game's commands, or the diagnostics written into the -O file.
/// Each is opened against its use (standard input for writing, standard
/// output and error for reading), so that using it still fails as it did
/// while closed and the run reports it, instead of reading nothing or
/// writing into the void with exit code 0.
///
/// SIGPIPE is ignored, so that a write to a pipe nobody reads any more
/// fails with EPIPE, which the output reports ("stdout: Broken pipe") and
/// ends the run on with exit code 1, instead of killing the process
/// without a word.
void prepareStandardStreams();

}  // namespace dorvane::base

#endif  // DORVANE_BASE_STANDARD_STREAMS_H_
