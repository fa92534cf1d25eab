// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/in_process.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "formats/formats.h"
#include "listing/listing.h"

namespace dorvane::support {

Layout layoutOf(const Fixture& fixture) {
  return chooseLayout(fixture.machine(), fixture.later());
}

Game loadFixture(Fixture& fixture) {
  const LoadedImage image =
      imageFromMemory(fixture.machine(), fixture.memory().data(), "fixture");
  const std::optional<uint16_t> header = locateDatabase(image.machine, image.memory);
  if (!header)
    throw std::logic_error("the fixture has no signature");
  return readGame(image, layoutOf(fixture), *header);
}

InProcess::InProcess(Fixture& fixture, RenderMode mode)
    : InProcess(loadFixture(fixture), mode) {}

// Members are built in declaration order, so the game, stream and options exist before the listing
// that takes them, and the two references bind last. The this-> picks the member, since the
// parameter has the same name.
InProcess::InProcess(const Game& game, RenderMode mode)
    : game(game),
      listing(this->game, stream, mode, options, stderr),
      sink(listing.sink),
      printer(listing.printer) {}

std::string InProcess::take() {
  const std::string& all = stream.text();
  // Only the text past the mark is returned: after "ab" was taken, a stream holding "abcd" gives
  // "cd", and a further call gives an empty string.
  std::string recent = all.substr(taken_);
  taken_ = all.size();
  return recent;
}

std::string listingOf(const LoadedImage& image, Layout layout, bool verbose) {
  const std::optional<uint16_t> header = locateDatabase(image.machine, image.memory);
  if (!header)
    throw std::logic_error("the image holds no database");
  const Game game = readGame(image, layout, *header);
  OutputStream stream;
  ListingOptions options;
  options.verbose = verbose;
  // Declared before the listing, so it is destroyed after it and the file stays open for the
  // listing's whole life.
  std::unique_ptr<FILE, int (*)(FILE*)> warnings(fopen("/dev/null", "w"), fclose);
  Listing listing(game, stream, RenderMode::Plain, options, warnings.get());
  listDatabase(listing);
  return stream.text();
}

std::optional<uint16_t> invalidAddressOf(const std::function<void()>& work) {
  try {
    work();
  } catch (const InvalidAddress& fault) {
    return fault.address;
  }
  return std::nullopt;
}

}  // namespace dorvane::support
