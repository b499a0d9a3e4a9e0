// A directory as the engineer types or pastes it into the main window.
#pragma once

#include <string>
#include <string_view>

// `text` without its outer blanks (spaces and tabs) and then without one
// pair of double quotes around it and the blanks inside them, as Explorer's
// "Copy as path" and a careless paste give it: "\"D:\My Install\"" and
// " D:\Install" become D:\My Install and D:\Install. A lone quote stays.
std::string DirectoryFromText(std::string_view text);
