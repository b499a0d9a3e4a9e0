/*
 * Makes the single-copy mutex and keeps the creation's error for AlreadyExists.
 */
#include "app/CInstanceMutex.h"

#include "window/TextConversion.h"

const char* const kInstanceMutexName = "DARUR-FHWI-I3478-SDJ-CHDC-JDGH-F348";

CInstanceMutex::CInstanceMutex(const char* name) {
    HANDLE created = ::CreateMutexW(nullptr, FALSE, WideFromUtf8(name).c_str());
    // It is read at once, before any other call can change it.
    lastError = ::GetLastError();
    handle.reset(created);
}
