#include "audio/syncoffset.h"

#include "common/files.h"
#include "common/suitesettings.h"
#include "common/ui.h"

namespace qv {

std::string SyncOffsetPath(const std::string& job) {
    std::string existing = ResolveFileName(job + kSyncOffsetExtension);
    return FileExists(existing) ? existing : job + kSyncOffsetExtension;
}

int64_t LoadSyncOffset(const std::string& job) {
    SuiteSettings file;
    if (!file.Load(SyncOffsetPath(job))) return 0;
    return file.GetInt(kSyncOffsetKey, 0, -kMaxSyncOffsetMs, kMaxSyncOffsetMs);
}

bool SaveSyncOffset(const std::string& job, int64_t offsetMs, UserInterface& ui) {
    const std::string path = SyncOffsetPath(job);
    SuiteSettings file;
    std::string error;
    // Other lines of the file (a note the reporter typed) are kept: a file that is there
    // but cannot be read is not written over.
    if (!file.Load(path, &error)) {
        ui.Tell("Quorvanta - Error", "Unable to read " + FileNameOf(path) + ": " + error, Icon::Error);
        return false;
    }
    if (offsetMs == 0 && !FileExists(path)) return true;
    file.SetInt(kSyncOffsetKey, offsetMs);
    if (file.Save(path, &error)) return true;
    ui.Tell("Quorvanta - Error", "Unable to write " + FileNameOf(path) + ": " + error, Icon::Error);
    return false;
}

}  // namespace qv
