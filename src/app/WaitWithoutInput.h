#pragma once

#include <functional>

namespace halvane {

// Runs work on a thread of its own and returns when it is done. Meanwhile the
// calling thread's event loop goes on, so windows repaint, animate and can be
// moved, while every key and click is dropped, so no command starts until work
// ends; a close reaches its window. A failure of work is thrown again here.
void waitWithoutInput(const std::function<void()>& work);

} // namespace halvane
