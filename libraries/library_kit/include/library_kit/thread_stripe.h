// Which of `stripes` stripes of something kept per stripe the calling thread
// uses: the same for the thread's whole life, spread over the stripes by its
// id, so that threads seldom share one. Taken from the thread's id rather than
// kept in thread-local storage: the libraries are loaded and unloaded at run
// time, and keep no per-thread storage of their own.
#pragma once

#include <cstddef>
#include <functional>
#include <thread>

namespace corvane::kit {

inline std::size_t ThreadStripe(std::size_t stripes) {
    return std::hash<std::thread::id>{}(std::this_thread::get_id()) % stripes;
}

}  // namespace corvane::kit
