// Stands in for a spreadsheet that has the history file open: opens the file
// for reading and writing, letting others only read it, says so by creating
// a second file, and holds it until it is ended.
//   tarsel_file_holder <file> <ready file>
#include <windows.h>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    HANDLE file = ::CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    HANDLE ready = ::CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 1;
    ::CloseHandle(ready);
    ::Sleep(INFINITE);
    return 0;
}
