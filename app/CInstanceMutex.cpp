#include "app/CInstanceMutex.h"

const char* const kInstanceMutexName = "DARUR-FHWI-I3478-SDJ-CHDC-JDGH-F348";

CInstanceMutex::CInstanceMutex(const char* name) {
    HANDLE created = ::CreateMutexA(nullptr, FALSE, name);
    lastError = ::GetLastError();
    handle.reset(created);
}
