#pragma once

#include <QMimeData>
#include <QString>
#include <QUrl>

// The one local file a drag carries, or nothing: several files, a web
// address or text are not a measurement to open.
inline QString DroppedFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1 || !data->urls().first().isLocalFile())
        return {};
    return data->urls().first().toLocalFile();
}
