/*
 * Turns a drag onto a window into a list of local paths, through an event filter that is a child
 * of that window. As the drag enters, its first URL decides whether it is welcome; on the drop the
 * URLs are sorted out and the local ones go to the callback in one call.
 */
#include "filedrop.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace {

class FileDrop final : public QObject
{
public:
    FileDrop(QWidget *window, std::function<void(const QStringList &)> dropped)
        : QObject(window)
        , m_dropped(std::move(dropped))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::DragEnter) {
            auto *enter = static_cast<QDragEnterEvent *>(event);
            const QMimeData *data = enter->mimeData();
            // The first URL stands for the whole drag here: one that starts with a web address is
            // not accepted, even if files follow it.
            if (data->hasUrls() && !data->urls().isEmpty() && data->urls().constFirst().isLocalFile())
                enter->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto *drop = static_cast<QDropEvent *>(event);
            QStringList paths;
            const QList<QUrl> urls = drop->mimeData()->urls();
            for (const QUrl &url : urls) {
                // Only files are sounds; a web address is never handed to the player.
                if (url.isLocalFile())
                    paths.append(url.toLocalFile());
            }
            // Without a local file the drop stays unaccepted, so the callback never gets an empty
            // list.
            if (!paths.isEmpty()) {
                drop->acceptProposedAction();
                m_dropped(paths);
            }
            return true;
        }
        return false;
    }

private:
    std::function<void(const QStringList &)> m_dropped;
};

} // namespace

void takeFileDrops(QWidget *window, std::function<void(const QStringList &paths)> dropped)
{
    // The window owns the filter as its QObject parent, so nobody has to keep the pointer.
    new FileDrop(window, std::move(dropped));
}
