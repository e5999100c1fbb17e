// TQnSemaphore: a counting semaphore that starts at 0.
#pragma once
#include <climits>
#include <semaphore>

namespace CV50 {

class TQnSemaphore {
public:
    TQnSemaphore() = default;
    virtual ~TQnSemaphore() = default;

    TQnSemaphore(const TQnSemaphore&) = delete;
    TQnSemaphore& operator=(const TQnSemaphore&) = delete;

    // Waits until the count is above 0 and takes one.
    void Acquire() { mSemaphore.acquire(); }
    // Adds one, waking one waiter.
    void Release() { mSemaphore.release(); }

private:
    std::counting_semaphore<INT_MAX> mSemaphore{0};
};

} // namespace CV50
