// Every message of the Install, System Updates and Install Application
// Programs windows (and of the install and update procedures they run), one
// group per window.
#pragma once

#include <string>

namespace install_texts {

// Any of the three windows: an install directory on a network share.
std::string NetworkInstallDirectory(const std::string& directory);

// The Install window and the install procedure.
namespace install_window {
extern const char* const kDeviceTypesFileWontOpen;
extern const char* const kSelectCallLettersAndType;
extern const char* const kInstallationSuccessful;
std::string CannotCreateRoot(const std::string& root);
std::string NoFreeSystemNumber(const std::string& root, const std::string& baseName);
std::string SetupFileNotOpened(const std::string& path);
// The name file was opened but does not hold the name; `reason` is a sentence.
std::string SetupFileNotWritten(const std::string& path, const std::string& reason);
std::string UnsafeCallLetters(const std::string& characters);
std::string UnsafeSystemType(const std::string& characters);
std::string UnsafeInstallDirectory(const std::string& directory, const std::string& characters);
std::string SetupBatchMissing(const std::string& batchName, const std::string& directory);
std::string SetupBatchFailed(const std::string& batchFile, unsigned long exitCode, const std::string& systemName);
extern const char* const kInterpreterNotStarted;
}  // namespace install_window

// The System Updates window and the update procedure.
namespace update_window {
extern const char* const kSelectSystem;
extern const char* const kDeviceTypesFileWontOpen;
std::string UnsafeSystemName(const std::string& name, const std::string& characters);
std::string UnsafeInstallDirectory(const std::string& directory, const std::string& characters);
std::string UpgradeBatchMissing(const std::string& batchName, const std::string& directory,
                                const std::string& systemName);
std::string UpgradeBatchFailed(const std::string& batchFile, unsigned long exitCode, const std::string& systemName);
extern const char* const kInterpreterNotStarted;
}  // namespace update_window

// The Install Application Programs window.
namespace apps_window {
std::string UnsafeBatchPath(const std::string& path, const std::string& characters);
std::string PackageOutsideInstallDirectory(const std::string& package);
extern const char* const kNothingToRun;
std::string BatchMissing(const std::string& path);
std::string BatchFailed(const std::string& path, unsigned long exitCode);
std::string BatchSucceededRestartNeeded(const std::string& path, unsigned long exitCode);
extern const char* const kInterpreterNotStarted;
}  // namespace apps_window

}  // namespace install_texts
