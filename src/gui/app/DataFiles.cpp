/*
 * Finds a shipped file by trying two places relative to the program's own folder, whatever the
 * working directory is; the first match wins.
 */
#include "gui/app/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace quorvalen::gui {

QString locateDataFile(const QString& relativePath)
{
    const QDir programDir(QCoreApplication::applicationDirPath());
    for (const QString& candidate : {programDir.filePath(relativePath),
                                     programDir.filePath(QStringLiteral("../share/quorvalen/") + relativePath)}) {
        if (QFileInfo(candidate).isFile()) {
            // Resolves the ".." and symbolic links in the candidate path.
            return QFileInfo(candidate).canonicalFilePath();
        }
    }
    return {};
}

} // namespace quorvalen::gui
