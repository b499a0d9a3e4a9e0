// A program that does nothing until it is ended: stands in for a server
// process (it is copied under the server's executable name) in the tests.
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    ::Sleep(INFINITE);
    return 0;
}
