#pragma once
// Files that only their owner may read: the preferences (the session's user and organisation)
// and the local cache database (the shop's figures and sales). The folder is made 0700 and the
// file 0600 before anything is written into them, so there is no moment in which they are
// readable by others; one left by an earlier build is narrowed to the same. The process's umask
// is left alone, so every other file (receipts) keeps the user's usual permissions.
#include <QString>

namespace orv::private_files {

// Creates the folder when missing (its parents as usual) and narrows it to its owner. False
// when it is not a folder afterwards.
bool makeFolder(const QString& folder);

// Creates the file empty when missing and narrows a regular file to its owner; anything else
// found there is left as it is. False when no regular file is there afterwards.
bool makeFile(const QString& file);

} // namespace orv::private_files
