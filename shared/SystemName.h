// System names: call letters, "-", system type and a two-digit number, for
// example rova-rk701 (type rk7). Systems live in directories of that name
// under the fixed root C:\oxa.
#pragma once

#include <string>

// The root of the installed systems, written as the program uses it.
inline constexpr char kSystemRoot[] = "C:\\oxa";
// The file in a system directory that holds the system's name.
inline constexpr char kSystemNameFile[] = "sysname.dat";
// Highest system number tried when a new system is created.
inline constexpr int kHighestSystemNumber = 999;

// The system type of a system name: the name without its last two characters,
// from after its last "-" (the whole shortened name when it has none). The
// case is kept. A name of fewer than two characters has an empty type.
std::string SystemTypeFromName(const std::string& name);

// ASCII case conversions (names and types are plain ASCII once checked).
std::string ToLowerAscii(std::string text);
std::string ToUpperAscii(std::string text);

// Call letters + "-" + system type, lower case: ROVA, RK7 -> rova-rk7.
std::string SystemBaseName(const std::string& callLetters, const std::string& systemType);

// The base name followed by the number with at least two digits:
// rova-rk7, 1 -> rova-rk701; rova-rk7, 100 -> rova-rk7100.
std::string NumberedSystemName(const std::string& baseName, int number);

// C:\oxa\<name>.
std::string SystemDirectoryPath(const std::string& systemName);
