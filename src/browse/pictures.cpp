/*
 * Returns a program-folder picture through Qt's shared pixmap cache, keyed by absolute path,
 * modification time and size, so an edited file gets a new key and is decoded afresh.
 */
#include "browse/pictures.h"

#include <QDateTime>
#include <QFileInfo>
#include <QPixmapCache>

#include "app/appcontext.h"

namespace pottiva {

QPixmap ProgramPicture(const AppContext& context, const QString& name)
{
    const QFileInfo file(context.path(name));
    const QString key = QStringLiteral("pottiva-browse:") + file.absoluteFilePath() + QLatin1Char(':')
                        + QString::number(file.lastModified().toMSecsSinceEpoch()) + QLatin1Char(':')
                        + QString::number(file.size());
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    picture = QPixmap(file.absoluteFilePath());
    // A failed load is not cached, so a file that appears later is tried again.
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

}  // namespace pottiva
