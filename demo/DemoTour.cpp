// A guided tour of the program for the demo: starts the sample NFS server and
// the program, opens its windows one after another, and asks the demo script
// for a screenshot at each step, ending with the history window listing what
// the tour ran. Runs inside the demo's Wine desktop when there is no display
// to use the program by hand.
//
// Usage: DemoTour.exe <program> <nfs server> <shots directory>
#include "window/TextConversion.h"
#include "HistoryTour.h"
#include "InstallTour.h"
#include "OperationTour.h"
#include "UiDriver.h"
#include "UtilitiesTour.h"
#include "resources/resource.h"
#include "window/UniqueHandle.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string g_shotsDirectory;
int g_shotNumber = 0;

bool Exists(const std::string& path) { return ::GetFileAttributesW(WideFromUtf8(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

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
    ::PostMessageW(mainWindow, WM_SYSCOMMAND, IDM_ABOUTBOX, 0);
    HWND about = ui::WaitForDialog("About Tarsel Install Utility", processId, 5000);
    if (about == nullptr) return;
    Shot("about-box");
    ui::CloseDialog(about);
}

struct StartedProcess {
    win::UniqueHandleKernel handle;
    DWORD id = 0;
};

// Starts `program` in its own directory.
StartedProcess StartProcess(const std::string& program) {
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    std::string line = "\"" + program + "\"";
    const std::string::size_type slash = program.find_last_of('\\');
    const std::string directory = slash == std::string::npos ? std::string() : program.substr(0, slash);
    PROCESS_INFORMATION info{};
    StartedProcess started;
    if (::CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                         directory.empty() ? nullptr : directory.c_str(), &startup, &info)) {
        ::CloseHandle(info.hThread);
        started.handle.reset(info.hProcess);
        started.id = info.dwProcessId;
    }
    return started;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: DemoTour <program> <nfs server> <shots directory>\n");
        return 2;
    }
    g_shotsDirectory = argv[3];

    const StartedProcess server = StartProcess(argv[2]);
    if (!server.handle) std::fprintf(stderr, "NFS server did not start\n");
    const StartedProcess program = StartProcess(argv[1]);
    if (!program.handle) {
        std::fprintf(stderr, "program did not start\n");
        return 1;
    }
    const DWORD processId = program.id;
    HWND mainWindow = MainWindow(processId);
    if (mainWindow != nullptr) {
        Shot("main-window");
        TourAboutBox(mainWindow, processId);
        TourUtilitiesWindow(mainWindow, processId, &Shot);
        TourOperationRuns(mainWindow, processId, &Shot);
        TourInstallWindows(mainWindow, processId, &Shot);
        // Last, the history of everything the tour ran.
        TourRunHistory(mainWindow, processId, &Shot);
        ui::CloseDialog(mainWindow);
    }
    ::WaitForSingleObject(program.handle.get(), 10000);
    if (server.handle) ::TerminateProcess(server.handle.get(), 0);
    if (FILE* end = std::fopen((g_shotsDirectory + "\\tour.end").c_str(), "w")) std::fclose(end);
    return mainWindow != nullptr ? 0 : 1;
}
