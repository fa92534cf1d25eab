// SPDX-License-Identifier: GPL-3.0-or-later
// The tests stand outside the layers and see every one: the support code
// lives in dorvane::support, through which a test reaches all the names.
#ifndef DORVANE_TESTS_SUPPORT_LAYERS_H_
#define DORVANE_TESTS_SUPPORT_LAYERS_H_

namespace dorvane::base {}
namespace dorvane::formats {}
namespace dorvane::quill {}
namespace dorvane::text {}
namespace dorvane::listing {}
namespace dorvane::walkthrough {}
namespace dorvane::engine {}
namespace dorvane::story {}
namespace dorvane::exports {}
namespace dorvane::apps {}
namespace dorvane::apps::lister {}
namespace dorvane::apps::player {}
namespace dorvane::apps::exporter {}

namespace dorvane::support {
using namespace dorvane::base;
using namespace dorvane::formats;
using namespace dorvane::quill;
using namespace dorvane::text;
using namespace dorvane::listing;
using namespace dorvane::walkthrough;
using namespace dorvane::engine;
using namespace dorvane::story;
using namespace dorvane::exports;
using namespace dorvane::apps;
using namespace dorvane::apps::lister;
using namespace dorvane::apps::player;
using namespace dorvane::apps::exporter;
}  // namespace dorvane::support

#endif  // DORVANE_TESTS_SUPPORT_LAYERS_H_
