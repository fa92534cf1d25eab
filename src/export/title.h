// SPDX-License-Identifier: GPL-3.0-or-later
// A game's name, as its opening screen shows it: the first line of
// location 0's text, past a greeting that comes before the name ("Welcome
// to..." and the name on the next line, as Tizpan and Prison Blues open).
#ifndef DORVANE_EXPORT_TITLE_H_
#define DORVANE_EXPORT_TITLE_H_

#include <string>
#include <vector>

namespace dorvane::exports {

/// The title among the opening text's `lines` (text::shownLines): the
/// first, unless it opens with "Welcome" (in any case) or "Welcome to";
/// then what follows those words on the line, or the next line when only
/// dots, colons and the like do.  "" when there are no lines.
std::string titleOf(const std::vector<std::string>& lines);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_TITLE_H_
