#pragma once
// Qt wants a per-user runtime folder (XDG_RUNTIME_DIR) on Linux desktops and warns on stderr
// when none is set, as on a bare console, over ssh or in a container. Where the session gave
// none, every program of ours points it at a private folder of its own before its application
// object is made, so the first lines a user sees are the program's own. Elsewhere (Android,
// Apple, Windows) the variable means nothing and this does nothing.

#include <QString>

class RuntimeFolder final {
public:
    // Sets XDG_RUNTIME_DIR to a folder under `tempBase` (the temp folder by default) when it is
    // unset or empty: "brivel-runtime-<uid>", mode 0700, owned by the user. A folder of that name
    // that is not ours (another owner, a link, a file) is never used; a fresh folder with a
    // unique name takes its place. Returns the folder in use; empty where none could be made,
    // which leaves the variable unset and Qt to its own default.
    static QString ensure(const QString& tempBase = QString());
};
