#pragma once
// Whether a file could ever be replaced the way a save through a temporary
// replaces it, by a rename within its folder: asked before work whose result
// only such a rename can keep.

#include <QString>

#include <sys/types.h>

namespace platform {

// The sticky bit's rule: in a folder that has it (as the system's temporary
// folder has) a file is removed or replaced only by the owner of the file or
// of the folder, or by a caller whose capabilities pass over owners.
[[nodiscard]] bool StickyFolderAllows(mode_t folderMode, uid_t folderOwner, uid_t fileOwner, uid_t caller,
                                      bool passesOverOwners);

// 0 when a new file in the folder of `path` may take its place by a rename;
// otherwise the errno such a rename fails with: EACCES when the folder takes no
// new name from this user (it needs write and search), EPERM when the
// folder's sticky bit keeps the file from this user. A name that holds no file
// yet asks only the folder. A symbolic link is judged itself, not its target.
[[nodiscard]] int ReplaceRefusal(const QString& path);

} // namespace platform
