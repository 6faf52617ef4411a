#pragma once
// Stand-in for the Windows shell's known folders. Each Windows folder maps to an XDG
// folder; WOX_DATA_ROOT moves every writable folder under one root (tests, portable use).
#include <QString>

namespace platform {

struct Folders {
    // Read-only installed data: the folder of the executable, or WOX_PROGRAM_DIR.
    static QString programFolder();
    // Data shared by all users of the machine (Windows: ProgramData). Under XDG there is no
    // writable machine-wide folder for an ordinary user, so it lives in the user's data home.
    static QString commonDataFolder();
    // The user's own data (Windows: AppData\Roaming): identities and their databases.
    static QString userDataFolder();
    // Per-user settings (Windows: the HKCU registry and ini files).
    static QString configFolder();
    static QString cacheFolder();
    // State that stays with this user on this machine and travels with neither the settings
    // nor the data (XDG_STATE_HOME, ~/.local/state): the fallback key of sealed secrets.
    static QString stateFolder();
    static QString documentsFolder();
    static QString desktopFolder();
    static QString tempFolder();
    // A folder of this process alone (mode 0700, removed when the process ends) for files
    // written only to be shown or printed: a fixed name in the shared temporary folder would
    // belong to the first user who made it. Empty when it cannot be made.
    static QString privateTempFolder();

    // With WOX_DATA_ROOT set, moves this process's XDG data, config and cache homes (and so
    // its children's) under the root: libraries that find their own folders, such as the
    // browser engine's profile, then write there too. Call before the application object.
    static void keepLibrariesUnderDataRoot();

    // Creates the folder with its parents; false when it cannot be made.
    static bool ensure(const QString& folder);
};

} // namespace platform
