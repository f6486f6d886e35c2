#include "model/MiniatureData.h"

#include "model/CardHtml.h"
#include "model/Utilities.h"
#include "platform/system/SystemInfo.h"

// Fills the default commander effect, the machine name and the user data directory ending in a
// slash.
TMiniatureData::TMiniatureData()
    : CommanderEffect(QString::fromLatin1(DefaultCommanderEffect)),
      MachineName(GetMachineName()),
      ApplicationDirectory(qv::userDataDirectory() + QLatin1Char('/'))
{
}
