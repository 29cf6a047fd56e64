#pragma once

#include <optional>

#include <QByteArray>
#include <QMap>
#include <QString>

namespace publish {

// Puts a published site into its folder so that a failure never leaves a cut or mixed site. The whole site is
// first written into a new folder beside the target (every write, flush and close checked), so a full disk is
// found before anything in the target changes. A target that does not exist, or holds only what the last
// publication wrote, is then swapped with the new folder at once and the old one removed; a target that holds
// other files too (the user's own) gets each new file renamed over its old one, and what the last publication
// wrote and this one does not is removed, only that. The files written are listed in the folder's
// ".zavonte-publicacao", so that the next publication knows them; a symbolic link in the folder is replaced or
// removed, never followed.
class SiteFolder {
public:
    static constexpr const char* listName = ".zavonte-publicacao";

    // files: name (no folder part) -> contents. The reason of a failure in Portuguese; the target is then as
    // it was.
    static std::optional<QString> replace(const QString& folder, const QMap<QString, QByteArray>& files);
};

} // namespace publish
