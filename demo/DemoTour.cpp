// A guided tour of the program for the demo: starts the sample NFS server and
// the program, opens its windows one after another, and asks the demo script
// for a screenshot at each step. Runs inside the demo's Wine desktop when
// there is no display to use the program by hand.
//
// Usage: DemoTour.exe <program> <nfs server> <shots directory>
#include "InstallTour.h"
#include "OperationTour.h"
#include "UiDriver.h"
#include "UtilitiesTour.h"
#include "resources/resource.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string g_shotsDirectory;
int g_shotNumber = 0;

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Asks the script for a screenshot of the desktop and waits until it is taken.
void Shot(const std::string& name) {
    ::Sleep(700);  // let the window finish painting
    char number[8];
    std::snprintf(number, sizeof(number), "%02d", ++g_shotNumber);
    const std::string base = g_shotsDirectory + "\\" + number + "-" + name;
    if (FILE* request = std::fopen((base + ".request").c_str(), "w")) std::fclose(request);
    ui::WaitUntil([&] { return Exists(base + ".done"); }, 20000);
}

HWND MainWindow(DWORD processId) { return ui::WaitForDialog("Halvern Install Utility", processId); }

void TourAboutBox(HWND mainWindow, DWORD processId) {
    ::PostMessageA(mainWindow, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    HWND about = ui::WaitForDialog("About Tarsel Install Utility", processId, 5000);
    if (about == nullptr) return;
    Shot("about-box");
    ui::CloseDialog(about);
}

bool StartProcess(const std::string& commandLine, PROCESS_INFORMATION& info) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    std::string line = commandLine;
    const std::string::size_type slash = commandLine.find_last_of('\\');
    const std::string directory = commandLine.substr(1, slash == std::string::npos ? 0 : slash - 1);
    return ::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            directory.empty() ? nullptr : directory.c_str(), &startup, &info) != FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: DemoTour <program> <nfs server> <shots directory>\n");
        return 2;
    }
    g_shotsDirectory = argv[3];

    PROCESS_INFORMATION server{};
    if (!StartProcess(std::string("\"") + argv[2] + "\"", server)) std::fprintf(stderr, "NFS server did not start\n");
    PROCESS_INFORMATION program{};
    if (!StartProcess(std::string("\"") + argv[1] + "\"", program)) {
        std::fprintf(stderr, "program did not start\n");
        return 1;
    }
    const DWORD processId = program.dwProcessId;
    HWND mainWindow = MainWindow(processId);
    if (mainWindow != nullptr) {
        Shot("main-window");
        TourAboutBox(mainWindow, processId);
        TourUtilitiesWindow(mainWindow, processId, &Shot);
        TourOperationRuns(mainWindow, processId, &Shot);
        TourInstallWindows(mainWindow, processId, &Shot);
        ui::CloseDialog(mainWindow);
    }
    ::WaitForSingleObject(program.hProcess, 10000);
    if (server.hProcess != nullptr) {
        ::TerminateProcess(server.hProcess, 0);
        ::CloseHandle(server.hProcess);
        ::CloseHandle(server.hThread);
    }
    ::CloseHandle(program.hProcess);
    ::CloseHandle(program.hThread);
    if (FILE* end = std::fopen((g_shotsDirectory + "\\tour.end").c_str(), "w")) std::fclose(end);
    return mainWindow != nullptr ? 0 : 1;
}
