// TQnTLS: one integer slot per thread over a POSIX thread-local key.
#pragma once
#include <pthread.h>

namespace CV50 {

class TQnTLS {
public:
    TQnTLS();
    virtual ~TQnTLS();

    TQnTLS(const TQnTLS&) = delete;
    TQnTLS& operator=(const TQnTLS&) = delete;

    // The calling thread's value; 0 until that thread sets one.
    void SetValue(int value);
    int GetValue() const;

private:
    pthread_key_t mKey{};
    bool mValid = false;
};

} // namespace CV50
