#include "gui/tips/TipsPictures.h"

// Outside any namespace: the resource's start-up function is declared in the global one. A static
// library's resource is not linked in unless something refers to it.
static void loadTipsResource()
{
    Q_INIT_RESOURCE(tips);
}

namespace quorvalen::gui {

QIcon tipsPicture(const QString& name)
{
    static const bool loaded = (loadTipsResource(), true);
    (void)loaded;
    return QIcon(QStringLiteral(":/tips/") + name + QStringLiteral(".svg"));
}

} // namespace quorvalen::gui
