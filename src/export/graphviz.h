// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering a DOT graph with Graphviz's dot, when it is installed.
#ifndef DORVANE_EXPORT_GRAPHVIZ_H_
#define DORVANE_EXPORT_GRAPHVIZ_H_

#include <string>

namespace dorvane::exports {

/// The first executable `name` in the directories of `path` (the value of
/// PATH), or "" when there is none.
std::string findOnPath(const std::string& name, const char* path);

/// The graph as SVG: dot -Tsvg found on PATH, run without a shell, the
/// graph on its standard input.  Its complaints go to our standard error.
/// Stops the run, saying how to install it, when there is no dot, and
/// when dot fails.
std::string renderSvg(const std::string& graph);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_GRAPHVIZ_H_
