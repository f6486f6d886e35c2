#pragma once
// One map or tile; its picture lives in the resource library.
#include "model/ObjectList.h"
#include <QString>

class TMediaData {
public:
    int InventoryCount = 0;
    QString Name;
    QString Set;
    QString Origin;
    QString Notes;
    int MediaType = 0;
    int Number = 0;
    int MiniID = 0;
    int SetID = 0;
    int Reserved = 0;
    QString ImageName;
};

using TMediaList = TObjectList<TMediaData>;
