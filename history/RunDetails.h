// Everything the history says of one run, as the history window shows it
// under the list: what kind of run it was, on which system, what ran where,
// how it ended and why, and where its messages are kept.
#pragma once

#include <string>
#include <string_view>

struct RunDetails {
    std::string kind;              // as the file gives it (kRunKind...)
    std::string system;
    std::string operation;         // the operation's name, or the batch file run
    std::string version;
    std::string started;           // "yyyy-mm-dd hh:mm:ss", local time
    std::string ended;
    long long seconds = 0;
    std::string computer;
    std::string user;
    std::string program;           // the operation program, or the command line
    std::string workingDirectory;
    std::string outcome;
    std::string detail;
    std::string messagesFile;      // the name the file gives, or empty
};

// The kind of a run for people to read: "Operation", "Install", "Update",
// "Package"; any other kind as the file writes it.
std::string RunKindTitle(std::string_view kind);

// The lines the history window shows of a run, each ended by CR LF, one
// fact a line ("Kind: Update"). `keptMessages` is what the line of the kept
// messages says (their path, or that there are none).
std::string RunDetailsText(const RunDetails& run, std::string_view keptMessages);
