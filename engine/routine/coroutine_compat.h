#pragma once
// The one place that knows where the coroutine support lives on each toolchain.
#if defined(__EMSCRIPTEN__) && !__has_include(<coroutine>)
#include <experimental/coroutine>
namespace tf::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tf::coro
#else
#include <coroutine>
namespace tf::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tf::coro
#endif
