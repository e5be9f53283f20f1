#pragma once

#include <QString>

// Empties a cache folder (tmp/, gif/) at exit: every file and every link directly in it goes;
// a link is removed itself and never followed, and subfolders stay with what they hold.
// Failures are ignored, as a background step should.
void ClearCacheFolder(const QString &folder);
