// std::bit_cast for every build: emscripten's libc++ 14 lacks it, while both compilers
// have the builtin the standard one is made of. Same contract: the object representation
// of `from` read as a `To` of the same size.
#pragma once

#include <type_traits>

namespace qm {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) constexpr To bitCast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}

}  // namespace qm
