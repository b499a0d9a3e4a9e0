// What the runner writes about each system's run: a line of the --report CSV
// file (RFC 4180, formula-safe, as the run history writes its lines), a JSON
// object for --json, and the outcome line people read.
#pragma once

#include "runner/RunResult.h"

#include <string>
#include <string_view>

// The report's header line, ended by CR LF: system, operation, version,
// outcome, detail, started, seconds, messages file, last message line.
std::string RunReportHeaderLine();
// One system's line, ended by CR LF. `started` in ISO 8601 form and
// `seconds` are empty for a run that was not started.
std::string RunReportLine(const SystemRunResult& result);

// `text` as a JSON string, quotes included: the quote, the backslash and
// every control character escaped; a byte that is not part of valid UTF-8
// becomes U+FFFD, so the output is always valid JSON.
std::string JsonString(std::string_view text);
// One system's run as one JSON object on one line (no line end), with the
// report's fields and the exit code of its outcome; `started` and `seconds`
// are null for a run that was not started.
std::string RunResultJson(const SystemRunResult& result);

// "<system>: <OUTCOME>", with ": <detail>" when there is one.
std::string OutcomeLine(const SystemRunResult& result);

// The last line of a run's messages that holds more than blanks, without its
// line end; empty when there is none.
std::string LastMessageLine(std::string_view messages);
