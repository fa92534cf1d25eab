// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/export_fixtures.h"

namespace dorvane::support {

namespace {

using namespace std::string_literals;

// A message per machine that holds every control and special character
// its texts know.
std::string specialMessage(const FixtureKind& kind) {
  switch (kind.machine) {
    case Machine::Spectrum:
      return "Gold \x10\x06shines\x10\x00, `5 \x7f 1986\x06x\x17\x05\x00y\x81\x90"
             "\x12\x01!\x12\x00 \x13\x01\x14\x01\x15\x01\x13\x00\x14\x00\x15\x00"
             "a\x08"
             "b\r^%&<>"s +
             (kind.later ? "\xa5lamp \xa7\xa6"s : "\xc8key"s);
    case Machine::Cpc:
      return "\x09Inverse\x09 \xa4 1990 \xa7quoted' \x01\xc8\x14line\x1f%&<>\x7f\x81";
    case Machine::C64:
      return "\xc8" "ELLO\x05 \x90x\r\x08\x7f%&<>";
  }
  return "";
}

}  // namespace

Fixture richFixture(const FixtureKind& kind) {
  Fixture f(kind.machine, kind.later);
  f.messages.push_back(specialMessage(kind));
  f.objects.push_back("A ghost");
  f.objects.push_back("A hat");
  f.objectStarts.push_back(252);  // not created
  f.objectStarts.push_back(253);  // worn
  if (kind.later)
    f.objectWords = {22, 23, 24, 99, 23};  // 99: a word no entry carries
  f.vocabulary.push_back({"HAT", 26});
  // A verb no entry carries, EQ with its two parameters, an opcode that no
  // layout names, and a GOTO in each layout's own opcode.
  const uint8_t gotoOpcode = kind.machine == Machine::C64 ? 17 : kind.later ? 21 : 12;
  f.responses.push_back({99, 26, {13, 5, 7, 0, 1}, {45, gotoOpcode, 2}});
  f.responses.push_back({255, 255, {}, {gotoOpcode, 0}});
  return f;
}

}  // namespace dorvane::support
