// SPDX-License-Identifier: GPL-3.0-or-later
// Rendering a DOT graph with Graphviz's dot, when it is installed.
#ifndef DORVANE_EXPORT_GRAPHVIZ_H_
#define DORVANE_EXPORT_GRAPHVIZ_H_

#include <string>

namespace dorvane::exports {

/// The graph as SVG: `dot` (a path, as base::findOnPath finds it) run as
/// dot -Tsvg without a shell, the graph on its standard input.  Its
/// complaints go to our standard error.  A dot that cannot be run or
/// fails stops the run, the problem told after `programName`.
std::string renderSvg(const std::string& programName, const std::string& dot,
                      const std::string& graph);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_GRAPHVIZ_H_
