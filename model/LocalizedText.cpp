/*
 * Maps a string id to the string-table id of its language's text.
 */
#include "model/LocalizedText.h"

int ShiftedStringId(int id, int language)
{
    if (language == LanguageCodes::French)
        return id + 10000;
    if (language == LanguageCodes::Spanish && id >= 2500 && id < 3000)
        return id + 20000;
    return id;
}
