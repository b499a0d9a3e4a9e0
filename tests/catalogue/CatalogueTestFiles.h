#pragma once

#include <string>

// Path of a file under the catalogue tests' fixtures folder.
std::string FixturePath(const std::string& name);

// A configuration file with the given bytes, written exactly as given (no
// line-end translation) for one test and removed again afterwards.
class CTemporaryConfigurationFile
{
public:
    explicit CTemporaryConfigurationFile(const std::string& contents);
    ~CTemporaryConfigurationFile();

    CTemporaryConfigurationFile(const CTemporaryConfigurationFile&) = delete;
    CTemporaryConfigurationFile& operator=(const CTemporaryConfigurationFile&) = delete;

    const std::string& Path() const { return path; }

private:
    std::string path;
};
