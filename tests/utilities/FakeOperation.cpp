// Stands in for an operation program. It records how it was started and then
// follows a script: the file named by its first argument other than "no_msg"
// (so a batch file can run it with a script of its own), else the file beside
// it with its own name and the extension ".script" (getver.exe reads
// getver.script). One command a line:
//   record              write "fake_operation_record.txt" in the current
//                       directory: command line, arguments, current directory
//   sleep <ms>          pause
//   progress <value>    write "oxaconfig_progress.txt" with "Result: <value>"
//   message <text>      append a line to "oxaconfig_msg.txt"
//   rewrite <text>      replace "oxaconfig_msg.txt" with this one line
//   replace <text>      delete "oxaconfig_msg.txt" and make a new one (a
//                       file of its own) with this one line
//   empty               cut "oxaconfig_msg.txt" to nothing
//   lines <count> <bytes> [<per second>]
//                       append <count> lines of about <bytes> bytes each
//                       (line break included) to "oxaconfig_msg.txt", one
//                       write of its own per line (open, append, close), as
//                       a program logging a long burn does, as fast as it
//                       can or at most <per second> lines a second; each line
//                       ends with its number in brackets ("[20000]"). Then
//                       writes the moments of the first and the last write
//                       (QueryPerformanceCounter) to
//                       "fake_operation_line_times.txt"
//   result <value>      write "oxaconfig_result.txt" with "Result: <value>"
//   wait <file>         pause until <file> exists in the current directory
//                       (at most 120 s): the tests give their cues this way
//   hang                never end, never answer
// Without a script it records and ends.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Narrow(const wchar_t* text)
{
    const int size = ::WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

std::string OwnPath()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string CurrentDirectory()
{
    char path[MAX_PATH] = "";
    ::GetCurrentDirectoryA(MAX_PATH, path);
    return path;
}

void Record()
{
    std::ofstream record("fake_operation_record.txt", std::ios::binary | std::ios::trunc);
    record << "commandline=" << ::GetCommandLineA() << "\n";
    int count = 0;
    if (wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        record << "argc=" << count << "\n";
        for (int i = 0; i < count; ++i)
            record << "arg" << i << "=" << Narrow(arguments[i]) << "\n";
        ::LocalFree(arguments);
    }
    record << "cwd=" << CurrentDirectory() << "\n";
    record << "pid=" << ::GetCurrentProcessId() << "\n";
}

// Line `number` of `count`, about `bytes` bytes with its line break, in
// words (so that a pane that wraps its lines breaks it between them), ending
// with " [<number>]".
std::string LogLine(unsigned long number, unsigned long count, std::size_t bytes)
{
    std::string line = "Block " + std::to_string(number) + " of " + std::to_string(count) + " written, verified:";
    const std::string end = " [" + std::to_string(number) + "]\r\n";
    static const char* const kWords[] = {" flash", " sector", " checksum", " ok"};
    for (std::size_t word = 0; line.size() + end.size() < bytes; ++word)
        line += kWords[word % 4];
    return line + end;
}

// Appends each line with one write of its own (at most `perSecond` a
// second, 0: as fast as it can), then records when the first and the last
// one were written.
void AppendLines(unsigned long count, std::size_t bytes, unsigned long perSecond)
{
    LARGE_INTEGER frequency, start, first{}, now;
    ::QueryPerformanceFrequency(&frequency);
    ::QueryPerformanceCounter(&start);
    for (unsigned long number = 1; number <= count; ++number) {
        if (perSecond != 0) {
            const long long due = start.QuadPart + frequency.QuadPart * static_cast<long long>(number - 1) /
                                                       static_cast<long long>(perSecond);
            while (::QueryPerformanceCounter(&now) && now.QuadPart < due)
                ::Sleep(1);
        }
        const std::string line = LogLine(number, count, bytes);
        HANDLE file = ::CreateFileA("oxaconfig_msg.txt", FILE_APPEND_DATA,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            continue;
        DWORD written = 0;
        ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        ::CloseHandle(file);
        if (number == 1)
            ::QueryPerformanceCounter(&first);
    }
    ::QueryPerformanceCounter(&now);
    std::ofstream times("fake_operation_line_times.txt", std::ios::binary | std::ios::trunc);
    times << first.QuadPart << " " << now.QuadPart << "\n";
}

void WriteResultLine(const char* file, const std::string& value)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << "Result: " << value << "\r\n";
}

}  // namespace

int main(int argc, char** argv)
{
    std::string scriptPath = OwnPath();
    const std::string::size_type dot = scriptPath.find_last_of('.');
    if (dot != std::string::npos && dot > scriptPath.find_last_of('\\'))
        scriptPath.erase(dot);
    scriptPath += ".script";
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) != "no_msg") {
            scriptPath = argv[i];
            break;
        }
    }

    std::ifstream script(scriptPath);
    if (!script) {
        Record();
        return 0;
    }
    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string::size_type blank = line.find(' ');
        const std::string command = line.substr(0, blank);
        const std::string argument = blank == std::string::npos ? std::string() : line.substr(blank + 1);
        if (command == "record") {
            Record();
        } else if (command == "sleep") {
            ::Sleep(static_cast<DWORD>(std::stoul(argument)));
        } else if (command == "progress") {
            WriteResultLine("oxaconfig_progress.txt", argument);
        } else if (command == "message") {
            std::ofstream out("oxaconfig_msg.txt", std::ios::binary | std::ios::app);
            out << argument << "\r\n";
        } else if (command == "rewrite") {
            std::ofstream out("oxaconfig_msg.txt", std::ios::binary | std::ios::trunc);
            out << argument << "\r\n";
        } else if (command == "replace") {
            ::DeleteFileA("oxaconfig_msg.txt");
            std::ofstream out("oxaconfig_msg.txt", std::ios::binary | std::ios::trunc);
            out << argument << "\r\n";
        } else if (command == "empty") {
            std::ofstream out("oxaconfig_msg.txt", std::ios::binary | std::ios::trunc);
        } else if (command == "lines") {
            std::istringstream numbers(argument);
            unsigned long count = 0;
            std::size_t bytes = 0;
            unsigned long perSecond = 0;
            if (numbers >> count >> bytes) {
                numbers >> perSecond;
                AppendLines(count, bytes, perSecond);
            }
        } else if (command == "result") {
            WriteResultLine("oxaconfig_result.txt", argument);
        } else if (command == "wait") {
            for (int i = 0; i < 12000 && ::GetFileAttributesA(argument.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
                ::Sleep(10);
        } else if (command == "hang") {
            ::Sleep(INFINITE);
        }
    }
    return 0;
}
