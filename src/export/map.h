// SPDX-License-Identifier: GPL-3.0-or-later
// The map of the locations as a Graphviz graph (DOT): a node per location,
// an edge per connection, and a dashed edge per GOTO of the response table,
// the exits a player finds by doing something.
#ifndef DORVANE_EXPORT_MAP_H_
#define DORVANE_EXPORT_MAP_H_

#include <string>
#include <vector>

#include "quill/game.h"

namespace dorvane::exports {

/// The DOT text.  Throws InvalidAddress when the database leads outside
/// the image, TextTooLong when its texts expand past the bounds.
std::string mapGraph(const quill::Game& game);

/// A node's label: the location's number, then the first words of its
/// text's first line (text::shownLines) up to about `width` characters,
/// "…" marking a cut, be it at the width or at the line's end, unless the
/// words end in an ellipsis of their own.
std::string nodeLabel(int number, const std::vector<std::string>& lines, size_t width);

/// `text` as a DOT string, quotes included.
std::string dotString(const std::string& text);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_MAP_H_
