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
//   bomresult <value>   the same, after a UTF-8 byte-order mark
//   wait <file>         pause until <file> exists in the current directory
//                       (at most 120 s): the tests give their cues this way
//   hang                never end, never answer
// Without a script it records and ends. Paths may hold any characters (the
// program's own path, the script's, the current directory); the record
// gives its texts in UTF-8. The script's texts are written byte for byte.
#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Utf8(const wchar_t* text)
{
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), size, nullptr, nullptr);
    return result;
}

std::wstring OwnPath()
{
    wchar_t path[32768] = L"";
    ::GetModuleFileNameW(nullptr, path, 32768);
    return path;
}

std::string CurrentDirectory()
{
    wchar_t path[32768] = L"";
    ::GetCurrentDirectoryW(32768, path);
    return Utf8(path);
}

// The program's arguments, its own path first.
std::vector<std::wstring> Arguments()
{
    std::vector<std::wstring> list;
    int count = 0;
    if (wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i)
            list.emplace_back(arguments[i]);
        ::LocalFree(arguments);
    }
    return list;
}

void Record()
{
    std::ofstream record("fake_operation_record.txt", std::ios::binary | std::ios::trunc);
    record << "commandline=" << Utf8(::GetCommandLineW()) << "\n";
    const std::vector<std::wstring> arguments = Arguments();
    record << "argc=" << arguments.size() << "\n";
    for (std::size_t i = 0; i < arguments.size(); ++i)
        record << "arg" << i << "=" << Utf8(arguments[i].c_str()) << "\n";
    record << "cwd=" << CurrentDirectory() << "\n";
    record << "pid=" << ::GetCurrentProcessId() << "\n";
}

// The whole file at `path`; false when it does not open.
bool ReadWholeFile(const std::wstring& path, std::string& content)
{
    std::FILE* file = ::_wfopen(path.c_str(), L"rb");
    if (file == nullptr)
        return false;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        content.append(buffer, read);
    std::fclose(file);
    return true;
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

void WriteResultLine(const char* file, const std::string& value, const char* head = "")
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << head << "Result: " << value << "\r\n";
}

}  // namespace

int main()
{
    std::wstring scriptPath = OwnPath();
    const std::wstring::size_type dot = scriptPath.find_last_of(L'.');
    if (dot != std::wstring::npos && dot > scriptPath.find_last_of(L'\\'))
        scriptPath.erase(dot);
    scriptPath += L".script";
    const std::vector<std::wstring> arguments = Arguments();
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] != L"no_msg") {
            scriptPath = arguments[i];
            break;
        }
    }

    std::string content;
    if (!ReadWholeFile(scriptPath, content)) {
        Record();
        return 0;
    }
    std::istringstream script(content);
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
        } else if (command == "bomresult") {
            WriteResultLine("oxaconfig_result.txt", argument, "\xEF\xBB\xBF");
        } else if (command == "wait") {
            for (int i = 0; i < 12000 && ::GetFileAttributesA(argument.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
                ::Sleep(10);
        } else if (command == "hang") {
            ::Sleep(INFINITE);
        }
    }
    return 0;
}
