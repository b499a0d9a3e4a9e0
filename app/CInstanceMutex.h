// Marks a running copy of the program with a named mutex.
#pragma once

#include "window/UniqueHandle.h"

#include <windows.h>

class CInstanceMutex {
public:
    // Creates (or opens) the named mutex, not owned, and keeps the error code
    // of the creation.
    explicit CInstanceMutex(const char* name);
    virtual ~CInstanceMutex() = default;

    // True when the mutex existed before: another copy is running (or is still
    // showing its refusal). A mutex this copy may not open is another copy's
    // too: one running elevated, or under another account.
    bool AlreadyExists() const noexcept {
        return lastError == ERROR_ALREADY_EXISTS || lastError == ERROR_ACCESS_DENIED;
    }

    DWORD lastError = 0;
    win::UniqueHandleKernel handle;
};

// The fixed name every copy of the program uses.
extern const char* const kInstanceMutexName;
