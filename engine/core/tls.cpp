// TQnTLS: the value is stored in the key's pointer-sized slot itself.
#include "core/tls.h"

#include <cstdint>

#include "core/debug.h"

namespace CV50 {

TQnTLS::TQnTLS()
{
    // No destructor is registered: the slot holds a number, not a pointer to something that needs
    // freeing.
    const int err = pthread_key_create(&mKey, nullptr);
    mValid = err == 0;
    if (!mValid)
        qnWriteDbg(str::getFormatted("ERROR: TQnTLS failed pthread_key_create.  error code = %d", err));
}

TQnTLS::~TQnTLS()
{
    if (!mValid)
        return;
    const int err = pthread_key_delete(mKey);
    if (err != 0)
        qnWriteDbg(str::getFormatted("ERROR: TQnTLS failed pthread_key_delete.  error code = %d", err));
}

void TQnTLS::SetValue(int value)
{
    // Widening through intptr_t keeps the sign, so -1 comes back as -1.
    if (mValid)
        pthread_setspecific(mKey, reinterpret_cast<void*>(static_cast<intptr_t>(value)));
}

int TQnTLS::GetValue() const
{
    if (!mValid)
        return 0;
    // An unset slot reads as null, which converts to 0.
    return static_cast<int>(reinterpret_cast<intptr_t>(pthread_getspecific(mKey)));
}

} // namespace CV50
