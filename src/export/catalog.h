// SPDX-License-Identifier: GPL-3.0-or-later
// The catalogue: every file under the paths given, and every program in
// them, as one JSON line each, saying what Quill game it holds or why it
// holds none.
//
// Under a directory, only files of the kinds the readers read are listed,
// known by their name's extension or by their content (formats.h,
// namesAKindRead; a file read as a .SNA for want of another kind is none):
// the READMEs and walkthroughs beside the games get no line, unless every
// file is asked for.  A file of those kinds that cannot be read keeps its
// line and the reason; a path given is always listed.
//
// Files are found first, in a fixed order: the paths in the order given,
// a directory's entries sorted by name (bytewise), a subdirectory's
// entries where the subdirectory sorts.  A path given is followed even
// when it is a symbolic link; under a directory a link to a file is read
// as that file, a link to a directory is not followed (its line says so),
// so the walk stays in the tree and never loops.  Anything else that is
// not a regular file (a FIFO, a device) is never opened.  Then the files
// are read and examined on every core (ordered_pool.h), whatever their
// format, each by the thread it was handed to, and the lines are written
// in that order.
#ifndef DORVANE_EXPORT_CATALOG_H_
#define DORVANE_EXPORT_CATALOG_H_

#include <sys/types.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "quill/open_game.h"
#include "text/output_stream.h"

namespace dorvane::exports {

struct CatalogOptions {
  quill::LayoutChoice layout;
  unsigned jobs = 0;  // 0: every core
  bool all = false;   // every file under a directory, of any kind
  // A file never to read: the catalogue's own output, which may lie in
  // the tree it walks.
  std::optional<std::pair<dev_t, ino_t>> skip;
};

/// One thing the walk found: a file to examine, or a line already known.
struct CatalogItem {
  std::string path;
  std::string reason;  // set: not to be read, and this says why
  // Found under a directory: listed only when it is of a kind read, or
  // when every file is asked for.
  bool found = false;
};

/// The files under `paths`, in catalogue order.
std::vector<CatalogItem> catalogItems(const std::vector<std::string>& paths,
                                      const CatalogOptions& options);

/// The whole catalogue, written to `out` as it is made.
void writeCatalog(const std::vector<std::string>& paths,
                  const CatalogOptions& options, text::OutputStream& out);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_CATALOG_H_
