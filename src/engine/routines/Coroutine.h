// The one place that finds the coroutine header: g++ 12 has <coroutine>, the web build's
// libc++ 13 still has it under <experimental/>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
namespace camins::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace camins::coro
#else
#include <experimental/coroutine>
namespace camins::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace camins::coro
#endif
