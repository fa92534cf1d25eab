// SPDX-License-Identifier: GPL-3.0-or-later
// DORVANE_UNDER_ASAN, defined when the tests are built with
// AddressSanitizer, whose shadow memory no tight limit on the address
// space can hold and which adds an eighth to what a run keeps resident.
#ifndef DORVANE_TESTS_SUPPORT_ADDRESS_SANITIZER_H_
#define DORVANE_TESTS_SUPPORT_ADDRESS_SANITIZER_H_

#if defined(__SANITIZE_ADDRESS__)
#define DORVANE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DORVANE_UNDER_ASAN 1
#endif
#endif

#endif  // DORVANE_TESTS_SUPPORT_ADDRESS_SANITIZER_H_
