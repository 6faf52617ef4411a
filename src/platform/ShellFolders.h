#pragma once
// Stand-in for the Windows shell's special folders, numbered as CSIDL values, mapped to the
// XDG folders of the desktop. Folders without a counterpart give an empty path.
#include <QString>

namespace platform {

// The folder of a CSIDL number, without a final "/"; empty when there is none.
QString shellFolderPath(int csidl);

} // namespace platform
