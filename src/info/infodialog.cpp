#include "infodialog.h"

namespace info {

void ShowInfo(const QString &language, const platform::Services &services)
{
    Q_UNUSED(language);
    Q_UNUSED(services);
}

} // namespace info
