#pragma once
// Whether the tests run in the tree built with AddressSanitizer
// (ARDVIN_SANITIZE), where work runs several times slower: the heaviest
// cases run a smaller input or fewer rounds there, checking the same thing.

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARDVIN_ADDRESS_SANITIZER 1
#endif
#endif
#if !defined(ARDVIN_ADDRESS_SANITIZER) && defined(__SANITIZE_ADDRESS__)
#define ARDVIN_ADDRESS_SANITIZER 1
#endif

#ifdef ARDVIN_ADDRESS_SANITIZER
constexpr bool sanitized_build = true;
#else
constexpr bool sanitized_build = false;
#endif
