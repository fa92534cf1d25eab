// SPDX-License-Identifier: GPL-3.0-or-later
#include "listing/listing_sink.h"

namespace dorvane::listing {

void ListingSink::beginLine() {
  text::OutputStream& s = stream();
  if (indent == 0) {
    s.write("      ", 6);
    return;
  }
  // With an indent of 23 the text resumes after 24 characters: 23 spaces and the ";".
  for (int i = 0; i < indent; ++i)
    s.put(' ');
  s.put(';');
}

}  // namespace dorvane::listing
