// SPDX-License-Identifier: GPL-3.0-or-later
// The whole database as one JSON document; its schema is
// docs/dorvane-export.schema.json, and the two change together.
#ifndef DORVANE_EXPORT_JSON_DOCUMENT_H_
#define DORVANE_EXPORT_JSON_DOCUMENT_H_

#include <string>

#include <nlohmann/json.hpp>

#include "quill/game.h"

namespace dorvane::exports {

/// Where the game came from, as the document records it.
struct ExportSource {
  std::string file;    // as the user named it
  std::string format;  // LoadedImage::format
  int program = 1;
};

/// The version of the document's shape, raised with every change that a
/// reader of the old shape would trip over.
const int kDocumentVersion = 1;

/// Throws InvalidAddress when the database leads outside the image,
/// TextTooLong when its texts expand past the bounds (text/text_budget.h).
nlohmann::ordered_json databaseDocument(const quill::Game& game, const ExportSource& source);

}  // namespace dorvane::exports

#endif  // DORVANE_EXPORT_JSON_DOCUMENT_H_
