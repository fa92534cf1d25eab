// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/contents.h"

#include <cstring>
#include <utility>

#include "formats/notes.h"
#include "formats/reader.h"

namespace dorvane::formats {

namespace {

const size_t k48kSnaSize = 49179;

std::string withoutPackingSuffix(const std::string& path) {
  for (const char* suffix : {".gz", ".bz2"})
    if (endsWith(path, suffix))
      return path.substr(0, path.size() - strlen(suffix));
  return path;
}

// A file named as packed that lacks the signature is packed data too, and
// damaged: it is reported in the packing's own words.
Packing packingOfFile(const InputFile& file) {
  const Packing bySignature = packingOf(file.bytes.data(), file.bytes.size());
  if (bySignature != Packing::None)
    return bySignature;
  if (endsWith(file.path, ".gz"))
    return Packing::Gzip;
  if (endsWith(file.path, ".bz2"))
    return Packing::Bzip2;
  if (endsWith(file.path, ".zip"))
    return Packing::Zip;
  return Packing::None;
}

void setBytes(Contents& contents, std::vector<uint8_t> bytes) {
  contents.size = bytes.size();
  contents.bytes = std::move(bytes);
  contents.bytes.resize(contents.size + kInputMargin, 0);
}

}  // namespace

const Contents& withReadMargin(const Contents& contents, Contents& holder) {
  if (!contents.viewed)
    return contents;
  holder.path = contents.path;
  holder.name = contents.name;
  holder.packing = contents.packing;
  holder.tooLarge = contents.tooLarge;
  holder.size = contents.size;
  holder.bytes.reserve(contents.size + kInputMargin);
  holder.bytes.assign(contents.view, contents.view + contents.size);
  holder.bytes.resize(contents.size + kInputMargin, 0);
  return holder;
}

bool hasSnaSize(size_t size) {
  return size == k48kSnaSize;
}

bool endsWith(const std::string& name, const char* suffix) {
  const size_t n = strlen(suffix);
  if (name.size() < n)
    return false;
  for (size_t i = 0; i < n; ++i) {
    char c = name[name.size() - n + i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i])
      return false;
  }
  return true;
}

bool contentsOf(const InputFile& file, Contents& contents) {
  Contents c;
  c.path = file.path;
  c.tooLarge = file.tooLarge;
  c.packing = packingOfFile(file);
  if (!c.packed()) {
    c.name = file.path;
    c.view = file.bytes.data();
    c.viewed = true;
    c.size = file.bytes.size();
    contents = std::move(c);
    return true;
  }
  const std::string packing = packingName(c.packing);
  // Cut at the limit, the packed data would only seem to end early.
  if (file.tooLarge)
    failLoading(file.path, "too large: the " + packing + " file is over " +
                               std::to_string(kMaxInputSize >> 20) + " MiB");
  Unpacked unpacked;
  std::string reason;
  if (!unpack(c.packing, file.bytes.data(), file.bytes.size(), readableExtensions(),
              unpacked, reason)) {
    // The registers a .SNA begins with may spell a signature.
    if (hasSnaSize(file.bytes.size()))
      return false;
    failLoading(file.path, std::move(reason));
  }
  c.name = c.packing == Packing::Zip ? unpacked.memberName
                                     : withoutPackingSuffix(file.path);
  setBytes(c, std::move(unpacked.bytes));
  contents = std::move(c);
  return true;
}

}  // namespace dorvane::formats
