// <coroutine> for every build: the standard header where the library has it, else the
// same names brought into std from <experimental/coroutine>, which is all that libc++ 14
// (emscripten 3.1.6, the browser build) ships. The engine's routines include this.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

// clang 14 calls the experimental names deprecated at every co_await; they are all there is.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
