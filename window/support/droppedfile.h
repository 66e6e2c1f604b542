#pragma once

#include <QDragEnterEvent>
#include <QDropEvent>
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

// Offers to take a drag that carries one local file, and no other.
inline void AcceptFileDrag(QDragEnterEvent *event)
{
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

// The file a drop carries, the drop taken; or nothing, the drop left alone.
inline QString TakeDroppedFile(QDropEvent *event)
{
    const QString path = DroppedFile(event->mimeData());
    if (!path.isEmpty())
        event->acceptProposedAction();
    return path;
}
